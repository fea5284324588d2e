'use strict';
// The page's script drives the controls and carries strings to the core and back; every rule of
// the format is the core's. The core runs in a worker made from its own script in this page, so
// that a text of many MiB leaves the page responsive while it is enciphered.

(() => {
  const byId = (id) => document.getElementById(id);
  const cipherArea = byId('Memo_A');
  const messageArea = byId('Memo_B');
  const keyField = byId('Edit_Pass');
  const statusBar = byId('StatusBar1');
  const cryptButtons = [byId('Button1'), byId('Button2')];
  const coreScript = byId('QuillmereCore').textContent;

  // Runs in the worker after the core's script: answers [id, call, args] with [id, result] or
  // [id, undefined, failure].
  const workerMain = () => {
    const ready = QuillmereCore();
    onmessage = async ({ data: [id, call, args] }) => {
      try {
        const core = await ready;
        postMessage([id, core[call](...args)]);
      } catch (failure) {
        postMessage([id, undefined, String(failure)]);
      }
    };
  };

  // A fresh worker with the core; calls to it are answered in turn, as promises.
  const startCore = () => {
    const source = new Blob([coreScript, `;(${workerMain})();`], { type: 'text/javascript' });
    const address = URL.createObjectURL(source);
    const worker = new Worker(address);
    URL.revokeObjectURL(address);
    const waiting = new Map();
    let nextId = 0;
    worker.onmessage = ({ data: [id, result, failure] }) => {
      const call = waiting.get(id);
      waiting.delete(id);
      if (failure === undefined) call.resolve(result);
      else call.reject(new Error(failure));
    };
    worker.onerror = (event) => {
      for (const call of waiting.values()) call.reject(new Error(event.message));
      waiting.clear();
    };
    return (call, ...args) =>
      new Promise((resolve, reject) => {
        waiting.set(nextId, { resolve, reject });
        worker.postMessage([nextId++, call, args]);
      });
  };
  let callCore = startCore();

  const showStatus = (text) => {
    statusBar.textContent = text;
  };

  // Encrypt and Decrypt: the key field must hold something, an empty source does nothing, and
  // the status line says what the result needs said (nothing for a good one). A failure of the
  // core leaves both areas as they were and starts a fresh core.
  const crypt = async (source, operation) => {
    if (keyField.value === '') {
      showStatus('密匙密码不能为空.');
      keyField.focus();
      return;
    }
    if (source.value === '') return;
    cryptButtons.forEach((button) => (button.disabled = true));
    try {
      await operation(source.value, keyField.value);
    } catch {
      callCore = startCore();
    } finally {
      cryptButtons.forEach((button) => (button.disabled = false));
    }
  };

  const encrypt = async (message, key) => {
    cipherArea.value = await callCore('Encrypt', message, key);
    showStatus('');
  };

  // Doubtful cipher text still shows what it deciphers to, with the verdict's sentence; one with
  // a byte that is no hex digit leaves the message area as it was.
  const decrypt = async (hex, key) => {
    const { message, verdict, sentence } = await callCore('Decrypt', hex, key);
    if (verdict === 'Empty') return;
    if (verdict !== 'NotHex') messageArea.value = message;
    showStatus(sentence);
  };

  // Copy: the whole area, confirmed in the status line; an empty area copies nothing.
  const copy = async (area, confirmation) => {
    area.focus();
    area.select();
    if (area.value === '') {
      showStatus('');
      return;
    }
    try {
      await navigator.clipboard.writeText(area.value);
    } catch {
      // Without the asynchronous clipboard (a page not served securely), the old command.
      if (!document.execCommand('copy')) {
        showStatus('');
        return;
      }
    }
    showStatus(confirmation);
  };

  // Paste: the clipboard's text becomes the area's whole text. Where the browser will not let
  // the page read the clipboard, the area takes the focus, its text selected, for the user's own
  // paste to replace.
  const paste = async (area) => {
    try {
      area.value = await navigator.clipboard.readText();
    } catch {
      area.focus();
      area.select();
    }
  };

  const clear = (area) => {
    area.value = '';
  };

  const handlers = {
    Button2:  () => crypt(messageArea, encrypt),
    Button1:  () => crypt(cipherArea, decrypt),
    Button8:  () => clear(cipherArea),
    Button6:  () => copy(cipherArea, '加密信息复制成功.'),
    Button5:  () => paste(cipherArea),
    Button9:  () => clear(messageArea),
    Button7:  () => copy(messageArea, '明文信息复制成功.'),
    Button10: () => paste(messageArea),
  };
  for (const [id, handler] of Object.entries(handlers)) byId(id).addEventListener('click', handler);
})();
