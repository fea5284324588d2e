'use strict';
// The page's core, taken out of quillmere.html and run under Node, against quillmere-cli in text
// mode on the same messages and keys: the same hex, the same message back, a verdict that agrees
// with the command line's judgment of every damaged cipher text, and the same refusal of a message
// that the partner could not read back. All of it for both builds of the core: the one with
// WebAssembly SIMD, which Node runs, and the portable one, which the page starts where a browser
// does not.
//
// node tests/web/core-test.js PAGE QUILLMERE_CLI
// Random cases draw from QUILLMERE_TEST_SEED when it is set, and print the seed they used.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const [pagePath, cliPath] = process.argv.slice(2);
if (!pagePath || !cliPath) {
  console.error('usage: node core-test.js PAGE QUILLMERE_CLI');
  process.exit(2);
}

// The core exactly as the page carries it, the text of its QuillmereCore element: a function that
// starts a core with the options given.
const coreStarter = (() => {
  const html = fs.readFileSync(pagePath, 'utf8');
  const found = html.match(/<script type="text\/plain" id="QuillmereCore">([\s\S]*?)<\/script>/);
  if (!found) throw new Error(`${pagePath} holds no QuillmereCore script`);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-core-')), 'core.js');
  fs.writeFileSync(file, found[1]);
  return require(file);
})();

// quillmere-cli's status and output; encrypt ends its hex with a line break, which is no digit.
// command is a word or a list of them; input a string (UTF-8) or a Buffer.
const cli = (command, input, key) => {
  const words = [].concat(command);
  const run = spawnSync(cliPath, words, {
    input: Buffer.isBuffer(input) ? input : Buffer.from(input, 'utf8'),
    env: { ...process.env, QUILLMERE_KEY: key },
  });
  let output = run.stdout.toString('utf8');
  if (words[words.length - 1] === 'encrypt') output = output.replace(/\n$/, '');
  return { status: run.status, output, error: run.stderr.toString() };
};

let passed = 0;
let failed = 0;
const check = (name, ok, detail) => {
  if (ok) {
    passed++;
  } else {
    failed++;
    console.log(`FAILED ${name}: ${detail()}`);
  }
};
const shown = (text) => JSON.stringify(text);

// The page's hex equals the command line's, and both decipher it to the same message.
const checkRoundTrip = (core, name, message, key) => {
  const expected = cli('encrypt', message, key);
  const { hex, fault, sentence } = core.Encrypt(message, key);
  check(`${name}: encrypt`,
    expected.status === 0 && hex === expected.output && fault === '' && sentence === '',
    () => `page ${shown({ hex, fault, sentence })}, ` +
      `quillmere-cli ${expected.output} ${expected.error}`);
  const back = cli('decrypt', expected.output, key);
  const decrypted = core.Decrypt(hex, key);
  check(`${name}: decrypt`,
    back.status === 0 && decrypted.verdict === 'Whole' && decrypted.sentence === '' &&
      decrypted.message === back.output,
    () => `page ${shown(decrypted)}, quillmere-cli ${shown(back.output)} ${back.error}`);
};

// The page's verdict on a cipher text: the one expected when given, Whole exactly when the
// command line deciphers it, the same message then, and a sentence for the status line whenever
// the page has something to say.
const checkVerdict = (core, name, hex, key, expectedVerdict) => {
  const decrypted = core.Decrypt(hex, key);
  const judged = cli('decrypt', hex, key);
  if (expectedVerdict !== undefined) {
    check(`${name}: verdict`, decrypted.verdict === expectedVerdict,
      () => `${decrypted.verdict}, expected ${expectedVerdict}`);
  }
  const whole = decrypted.verdict === 'Whole';
  check(`${name}: as quillmere-cli judges`,
    (judged.status === 0) === whole && (!whole || decrypted.message === judged.output),
    () => `page ${shown(decrypted)}, quillmere-cli status ${judged.status} ` +
      `${shown(judged.output)} ${judged.error.trim()}`);
  const quiet = whole || decrypted.verdict === 'Empty';
  check(`${name}: sentence`, (decrypted.sentence === '') === quiet,
    () => `${decrypted.verdict} with sentence ${shown(decrypted.sentence)}`);
};

const roundTrips = [
  // name,                      message,                               key
  ['ASCII', 'hello', '580'],
  ['Chinese', '今晚七点，老地方见。', '580'],
  ['best fit', '¥£²', '580'],
  ['emoji', 'see you 😀', '580'],
  ['GB18030 twin U+2E81', '⺁', '580'],
  ['LF becomes CR LF', 'line one\nline two\n', '580'],
  ['CR LF stays', 'line one\r\nline two', '580'],
  ['lone CR', 'a\rb', '580'],
  ['leading byte-order mark', '\uFEFFmark first', '580'],
  ['byte-order mark later', 'mark\uFEFF later', '580'],
  ['two byte-order marks', '\uFEFF\uFEFFthe second mark is part of the message', '580'],
  ['tab and ideographic space', 'a\tb\u3000c', '580'],
  ['blanks only', '   ', '580'],
  ['Chinese key', '会议改到周五', '密码'],
  ['key with blanks around', 'hello', '  580 \t'],
  ['emoji key', 'hello', 'k😀y'],
  ['key with a lone surrogate, taken as U+FFFD', 'hello', 'k\uD800y'],
  // Many whole batches of every engine form and a short one after them.
  ['long text', 'Meet me at noon. 今晚七点，老地方见。\n'.repeat(500), '580'],
];

// The sentence the status line shows for each fault; a string with half a surrogate pair is, to
// the page, a message with a character cut in two.
const faultSentences = {
  ZeroByte: '明文中有空字符,请删除后再加密.',
  ControlCharacter: '明文中有控制字符,请删除后再加密.',
  NotWellFormed: '明文中有残缺的字符,请删除后再加密.',
};

// Messages that the partner's copy would end early or take for a wrong key: the page refuses
// them, with no hex, where quillmere-cli refuses them too (a JavaScript string with half a
// surrogate pair never reaches it).
const refusals = [
  // name,                      message,           fault
  ['ESC', 'ok\u001b[31mred', 'ControlCharacter'],
  ['BEL', 'ring\u0007', 'ControlCharacter'],
  ['DEL', 'a\u007fb', 'ControlCharacter'],
  ['U+0085', 'next\u0085line', 'ControlCharacter'],
  ['U+009B', 'A\u009b[31mX', 'ControlCharacter'],
  ['NUL', 'ab\u0000cd', 'ZeroByte'],
  ['NUL before ESC', '\u0000\u001b', 'ZeroByte'],
  ['lone high surrogate', 'a\uD800b', 'NotWellFormed'],
  ['lone high surrogate at the end', 'ab\uD800', 'NotWellFormed'],
  ['lone low surrogate', 'a\uDC00b', 'NotWellFormed'],
  ['two high surrogates', '\uD83D\uD83D\uDE00', 'NotWellFormed'],
];

const checkRefusal = (core, name, message, fault) => {
  const encrypted = core.Encrypt(message, '580');
  check(`${name}: refused`,
    encrypted.hex === '' && encrypted.fault === fault &&
      encrypted.sentence === faultSentences[fault],
    () => `page ${shown(encrypted)}`);
  if (fault === 'NotWellFormed') return;
  const judged = cli('encrypt', message, '580');
  check(`${name}: quillmere-cli refuses it too`, judged.status === 1 && judged.output === '',
    () => `quillmere-cli status ${judged.status} ${shown(judged.output)}`);
};

// Every message length from 0 to 40 code-page bytes, in ASCII and with a double-byte character
// across each block boundary.
const lengthCases = [];
for (let length = 0; length <= 40; length++) {
  const ascii = Array.from({ length }, (_, i) => String.fromCharCode(97 + (i % 26))).join('');
  lengthCases.push([`${length} ASCII bytes`, ascii, 'length']);
  if (length >= 2) lengthCases.push([`${length} bytes ending in 中`, ascii.slice(2) + '中', 'length']);
}

const verdicts = (core) => {
  const hex = (message, key) => cli('encrypt', message, key).output;
  const hello = hex('hello', '580');
  const twoTexts = hex('abc', '580') + hex('def', '580');
  // Encrypt refuses control characters as text; their code-page bytes still make cipher text.
  const rawHex = (bytes, key) => cli(['--raw', 'encrypt'], Buffer.from(bytes), key).output;
  return [
    // name,                     cipher text,                              key,   verdict
    ['whole', hello, '580', 'Whole'],
    ['lower case and blanks', ` ${hello.slice(0, 5).toLowerCase()}\n${hello.slice(5)}\r\n`, '580', 'Whole'],
    ['wrong key', hello, 'abc', 'NotText'],
    ['missing digit', hello.slice(0, -1), '580', 'NotWholeBlocks'],
    ['extra digit', hello + '7', '580', 'NotWholeBlocks'],
    ['byte that is no hex digit', hello.slice(0, 6) + 'G' + hello.slice(7), '580', 'NotHex'],
    ['data after the end', twoTexts, '580', 'DataAfterEnd'],
    ['control byte', rawHex([0x07, 0x62, 0x65, 0x6c, 0x6c], '580'), '580', 'ControlCharacters'],
    // U+009B, as the four-byte code 81 30 83 37
    ['C1 control', rawHex([0x41, 0x81, 0x30, 0x83, 0x37, 0x5b, 0x33, 0x31, 0x6d, 0x58], '580'), '580',
      'ControlCharacters'],
    ['no digit at all', ' \r\n ', '580', 'Empty'],
  ];
};

// splitmix64, so that a seed printed by one run replays the same cases in another.
const randomFrom = (seed) => {
  let state = BigInt.asUintN(64, seed);
  return () => {
    state = BigInt.asUintN(64, state + 0x9e3779b97f4a7c15n);
    let z = state;
    z = BigInt.asUintN(64, (z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n);
    z = BigInt.asUintN(64, (z ^ (z >> 27n)) * 0x94d049bb133111ebn);
    return Number((z ^ (z >> 31n)) >> 11n) / 2 ** 53;
  };
};

// Characters of every kind the code page treats differently, each range as [first, last].
const characterRanges = [
  [0x20, 0x7e], [0x20, 0x7e], [0x4e00, 0x9fa5], [0x4e00, 0x9fa5], [0xa5, 0xa5], [0xa3, 0xa3],
  [0xb2, 0xb2], [0x20ac, 0x20ac], [0x2e81, 0x2e81], [0x3000, 0x303f], [0xe000, 0xe0ff],
  [0xf900, 0xfa2d], [0xff01, 0xff5e], [0x1f600, 0x1f64f], [0x20000, 0x2a6df], [0x0a, 0x0a],
  [0x0d, 0x0d], [0x09, 0x09], [0xfeff, 0xfeff],
];

const randomText = (random, maxLength) => {
  const length = Math.floor(random() * (maxLength + 1));
  let text = '';
  for (let i = 0; i < length; i++) {
    const [first, last] = characterRanges[Math.floor(random() * characterRanges.length)];
    text += String.fromCodePoint(first + Math.floor(random() * (last - first + 1)));
  }
  return text;
};

// A key the command line takes: something left once blanks are trimmed.
const randomKey = (random) => randomText(random, 12) + String.fromCodePoint(0x41 + Math.floor(random() * 26));

// One digit dropped, one changed or one block doubled: damage a paste or a chat can do.
const damaged = (random, hex) => {
  const at = Math.floor(random() * hex.length);
  switch (Math.floor(random() * 3)) {
    case 0: return hex.slice(0, at) + hex.slice(at + 1);
    case 1: return hex.slice(0, at) + ((parseInt(hex[at], 16) + 1) % 16).toString(16).toUpperCase() + hex.slice(at + 1);
    default: return hex + hex.slice(0, 16);
  }
};

// Every check on one core, its random cases drawn from seed.
const checkCore = (core, form, seed) => {
  const named = (name) => `${form}: ${name}`;
  for (const [name, message, key] of [...roundTrips, ...lengthCases]) {
    checkRoundTrip(core, named(name), message, key);
  }
  for (const [name, hex, key, verdict] of verdicts(core)) {
    checkVerdict(core, named(name), hex, key, verdict);
  }
  for (const [name, message, fault] of refusals) checkRefusal(core, named(name), message, fault);
  // What the page leaves alone, as the window does: blanks and line breaks, never a character.
  for (const [text, blank] of [['', true], [' \r\n\t ', true], [' a ', false], ['\u3000', false]]) {
    check(named(`IsBlank ${shown(text)}`), core.IsBlank(text) === blank, () => `expected ${blank}`);
  }
  // The key field as typed: only a field with nothing in it is refused.
  for (const [key, verdict] of [['', 'Empty'], [' \t', 'Blank'], [' 580 ', 'Usable']]) {
    const got = core.KeyVerdict(key);
    check(`KeyVerdict ${shown(key)}`, got === verdict, () => `got ${got}, expected ${verdict}`);
  }
  // The status line's fixed texts, as the window shows them.
  const texts = core.Texts();
  for (const [name, text] of [['emptyKey', '密匙密码不能为空.'], ['cipherTextCopied', '加密信息复制成功.'],
    ['messageCopied', '明文信息复制成功.']]) {
    check(`Texts ${name}`, texts[name] === text, () => `got ${shown(texts[name])}`);
  }

  const random = randomFrom(seed);
  for (let i = 0; i < 150; i++) {
    const message = randomText(random, 200);
    const key = randomKey(random);
    const name = named(`random case ${i} (message ${shown(message)}, key ${shown(key)})`);
    checkRoundTrip(core, name, message, key);
    const { hex } = core.Encrypt(message, key);
    checkVerdict(core, `${name}, other key`, hex, randomKey(random));
    checkVerdict(core, `${name}, damaged`, damaged(random, hex), key);
  }
};

const main = async () => {
  const given = process.env.QUILLMERE_TEST_SEED;
  const seed = given ? BigInt(given) : BigInt.asUintN(64, BigInt(Date.now()) * 0x9e3779b97f4a7c15n);
  console.log(`core-test: QUILLMERE_TEST_SEED=${seed}`);
  // Node runs WebAssembly SIMD, so the core the page would start here is the SIMD one.
  const forms = [['wasm-simd128', undefined], ['portable', { engine: 'portable' }]];
  for (const [form, options] of forms) {
    const core = await coreStarter(options);
    check(`${form}: the core runs it`, core.EngineForm() === form,
      () => `it runs ${core.EngineForm()}`);
    checkCore(core, form, seed);
  }
  // A browser without String.prototype.isWellFormed: the core finds half a pair by itself.
  const isWellFormed = String.prototype.isWellFormed;
  delete String.prototype.isWellFormed;
  const core = await coreStarter();
  String.prototype.isWellFormed = isWellFormed;
  for (const [name, message, fault] of refusals) {
    const encrypted = core.Encrypt(message, '580');
    check(`without isWellFormed: ${name}`, encrypted.fault === fault, () => shown(encrypted));
  }
  checkRoundTrip(core, 'without isWellFormed: a whole pair', 'see you 😀', '580');
  console.log(`Page core: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
};

main();
