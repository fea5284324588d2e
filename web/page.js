'use strict';
// The page's script drives the controls and carries strings to the core and back; every rule of
// the format is the core's. The core runs in a worker made from its own script in this page, so
// that a text of many MiB leaves the page responsive while it is enciphered.

(() => {
  // The controls carry the window's names (Button2, Memo_A, ...), those of the partners' copies;
  // app/window/Unit1.h gives the role of each.
  const byId = (id) => document.getElementById(id);
  const cipherArea = byId('Memo_A');
  const messageArea = byId('Memo_B');
  const keyField = byId('Edit_Pass');
  const statusBar = byId('StatusBar1');
  const form = byId('Form1');
  const showKeyButton = byId('ShowKey');
  const cryptButtons = [byId('Button1'), byId('Button2')];
  const coreScript = byId('QuillmereCore').textContent;

  // Runs in the worker after the core's script: answers [id, call, args] with [id, result] or
  // [id, undefined, failure], also when the core could not start (a browser that refuses its
  // WebAssembly), so that no call waits for ever.
  const workerMain = () => {
    const ready = Promise.resolve().then(() => QuillmereCore());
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
    // The address is kept for the page's life: a browser may fetch the script after the
    // constructor has returned.
    const worker = new Worker(URL.createObjectURL(source));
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
  // The fixed texts of the status line, from the core's one table of them.
  const texts = callCore('Texts');

  const showStatus = (text) => {
    statusBar.textContent = text;
  };

  // A browser lays a text area out whole, which takes it seconds for a text of some MiB. A text
  // longer than LongText characters is therefore held here, and its area shows its beginning,
  // read-only, with a note; Copy and the cipher buttons take the whole text held.
  const LongText = 1 << 18;
  const ShownOfLongText = 1 << 14;
  const heldTexts = new Map();

  const textOf = (area) => heldTexts.get(area) ?? area.value;

  const show = (area, text) => {
    if (text.length <= LongText) {
      heldTexts.delete(area);
      area.readOnly = false;
      area.value = text;
      return;
    }
    heldTexts.set(area, text);
    area.readOnly = true;
    // The beginning ends on a whole character, never between the halves of a surrogate pair.
    const highSurrogate = /[\uD800-\uDBFF]/.test(text[ShownOfLongText - 1]);
    const cut = highSurrogate ? ShownOfLongText - 1 : ShownOfLongText;
    area.value = `${text.slice(0, cut)}\n……\n（全文共 ${text.length} 个字符，这里只显示开头；按“复制”复制全文.）`;
  };

  // While the core works the cipher buttons are disabled and the page says it is busy.
  const setBusy = (busy) => {
    cryptButtons.forEach((button) => (button.disabled = busy));
    form.setAttribute('aria-busy', String(busy));
  };

  // Encrypt and Decrypt: the key field must hold something, a source of blanks does nothing, and
  // the status line says what the result needs said (nothing for a good one). A failure of the
  // core leaves both areas as they were and starts a fresh core.
  const crypt = async (source, operation) => {
    setBusy(true);
    try {
      if ((await callCore('KeyVerdict', keyField.value)) === 'Empty') {
        showStatus((await texts).emptyKey);
        keyField.focus();
        return;
      }
      if (await callCore('IsBlank', textOf(source))) return;
      await operation(textOf(source), keyField.value);
    } catch {
      callCore = startCore();
    } finally {
      setBusy(false);
    }
  };

  // A message the partner's copy would take for a wrong key (a zero byte, a control character, a
  // lone surrogate) is refused: the cipher area stays as it was and the status line says why.
  const encrypt = async (message, key) => {
    const { hex, fault, sentence } = await callCore('Encrypt', message, key);
    if (fault === '') show(cipherArea, hex);
    showStatus(sentence);
  };

  // Doubtful cipher text still shows what it deciphers to, with the verdict's sentence; one with
  // a byte that is no hex digit leaves the message area as it was.
  const decrypt = async (hex, key) => {
    const { message, verdict, sentence } = await callCore('Decrypt', hex, key);
    if (verdict !== 'NotHex') show(messageArea, message);
    showStatus(sentence);
  };

  // The old clipboard command, for a page without the asynchronous clipboard (one not served
  // securely): the text is handed to the copy event, so that a long text goes whole.
  const copyByCommand = (text) => {
    const supply = (event) => {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
    };
    document.addEventListener('copy', supply);
    try {
      return document.execCommand('copy');
    } finally {
      document.removeEventListener('copy', supply);
    }
  };

  // Copy: the whole text, confirmed in the status line by the fixed text named `confirmation`; an
  // empty area copies nothing.
  const copy = async (area, confirmation) => {
    const text = textOf(area);
    area.focus();
    area.select();
    if (text === '') {
      showStatus('');
      return;
    }
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      if (!copyByCommand(text)) {
        showStatus('');
        return;
      }
    }
    showStatus((await texts)[confirmation]);
  };

  // Paste: the clipboard's text becomes the area's whole text. Where the browser will not let
  // the page read the clipboard, the area takes the focus, its text selected, for the user's own
  // paste to replace.
  const paste = async (area) => {
    try {
      show(area, await navigator.clipboard.readText());
    } catch {
      // A long text held is let go, so that the area can take the user's paste.
      if (heldTexts.has(area)) show(area, '');
      area.focus();
      area.select();
    }
  };

  const clear = (area) => show(area, '');

  // A paste that would make an area's text too long to lay out is taken from the paste event and
  // held, as 粘贴 holds the clipboard's text, so that the browser never lays the whole text out.
  // Into an area that holds a long text, a paste replaces all of it.
  const pasteFromEvent = (area, event) => {
    const pasted = event.clipboardData?.getData('text/plain') ?? '';
    if (pasted === '') return;
    const { value, selectionStart, selectionEnd } = area;
    const held = heldTexts.has(area);
    if (!held && value.length - (selectionEnd - selectionStart) + pasted.length <= LongText) return;
    event.preventDefault();
    show(area, held ? pasted : value.slice(0, selectionStart) + pasted + value.slice(selectionEnd));
  };

  // The key in clear or masked; it is masked again whenever the page is hidden, so that it is not
  // left in clear on a screen put away or switched from.
  const showKey = (shown) => {
    keyField.type = shown ? 'text' : 'password';
    showKeyButton.setAttribute('aria-pressed', String(shown));
  };

  const handlers = {
    Button2:  () => crypt(messageArea, encrypt),
    Button1:  () => crypt(cipherArea, decrypt),
    Button8:  () => clear(cipherArea),
    Button6:  () => copy(cipherArea, 'cipherTextCopied'),
    Button5:  () => paste(cipherArea),
    Button9:  () => clear(messageArea),
    Button7:  () => copy(messageArea, 'messageCopied'),
    Button10: () => paste(messageArea),
  };
  for (const [id, handler] of Object.entries(handlers)) byId(id).addEventListener('click', handler);

  showKeyButton.addEventListener('click', () => showKey(keyField.type === 'password'));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') showKey(false);
  });
  window.addEventListener('pagehide', () => showKey(false));

  // Keys, as in the window: Ctrl+Enter (Cmd+Enter on a Mac) in the message area enciphers and in
  // the cipher area deciphers. Enter in the key field presses no button; it leaves the field.
  const pressOnCtrlEnter = (area, button) =>
    area.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || !(event.ctrlKey || event.metaKey)) return;
      event.preventDefault();
      byId(button).click();
    });
  pressOnCtrlEnter(messageArea, 'Button2');
  pressOnCtrlEnter(cipherArea, 'Button1');
  keyField.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing) return;
    event.preventDefault();
    keyField.blur();
  });
  for (const area of [cipherArea, messageArea]) {
    area.addEventListener('paste', (event) => pasteFromEvent(area, event));
  }
})();
