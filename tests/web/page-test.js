'use strict';
// The real page in Chromium, Firefox ESR and WebKitGTK, as a partner on a phone or a computer uses
// it: one table of checks, run in each engine at once. The hex equals quillmere-cli's for the
// same message and key and deciphers back, every verdict has its sentence, Encrypt refuses what
// the partner's copy would take for a wrong key, the keys, the show-key toggle, copy, paste and
// clear do their jobs, a long text is held and a long paste never lays out, every control is big
// enough for a finger and shows its focus, the page fits 360 pixels, it connects nowhere and
// stores nothing, and the copy for a web server installs its worker and still enciphers once the
// server is gone.
//
// node tests/web/page-test.js PAGE QUILLMERE_CLI [PICTURE_DIR]
// PAGE is quillmere.html; the folder for a web server, quillmere-web/, is beside it. With
// PICTURE_DIR, also writes page-ENGINE-phone.png (360 x 640) and page-ENGINE-desktop.png there.
// The closing line counts the checks: 'N passed, M failed'.

const fs = require('fs');
const http = require('http');
const path = require('path');
const { spawnSync } = require('child_process');
const { pathToFileURL } = require('url');
const { engines, sleep } = require('./engines');

const [pagePath, cliPath, pictureDir] = process.argv.slice(2);
if (!pagePath || !cliPath) {
  console.error('usage: node page-test.js PAGE QUILLMERE_CLI [PICTURE_DIR]');
  process.exit(2);
}
const pageAddress = pathToFileURL(path.resolve(pagePath)).href;
const folder = path.join(path.dirname(path.resolve(pagePath)), 'quillmere-web');
const Phone = { width: 360, height: 640 };
const Desktop = { width: 520, height: 480 };
// The schemes of everything the single file may load: itself, its data: pictures and its blob:
// worker.
const OwnSchemes = ['file:', 'data:', 'blob:'];
// The page holds a text longer than this instead of laying it out (LongText in page.js).
const LongText = 1 << 18;

// quillmere-cli's output for a text message; encrypt's hex without its closing line break.
// With --raw the bytes go as they are, which makes cipher texts that no text message gives.
const cli = (command, text, key, ...options) => {
  const run = spawnSync(cliPath, [...options, command], {
    input: Buffer.from(text, 'utf8'),
    env: { ...process.env, QUILLMERE_KEY: key },
  });
  if (run.status !== 0) throw new Error(`quillmere-cli ${command}: ${run.stderr}`);
  return run.stdout.toString('utf8').replace(command === 'encrypt' ? /\n$/ : /$^/, '');
};
const cliEncrypt = (message, key) => cli('encrypt', message, key);

// A static server on 127.0.0.1 for a folder, which records every path asked of it.
const serve = (directory) =>
  new Promise((resolve) => {
    const asked = [];
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png',
      '.webmanifest': 'application/manifest+json' };
    const server = http.createServer((request, response) => {
      const route = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      asked.push(route);
      const file = path.join(directory, route.endsWith('/') ? `${route}index.html` : route);
      if (!file.startsWith(directory) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'text/plain' });
      response.end(fs.readFileSync(file));
    });
    server.listen(0, '127.0.0.1', () => {
      resolve({
        address: `http://127.0.0.1:${server.address().port}/`,
        asked,
        stop: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }),
      });
    });
  });

// ---- What the checks do in the page -----------------------------------------------------------

const valueOf = (engine, id) => engine.run((id) => document.getElementById(id).value, id);
const statusOf = (engine) => engine.run(() => document.getElementById('StatusBar1').textContent);
const setValue = (engine, id, text) =>
  engine.run((id, text) => { document.getElementById(id).value = text; }, id, text);
const setValues = (engine, values) =>
  engine.run((values) => {
    for (const [id, text] of Object.entries(values)) document.getElementById(id).value = text;
  }, values);

// Waits until fn, run in the page, gives something true; fails after 30 s.
const waitFor = async (engine, what, fn, ...args) => {
  const until = Date.now() + 30000;
  for (;;) {
    const value = await engine.run(fn, ...args);
    if (value) return value;
    if (Date.now() > until) throw new Error(`waited 30 s for ${what}`);
    await sleep(30);
  }
};

// Presses a button whose work ends in the worker and waits until the buttons are ready again.
const pressAndWait = async (engine, id) => {
  await engine.click(id);
  await waitFor(engine, `${id} to finish`,
    () => document.getElementById('Form1').getAttribute('aria-busy') !== 'true' &&
      !document.getElementById('Button2').disabled);
};

const typeInto = async (engine, id, text) => {
  await setValue(engine, id, '');
  await engine.type(id, text);
};

// The clipboard stands in for the system's: it records what is copied and answers a paste as
// told, refusing when told nothing (as a browser does for a page from a file).
const stubClipboard = (engine) =>
  engine.run(() => {
    window.copied = [];
    const clipboard = {
      writeText: async (text) => { window.copied.push(text); },
      readText: async () => {
        if (window.clipboardText === undefined) throw new DOMException('', 'NotAllowedError');
        return window.clipboardText;
      },
    };
    Object.defineProperty(navigator, 'clipboard', { value: clipboard, configurable: true });
  });

// A round trip as a partner makes it: message and key typed (or put in, for what a driver cannot
// type), Encrypt, the message area cleared, Decrypt.
const roundTrip = async (t, message, key, typed) => {
  if (typed) await typeInto(t.engine, 'Memo_B', message);
  else await setValue(t.engine, 'Memo_B', message);
  await typeInto(t.engine, 'Edit_Pass', key);
  await t.engine.click('Button8');
  await pressAndWait(t.engine, 'Button2');
  const hex = await valueOf(t.engine, 'Memo_A');
  const expected = cliEncrypt(message, key);
  t.check('hex as quillmere-cli\'s', hex === expected, `${hex} != ${expected}`);
  await t.engine.click('Button9');
  t.check('清空 empties the message area', await valueOf(t.engine, 'Memo_B') === '');
  await pressAndWait(t.engine, 'Button1');
  // The message as quillmere-cli gives it back: characters the code page lacks come back as
  // their look-alikes.
  const back = cli('decrypt', expected, key);
  const shown = await valueOf(t.engine, 'Memo_B');
  t.check('Decrypt gives the message back', shown === back.replace(/\r\n?/g, '\n'),
    `${JSON.stringify(shown)} != ${JSON.stringify(back)}`);
  t.check('nothing to say', await statusOf(t.engine) === '', await statusOf(t.engine));
};

// Every control of the page, in the order Tab visits them.
const controlIds = ['Memo_A', 'Button8', 'Button6', 'Button5', 'Edit_Pass', 'ShowKey', 'Button2',
  'Button1', 'Memo_B', 'Button9', 'Button7', 'Button10'];

// What a control looks like: the properties its states change.
const lookOf = (ids) =>
  ids.map((id) => {
    const style = getComputedStyle(document.getElementById(id));
    return [style.outlineStyle, style.outlineWidth, style.outlineColor, style.boxShadow,
      style.borderTopColor, style.backgroundImage, style.backgroundColor].join(' | ');
  });

// Each sentence a Decrypt can show, with a cipher text that draws it.
const verdictSentences = () => {
  const hello = cliEncrypt('hello', '580');
  const wrongKey = '密匙密码可能不对,或密文已损坏.';
  return [
    ['a byte that is no hex digit', `${hello.slice(0, 6)}G${hello.slice(7)}`, '580',
      '密文中有不是十六进制数字的字符.', false],
    ['a missing digit', hello.slice(0, -1), '580', '密文不完整或多了字符,请重新复制.', true],
    ['a wrong key', hello, 'abc', wrongKey, true],
    ['data after the end', cliEncrypt('abc', '580') + cliEncrypt('def', '580'), '580', wrongKey,
      true],
    ['a control byte', cli('encrypt', '\u0007bell', '580', '--raw'), '580', wrongKey, true],
  ];
};

// Messages the partner's copy would take for a wrong key, which Encrypt refuses, with the
// sentence it says.
const controlCharacter = '明文中有控制字符,请删除后再加密.';
const refusedMessages = [
  ['ESC', 'ok\u001b[31mred', controlCharacter],
  ['BEL', 'ring\u0007', controlCharacter],
  ['DEL', 'a\u007fb', controlCharacter],
  ['U+0085', 'line\u0085next', controlCharacter],
  ['U+009B', 'A\u009b[31mX', controlCharacter],
  ['NUL', 'ab\u0000cd', '明文中有空字符,请删除后再加密.'],
  ['a lone surrogate', 'a\ud800b', '明文中有残缺的字符,请删除后再加密.'],
];

// ---- The table ---------------------------------------------------------------------------------
// Each row runs in every engine, in order, on the page at 360 x 640 unless it opens another; a
// row calls t.check for each thing it checks, or t.cannot with the reason an engine cannot.

const rows = [
  ['the page fits 360 pixels without sideways scrolling', async (t) => {
    const [scroll, width] = await t.engine.run(
      () => [document.documentElement.scrollWidth, window.innerWidth]);
    t.check('width', width === 360 && scroll <= width, `${scroll} > ${width}`);
  }],

  ['every control at least 44 x 44 at 360 pixels', async (t) => {
    const sizes = await t.engine.run((ids) => ids.map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return [id, Math.round(box.width), Math.round(box.height)];
    }), controlIds);
    const small = sizes.filter(([, width, height]) => width < 44 || height < 44);
    t.check('sizes', small.length === 0, JSON.stringify(small));
  }],

  ['a tablet\'s touch screen, 768 x 1024: every control at least 44 x 44', async (t) => {
    try {
      await t.engine.open(pageAddress, { width: 768, height: 1024, touch: true });
    } catch (failure) {
      t.cannot(failure.message);
      await t.engine.open(pageAddress, Phone);
      return;
    }
    const [coarse, sizes] = await t.engine.run((ids) => [matchMedia('(pointer: coarse)').matches,
      ids.map((id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        return [id, Math.round(box.width), Math.round(box.height)];
      })], controlIds);
    await t.engine.open(pageAddress, Phone);
    if (!coarse) {
      t.cannot('the engine\'s touch emulation leaves the pointer fine');
      return;
    }
    const small = sizes.filter(([, width, height]) => width < 44 || height < 44);
    t.check('sizes', small.length === 0, JSON.stringify(small));
  }],

  ['text at 200 %: every control grows and clips nothing, no sideways scrolling', async (t) => {
    const found = await t.engine.run((ids) => {
      const all = [document.documentElement, ...document.querySelectorAll('body, body *')];
      const sizes = all.map((element) => parseFloat(getComputedStyle(element).fontSize));
      all.forEach((element, i) => { element.style.fontSize = `${2 * sizes[i]}px`; });
      const clipped = ids.map((id) => document.getElementById(id))
        .filter((control) => control.tagName === 'BUTTON')
        .filter((button) => button.scrollWidth > button.clientWidth + 1 ||
          button.scrollHeight > button.clientHeight + 1)
        .map((button) => button.id);
      const scroll = [document.documentElement.scrollWidth, window.innerWidth];
      all.forEach((element) => element.style.removeProperty('font-size'));
      return { clipped, scroll };
    }, controlIds);
    t.check('clipped labels', found.clipped.length === 0, JSON.stringify(found.clipped));
    t.check('sideways', found.scroll[0] <= found.scroll[1], JSON.stringify(found.scroll));
  }],

  ['Tab reaches every control, and each looks different when focused', async (t) => {
    // From the key field (a click on its label, which leaves the pointer there) forwards to the
    // last control, then back from it to the first. Each is compared with its look unfocused
    // with the pointer in the same place.
    await t.engine.click('Label3');
    await t.engine.run(() => document.activeElement.blur());
    const resting = await t.engine.run(lookOf, controlIds);
    const reached = [];
    const visit = async () => {
      const id = await t.engine.run(() => document.activeElement.id);
      const [look] = await t.engine.run(lookOf, [id]);
      reached.push([id, look !== resting[controlIds.indexOf(id)]]);
    };
    const keyField = controlIds.indexOf('Edit_Pass');
    await t.engine.click('Label3');
    await visit();
    for (let i = keyField + 1; i < controlIds.length; i++) {
      await t.engine.press('Tab');
      await visit();
    }
    await t.engine.click('Label3');
    for (let i = keyField - 1; i >= 0; i--) {
      await t.engine.press('Shift', 'Tab');
      await visit();
    }
    const expected = [...controlIds.slice(keyField), ...controlIds.slice(0, keyField).reverse()];
    t.check('order', JSON.stringify(reached.map(([id]) => id)) === JSON.stringify(expected),
      JSON.stringify(reached.map(([id]) => id)));
    const same = reached.filter(([, differs]) => !differs).map(([id]) => id);
    t.check('focused look', same.length === 0, `no focus shown on ${same}`);
  }],

  ['typed Chinese, ¥£², U+2E81, a line break: hex as quillmere-cli\'s and back', (t) =>
    roundTrip(t, '今晚七点，老地方见。\n¥£² ⺁ ok', '会议 580', true)],

  // Drivers type only characters of the Basic Multilingual Plane.
  ['an emoji and a character beyond GBK, put in: hex as quillmere-cli\'s and back', (t) =>
    roundTrip(t, 'see you 😀 tonight 𠀀', '580', false)],

  ['every verdict\'s sentence; doubtful cipher text shows what it deciphers to', async (t) => {
    for (const [name, hex, key, sentence, showsMessage] of verdictSentences()) {
      await setValues(t.engine, { Memo_A: hex, Memo_B: 'before' });
      await typeInto(t.engine, 'Edit_Pass', key);
      await pressAndWait(t.engine, 'Button1');
      t.check(`${name}: sentence`, await statusOf(t.engine) === sentence, await statusOf(t.engine));
      const message = await valueOf(t.engine, 'Memo_B');
      t.check(`${name}: message area`, showsMessage ? message !== 'before' : message === 'before',
        JSON.stringify(message));
    }
  }],

  ['Encrypt refuses ESC, BEL, DEL, U+0085, U+009B, NUL, a lone surrogate; the cipher area stays',
    async (t) => {
      await typeInto(t.engine, 'Edit_Pass', '580');
      for (const [name, message, sentence] of refusedMessages) {
        await setValues(t.engine, { Memo_A: 'ABCD', Memo_B: message });
        await t.engine.run(() => { document.getElementById('StatusBar1').textContent = ''; });
        await pressAndWait(t.engine, 'Button2');
        const [cipher, status] = [await valueOf(t.engine, 'Memo_A'), await statusOf(t.engine)];
        t.check(name, cipher === 'ABCD' && status === sentence,
          `cipher area ${JSON.stringify(cipher.slice(0, 40))}, status ${JSON.stringify(status)}`);
      }
    }],

  ['an empty key is said in the status line and changes nothing', async (t) => {
    await setValues(t.engine, { Memo_A: 'ABCD', Memo_B: 'hello', Edit_Pass: '' });
    await t.engine.run(() => { document.getElementById('StatusBar1').textContent = ''; });
    await t.engine.click('Button2');
    // The core judges the key, so the sentence comes a moment after the click.
    await waitFor(t.engine, 'the status line',
      () => document.getElementById('StatusBar1').textContent !== '');
    t.check('status', await statusOf(t.engine) === '密匙密码不能为空.', await statusOf(t.engine));
    t.check('cipher area', await valueOf(t.engine, 'Memo_A') === 'ABCD');
    t.check('focus', await t.engine.run(() => document.activeElement.id) === 'Edit_Pass');
  }],

  ['Ctrl+Enter enciphers in the message area and deciphers in the cipher area, as tooltips say',
    async (t) => {
      await setValues(t.engine, { Memo_A: '', Memo_B: '', Edit_Pass: '' });
      await typeInto(t.engine, 'Edit_Pass', '580');
      await typeInto(t.engine, 'Memo_B', 'hello');
      await t.engine.press('Control', 'Enter');
      await waitFor(t.engine, 'the hex', () => document.getElementById('Memo_A').value !== '');
      t.check('enciphers', await valueOf(t.engine, 'Memo_A') === cliEncrypt('hello', '580'));
      t.check('no line break typed', await valueOf(t.engine, 'Memo_B') === 'hello');
      await setValue(t.engine, 'Memo_B', '');
      await t.engine.run(() => document.getElementById('Memo_A').focus());
      await t.engine.press('Control', 'Enter');
      await waitFor(t.engine, 'the message', () => document.getElementById('Memo_B').value !== '');
      t.check('deciphers', await valueOf(t.engine, 'Memo_B') === 'hello');
      const titles = await t.engine.run(() => ['Button1', 'Button2', 'Memo_A', 'Memo_B']
        .map((id) => document.getElementById(id).title));
      t.check('tooltips', titles.every((title) => title.includes('Ctrl+Enter')),
        titles.join(' / '));
    }],

  ['Enter in the key field presses no button and leaves the field', async (t) => {
    await setValues(t.engine, { Memo_A: 'ABCD', Memo_B: 'hello' });
    await typeInto(t.engine, 'Edit_Pass', '580');
    await t.engine.press('Enter');
    await sleep(300);
    const after = await t.engine.run(() => [document.getElementById('Memo_A').value,
      document.getElementById('Memo_B').value, document.getElementById('Edit_Pass').value,
      document.activeElement.id]);
    t.check('areas and key', JSON.stringify(after.slice(0, 3)) === '["ABCD","hello","580"]',
      JSON.stringify(after));
    t.check('left the field', after[3] !== 'Edit_Pass', after[3]);
  }],

  ['显示 shows the key in clear and hides it; it is hidden again when the page is hidden',
    async (t) => {
      const state = () => t.engine.run(() => {
        const [field, toggle] = ['Edit_Pass', 'ShowKey'].map((id) => document.getElementById(id));
        return `${field.type} ${toggle.getAttribute('aria-pressed')}`;
      });
      t.check('masked at first', await state() === 'password false', await state());
      t.check('named for screen readers', await t.engine.run(
        () => document.getElementById('ShowKey').getAttribute('aria-label')) === '显示密匙');
      await t.engine.click('ShowKey');
      t.check('shown', await state() === 'text true', await state());
      await t.engine.click('ShowKey');
      t.check('hidden again', await state() === 'password false', await state());
      await t.engine.click('ShowKey');
      await t.engine.run(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.visibilityState;
      });
      t.check('hidden with the page', await state() === 'password false', await state());
    }],

  ['复制, 粘贴 and 清空 of both areas, and a refused clipboard', async (t) => {
    await stubClipboard(t.engine);
    await setValues(t.engine, { Memo_A: 'ABC0123', Memo_B: '今晚 ok' });
    for (const [button, area, confirmation] of [['Button6', 'Memo_A', '加密信息复制成功.'],
      ['Button7', 'Memo_B', '明文信息复制成功.']]) {
      await t.engine.click(button);
      await waitFor(t.engine, confirmation,
        (confirmation) => document.getElementById('StatusBar1').textContent === confirmation,
        confirmation);
      const copied = await t.engine.run(() => window.copied.pop());
      t.check(`${button} copies ${area}`, copied === await valueOf(t.engine, area), copied);
    }
    const message = '⺁ 😀 ¥£² 今晚\n七点';
    await t.engine.run((hex) => { window.clipboardText = hex; }, cliEncrypt(message, '580'));
    await typeInto(t.engine, 'Edit_Pass', '580');
    await t.engine.click('Button9');
    await t.engine.click('Button5');
    await waitFor(t.engine, 'the paste',
      () => document.getElementById('Memo_A').value !== 'ABC0123');
    await pressAndWait(t.engine, 'Button1');
    t.check('quillmere-cli\'s hex, pasted, deciphers',
      await valueOf(t.engine, 'Memo_B') === cli('decrypt', cliEncrypt(message, '580'), '580'));
    await t.engine.run(() => { window.clipboardText = undefined; });
    await t.engine.click('Button10');
    const selected = await waitFor(t.engine, 'the focus', () => {
      const area = document.activeElement;
      return area.id === 'Memo_B' && [area.selectionStart, area.selectionEnd, area.value.length];
    });
    t.check('refused: the area takes the focus, its text selected',
      selected[0] === 0 && selected[1] === selected[2] && selected[2] > 0,
      JSON.stringify(selected));
    await t.engine.click('Button8');
    t.check('清空 empties the cipher area', await valueOf(t.engine, 'Memo_A') === '');
  }],

  ['a long text is held whole, shown by its start, worked on busy, copied whole', async (t) => {
    await stubClipboard(t.engine);
    const message = '今晚七点，老地方见。Meet me at noon.\n'.repeat(12000);
    await t.engine.run((message) => {
      document.getElementById('Memo_B').value = message;
      document.getElementById('Memo_A').value = '';
      window.busySeen = [];
      new MutationObserver(() => window.busySeen.push(
        document.getElementById('Form1').getAttribute('aria-busy')))
        .observe(document.getElementById('Form1'), { attributes: true });
    }, message);
    await typeInto(t.engine, 'Edit_Pass', '580');
    await pressAndWait(t.engine, 'Button2');
    const hex = cliEncrypt(message, '580');
    const [shown, readOnly] = await t.engine.run(
      () => [document.getElementById('Memo_A').value, document.getElementById('Memo_A').readOnly]);
    t.check('cipher area shows its start, read-only', hex.startsWith(shown.split('\n')[0]) &&
      shown.length < hex.length && readOnly, `${shown.length} shown`);
    t.check('busy while working', JSON.stringify(await t.engine.run(() => window.busySeen)) ===
      '["true","false"]', JSON.stringify(await t.engine.run(() => window.busySeen)));
    await t.engine.click('Button6');
    await waitFor(t.engine, 'the copy', () => window.copied.length > 0);
    t.check('复制 copies all of it', await t.engine.run(() => window.copied.pop()) === hex);
    await t.engine.click('Button9');
    await pressAndWait(t.engine, 'Button1');
    await t.engine.click('Button7');
    await waitFor(t.engine, 'the copy', () => window.copied.length > 0);
    const copied = await t.engine.run(() => window.copied.pop());
    t.check('deciphered whole', copied === message, `${copied.length} of ${message.length}`);
    await t.engine.click('Button8');
    t.check('清空 lets it go', JSON.stringify(await t.engine.run(() => [
      document.getElementById('Memo_A').value, document.getElementById('Memo_A').readOnly])) ===
      '["",false]');
    await t.engine.reload();
  }],

  ['Ctrl+V of 64 Mi characters is held, never laid out: the page never stalls 5 s', async (t) => {
    const size = 64 << 20;
    // The clipboard is filled as the page's 复制 does without the asynchronous clipboard, on a
    // real click, which lets a page copy; where the engine still will not, a paste event with
    // the same data stands in for Ctrl+V.
    await t.engine.run((size) => {
      window.bigText = '今晚七点 ok\n'.repeat(size / 8);
      const supply = (event) => {
        event.clipboardData.setData('text/plain', window.bigText);
        event.preventDefault();
      };
      document.getElementById('StatusBar1').addEventListener('click', () => {
        document.addEventListener('copy', supply);
        try {
          window.bigCopied = document.execCommand('copy');
        } finally {
          document.removeEventListener('copy', supply);
        }
      }, { once: true });
    }, size);
    await t.engine.click('StatusBar1');
    const copied = await t.engine.run(() => {
      const area = document.getElementById('Memo_B');
      area.value = 'start ';
      area.focus();
      area.setSelectionRange(6, 6);
      window.beats = { last: performance.now(), longest: 0 };
      window.beatTimer = setInterval(() => {
        const now = performance.now();
        window.beats.longest = Math.max(window.beats.longest, now - window.beats.last);
        window.beats.last = now;
      }, 20);
      return window.bigCopied === true;
    });
    if (copied) {
      await t.engine.pasteKeys();
    } else {
      await t.engine.run(() => {
        const data = new DataTransfer();
        data.setData('text/plain', window.bigText);
        document.getElementById('Memo_B').dispatchEvent(new ClipboardEvent('paste',
          { clipboardData: data, bubbles: true, cancelable: true }));
      });
    }
    await waitFor(t.engine, 'the paste', () => document.getElementById('Memo_B').readOnly);
    await sleep(300);
    const [longest, held, shownLength] = await t.engine.run(() => {
      clearInterval(window.beatTimer);
      const area = document.getElementById('Memo_B');
      return [window.beats.longest, area.readOnly, area.value.length];
    });
    t.note(copied ? 'a real Ctrl+V' :
      'a paste event: the engine lets no script fill its clipboard');
    t.check('held, its start shown', held && shownLength < LongText, `${shownLength} shown`);
    t.check('no stall', longest < 5000, `the page stalled ${Math.round(longest)} ms`);
    await stubClipboard(t.engine);
    await t.engine.click('Button7');
    await waitFor(t.engine, 'the copy', () => window.copied.length > 0);
    t.check('the text at the caret, whole', await t.engine.run(() => {
      const text = window.copied.pop();
      return text.length === window.bigText.length + 6 && text.startsWith('start 今晚') &&
        text.endsWith(window.bigText.slice(-100));
    }));
    await t.engine.run(() => { window.bigText = undefined; });
    await t.engine.reload();
  }],

  ['the page loads nothing beyond its file, stores nothing, masks the key', async (t) => {
    // The browser's own log where the driver has one, and the page's resource timing.
    const timed = await t.engine.run(() =>
      performance.getEntriesByType('resource').map((entry) => entry.name));
    const addresses = [...(t.engine.hasNetworkLog ? t.engine.requests : []), ...timed];
    if (t.engine.hasNetworkLog) {
      t.check('the log saw the page load', addresses.some((address) => address.startsWith('data:')),
        JSON.stringify(addresses));
    }
    const foreign = addresses.filter((address) => !OwnSchemes.some((s) => address.startsWith(s)));
    t.check('no network request', foreign.length === 0, JSON.stringify(foreign));
    const stored = await t.engine.run(
      () => [document.cookie, localStorage.length, sessionStorage.length]);
    t.check('nothing stored', JSON.stringify(stored) === '["",0,0]', JSON.stringify(stored));
    const key = await t.engine.run(() => {
      const field = document.getElementById('Edit_Pass');
      return [field.type, field.autocomplete];
    });
    t.check('key masked, kept from autofill', key.join() === 'password,new-password', key.join());
  }],

  ['the policy blocks connections and foreign pictures; no peer-to-peer connection', async (t) => {
    const blocked = await t.engine.run(async () => {
      const violations = [];
      document.addEventListener('securitypolicyviolation',
        (event) => violations.push(event.effectiveDirective));
      const image = new Image();
      image.src = 'http://127.0.0.1:9/pixel.png';
      const fetched = await fetch('http://127.0.0.1:9/').then(() => 'fetched',
        (failure) => failure.name);
      await new Promise((resolve) => setTimeout(resolve, 300));
      return [fetched, [...new Set(violations)].sort()];
    });
    t.check('blocked', JSON.stringify(blocked) === '["TypeError",["connect-src","img-src"]]',
      JSON.stringify(blocked));
    const peers = await t.engine.run(() => [typeof RTCPeerConnection,
      typeof webkitRTCPeerConnection, typeof RTCDataChannel]);
    t.check('no RTCPeerConnection', peers.every((kind) => kind === 'undefined'), peers.join());
  }],

  ['served by a web server: enciphers, and asks it for nothing but the page', async (t) => {
    const server = await serve(path.dirname(path.resolve(pagePath)));
    try {
      await t.engine.open(`${server.address}${path.basename(pagePath)}`, Desktop);
      await roundTrip(t, '今晚 ⺁ 😀', '580', false);
      await sleep(500);
      const asked = JSON.stringify(server.asked);
      t.check('asked', asked === JSON.stringify([`/${path.basename(pagePath)}`]), asked);
    } finally {
      await server.stop();
    }
  }],

  ['the folder for a web server: installs its worker, and enciphers after the server is gone',
    async (t) => {
      const server = await serve(folder);
      let stopped = false;
      try {
        await t.engine.open(server.address, Desktop);
        const kept = await t.engine.run(async () => {
          if (!('serviceWorker' in navigator)) return 'no service workers';
          await Promise.race([navigator.serviceWorker.ready,
            new Promise((resolve) => setTimeout(resolve, 20000))]);
          for (let i = 0; i < 200 && !navigator.serviceWorker.controller; i++) {
            await new Promise((resolve) => setTimeout(resolve, 50));
          }
          return navigator.serviceWorker.controller ? 'kept' : 'no worker in control';
        });
        if (kept === 'no service workers') {
          t.cannot('this engine offers no service workers to an automated page');
          return;
        }
        t.check('worker in control', kept === 'kept', kept);
        const allowed = ['/', '/index.html', '/service-worker.js', '/manifest.webmanifest',
          '/icon-192.png', '/icon-512.png'];
        const strange = server.asked.filter((route) => !allowed.includes(route));
        t.check('asked for the folder\'s files only', strange.length === 0,
          JSON.stringify(strange));
        await server.stop();
        stopped = true;
        await t.engine.reload();
        await roundTrip(t, '离线 ok', '580', false);
      } finally {
        if (!stopped) await server.stop();
      }
    }],
];

// The folder's manifest and icons, which the engines read only when a page is installed.
const checkManifest = () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'manifest.webmanifest'), 'utf8'));
  const sizeOf = (file) => {
    const png = fs.readFileSync(path.join(folder, file));
    return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
  };
  const icons = manifest.icons.map((icon) => `${icon.sizes}=${sizeOf(icon.src)}`);
  return manifest.name === 'Quillmere' && manifest.display === 'standalone' &&
    icons.join() === '192x192=192x192,512x512=512x512';
};

// ---- Running it --------------------------------------------------------------------------------

// Runs every row in one engine; gives each row's outcome and the lines to print.
const runEngine = async (engine) => {
  const outcomes = new Map();
  const lines = [];
  try {
    await engine.start();
    await engine.open(pageAddress, Phone);
  } catch (failure) {
    lines.push(`FAILED ${engine.name} did not start: ${failure.message}`);
    for (const [name] of rows) outcomes.set(name, { passed: 0, failed: 1 });
    await engine.stop().catch(() => {});
    return { outcomes, lines };
  }
  for (const [name, row] of rows) {
    const outcome = { passed: 0, failed: 0 };
    outcomes.set(name, outcome);
    const t = {
      engine,
      check: (what, ok, detail = '') => {
        if (ok) outcome.passed++;
        else {
          outcome.failed++;
          lines.push(`FAILED ${engine.name}: ${name}: ${what}: ${detail}`);
        }
      },
      cannot: (reason) => { outcome.cannot = reason; },
      note: (text) => lines.push(`${engine.name}: ${name}: ${text}`),
    };
    try {
      await row(t);
    } catch (failure) {
      t.check('ran', false, failure.message);
      await engine.open(pageAddress, Phone).catch(() => {});
    }
  }
  if (pictureDir) {
    const name = engine.name.toLowerCase();
    for (const [size, picture] of [[Phone, 'phone'], [Desktop, 'desktop']]) {
      await engine.open(pageAddress, size);
      await setValues(engine, { Memo_B: '今晚七点，老地方见。', Memo_A: '' });
      await engine.run(() => document.getElementById('Button2').click());
      await waitFor(engine, 'the hex', () => document.getElementById('Memo_A').value !== '');
      await engine.run(() => document.getElementById('Image1').decode());
      await engine.screenshot(path.join(pictureDir, `page-${name}-${picture}.png`));
    }
  }
  await engine.stop().catch(() => {});
  return { outcomes, lines };
};

const main = async () => {
  if (pictureDir) fs.mkdirSync(pictureDir, { recursive: true });
  const started = Date.now();
  // Past five minutes something hangs: what ran is reported and the run fails.
  const guard = setTimeout(() => {
    console.log('FAILED the page\'s browser tests ran past five minutes');
    console.log('Page in three engines: 0 passed, 1 failed');
    process.exit(1);
  }, 300000);
  const all = engines();
  const results = await Promise.all(all.map(runEngine));
  clearTimeout(guard);
  let passed = 0;
  let failed = 0;
  const manifestOk = checkManifest();
  if (manifestOk) passed++;
  else {
    failed++;
    console.log('FAILED the folder\'s manifest: name, standalone, icons of 192 and 512 pixels');
  }
  for (const { lines } of results) lines.forEach((line) => console.log(line));
  const width = Math.max(...rows.map(([name]) => name.length));
  const names = all.map((engine) => engine.name.padEnd(12)).join('');
  console.log(`\n${'check'.padEnd(width)}  ${names}`);
  for (const [name] of rows) {
    const cells = results.map(({ outcomes }) => {
      const { passed: good = 0, failed: bad = 0, cannot } = outcomes.get(name) ?? {};
      passed += good;
      failed += bad;
      if (cannot) return 'cannot';
      return bad ? `FAILED ${bad}` : `ok ${good}`;
    });
    console.log(`${name.padEnd(width)}  ${cells.map((cell) => cell.padEnd(12)).join('')}`);
  }
  for (const [engineIndex, { outcomes }] of results.entries()) {
    for (const [name, { cannot }] of outcomes) {
      if (cannot) console.log(`${all[engineIndex].name} cannot check "${name}": ${cannot}`);
    }
  }
  console.log(`(${Math.round((Date.now() - started) / 1000)} s)`);
  console.log(`Page in three engines: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
};

main();
