'use strict';
// The three browser engines a partner's phone or computer may have, each behind the same small
// face that the page's checks use: open an address at a size, run a function in the page, click,
// type, press keys, take a picture. Chromium and Firefox ESR are driven by puppeteer-core (Firefox
// over its own WebDriver BiDi agent), WebKitGTK's MiniBrowser by Debian's WebKitWebDriver over
// WebDriver's HTTP protocol under its own Xvfb display. Every browser is Debian's; nothing is
// downloaded.

const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Keys by the names puppeteer gives them, with their WebDriver code points.
const webDriverKeys = { Control: '\uE009', Shift: '\uE008', Enter: '\uE007', Tab: '\uE004' };

class PuppeteerEngine {
  constructor(name, launchOptions) {
    this.name = name;
    this.launchOptions = launchOptions;
    // Which requests the browser made, from its own network log.
    this.hasNetworkLog = true;
  }

  async start() {
    this.browser = await puppeteer.launch({ headless: true, ...this.launchOptions });
    this.page = await this.browser.newPage();
    this.requests = [];
    this.page.on('request', (request) => this.requests.push(request.url()));
  }

  async stop() {
    await this.browser?.close();
  }

  // With touch, the screen is a touch screen: its pointer is coarse.
  async open(address, { width, height, touch = false }) {
    await this.page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
    this.requests = [];
    await this.page.goto(address);
  }

  async reload() {
    await this.page.reload();
  }

  run(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  click(id) {
    return this.page.click(`#${id}`);
  }

  async type(id, text) {
    await this.page.focus(`#${id}`);
    await this.page.keyboard.type(text);
  }

  // Presses the last key with the others held, as 'Control', 'Enter'.
  async press(...keys) {
    const key = keys.pop();
    for (const modifier of keys) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    for (const modifier of keys.reverse()) await this.page.keyboard.up(modifier);
  }

  // Ctrl+V as a person presses it. Chromium pastes only when told the key's editing command.
  async pasteKeys() {
    await this.page.keyboard.down('Control');
    await this.page.keyboard.press('KeyV', { commands: ['paste'] });
    await this.page.keyboard.up('Control');
  }

  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }
}

// A port nobody listens on just now.
const freePort = () =>
  new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });

// An X display of its own: Xvfb picks a free number and writes it to the pipe it is given.
const startXvfb = () =>
  new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb',
      ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let written = '';
    xvfb.on('error', reject);
    xvfb.stdio[3].on('data', (data) => {
      written += data;
      if (written.includes('\n')) resolve({ xvfb, display: `:${written.trim()}` });
    });
  });

// MiniBrowser's window is never narrower than 447 pixels, so a narrower screen is a frame of that
// width in a page of the test's own, and the driver works inside the frame.
const NarrowestWindow = 447;

class WebDriverEngine {
  constructor() {
    this.name = 'WebKit';
    // WebKit's driver shows no network log; the page's own resource timing stands in for it.
    this.hasNetworkLog = false;
    this.framesDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-webkit-'));
  }

  async start() {
    const { xvfb, display } = await startXvfb();
    this.xvfb = xvfb;
    // A window manager, without which no window is active and a page never has the focus.
    this.windowManager = spawn('openbox', ['--sm-disable'],
      { stdio: 'ignore', env: { ...process.env, DISPLAY: display } });
    const port = await freePort();
    this.driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`],
      { stdio: 'ignore', env: { ...process.env, DISPLAY: display } });
    this.base = `http://127.0.0.1:${port}`;
    for (let tries = 0; ; tries++) {
      try {
        if ((await this.call('GET', '/status')).ready) break;
      } catch (failure) {
        if (tries > 100) throw failure;
      }
      await sleep(50);
    }
    const session = await this.call('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': {
            binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
            args: ['--automation'],
          },
        },
      },
    });
    this.session = `/session/${session.sessionId}`;
    await this.call('POST', `${this.session}/timeouts`, { script: 180000, pageLoad: 60000 });
  }

  async stop() {
    try {
      if (this.session) await this.call('DELETE', this.session);
    } finally {
      this.driver?.kill();
      this.windowManager?.kill();
      this.xvfb?.kill();
      fs.rmSync(this.framesDir, { recursive: true, force: true });
    }
  }

  async call(method, route, body) {
    const response = await fetch(this.base + route, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value && value.error) {
      throw new Error(`${method} ${route}: ${value.error}: ${value.message}`);
    }
    return value;
  }

  async open(address, { width, height, touch = false }) {
    if (touch) throw new Error('WebKit\'s driver offers no touch screen');
    this.framed = width < NarrowestWindow && { width, height };
    const windowWidth = Math.max(width, NarrowestWindow);
    const rect = `${this.session}/window/rect`;
    await this.call('POST', rect, { width: windowWidth, height });
    await this.call('POST', `${this.session}/frame`, { id: null });
    let target = address;
    if (this.framed) {
      target = `file://${path.join(this.framesDir, `frame-${width}.html`)}`;
      fs.writeFileSync(new URL(target), `<!DOCTYPE html><body style="margin:0"><iframe ` +
        `src="${address}" style="border:0;display:block;width:${width}px;height:${height}px">` +
        '</iframe>');
    }
    await this.call('POST', `${this.session}/url`, { url: target });
    // The window manager's frame takes some of the window: it grows until the page has its size.
    const [shownWidth, shownHeight] = await this.run(() => [innerWidth, innerHeight]);
    if (shownWidth < windowWidth || shownHeight < height) {
      await this.call('POST', rect,
        { width: 2 * windowWidth - shownWidth, height: 2 * height - shownHeight });
    }
    if (this.framed) await this.enterFrame();
  }

  // Into the page's frame, which takes the focus, as a tap on it would give it.
  async enterFrame() {
    await this.call('POST', `${this.session}/frame`, { id: 0 });
    await this.run(() => window.focus());
  }

  async reload() {
    await this.call('POST', `${this.session}/frame`, { id: null });
    await this.call('POST', `${this.session}/refresh`, {});
    if (this.framed) await this.enterFrame();
  }

  async run(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(...Array.from(arguments).slice(0, -1))).then(
        (value) => done({ value: value === undefined ? null : value }),
        (failure) => done({ failure: String(failure) }));`;
    const { value, failure } = await this.call('POST', `${this.session}/execute/async`,
      { script, args });
    if (failure !== undefined) throw new Error(failure);
    return value;
  }

  async element(selector) {
    const found = await this.call('POST', `${this.session}/element`,
      { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }

  async click(id) {
    await this.call('POST', `${this.session}/element/${await this.element(`#${id}`)}/click`, {});
  }

  // A line break is typed as the Enter key, as puppeteer types it.
  async type(id, text) {
    await this.call('POST', `${this.session}/element/${await this.element(`#${id}`)}/value`,
      { text: text.replace(/\n/g, webDriverKeys.Enter) });
  }

  async press(...keys) {
    const codes = keys.map((key) => webDriverKeys[key] ?? key);
    const actions = [
      ...codes.map((value) => ({ type: 'keyDown', value })),
      ...codes.reverse().map((value) => ({ type: 'keyUp', value })),
    ];
    await this.call('POST', `${this.session}/actions`,
      { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.call('DELETE', `${this.session}/actions`);
  }

  pasteKeys() {
    return this.press('Control', 'v');
  }

  // In a frame, the picture is the frame's corner of the window's: WebKit's picture of an
  // element leaves the frame's images out.
  async screenshot(file) {
    const picture = Buffer.from(await this.call('GET', `${this.session}/screenshot`), 'base64');
    fs.writeFileSync(file, this.framed ? cropPng(picture, this.framed.width, this.framed.height) :
      picture);
  }
}

// PNG's CRC-32 of a chunk's type and body.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};

// The top left width x height of an 8-bit RGB or RGBA PNG without interlacing, as a PNG.
const cropPng = (png, width, height) => {
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    chunks.push([png.toString('latin1', at + 4, at + 8), png.subarray(at + 8, at + 8 + length)]);
    at += 12 + length;
  }
  const header = chunks.find(([type]) => type === 'IHDR')[1];
  const [fullWidth, depth, colour] = [header.readUInt32BE(0), header[8], header[9]];
  if (depth !== 8 || (colour !== 2 && colour !== 6) || header[12] !== 0) {
    throw new Error('cropPng takes 8-bit RGB or RGBA without interlacing');
  }
  const pixel = colour === 6 ? 4 : 3;
  const stride = fullWidth * pixel;
  const data = zlib.inflateSync(Buffer.concat(chunks.filter(([type]) => type === 'IDAT')
    .map(([, body]) => body)));
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = data[y * (stride + 1)];
    const row = Buffer.from(data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const left = x >= pixel ? row[x - pixel] : 0;
      const up = previous[x];
      const upLeft = x >= pixel ? previous[x - pixel] : 0;
      const paeth = () => {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        return a <= b && a <= c ? left : b <= c ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      row[x] = (row[x] + predicted) & 0xff;
    }
    rows.push(Buffer.concat([Buffer.from([0]), row.subarray(0, width * pixel)]));
    previous = row;
  }
  const chunk = (type, body) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    const typed = Buffer.concat([Buffer.from(type, 'latin1'), body]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const croppedHeader = Buffer.from(header);
  croppedHeader.writeUInt32BE(width, 0);
  croppedHeader.writeUInt32BE(height, 4);
  return Buffer.concat([png.subarray(0, 8), chunk('IHDR', croppedHeader),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk('IEND', Buffer.alloc(0))]);
};

const engines = () => [
  new PuppeteerEngine('Chromium', { executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'] }),
  new PuppeteerEngine('Firefox', { browser: 'firefox', executablePath: '/usr/bin/firefox-esr' }),
  new WebDriverEngine(),
];

module.exports = { engines, sleep };
