'use strict';
// The page's core under Node: the median time of its Encrypt of one message, as the page's worker
// calls it (a JavaScript string in, the hex as a string out). Run by bench/page-core-speed.sh.
//
// node bench/page-core-encrypt.js PAGE MESSAGE_FILE HEX_FILE RUNS [portable]
// Writes the hex of a first call, not timed, to HEX_FILE and prints "FORM MILLISECONDS": the
// engine form the core runs (or "-" for a core that cannot tell) and the median over RUNS calls.
// With "portable" the core is started in its portable form, where the page has a choice.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { performance } = require('perf_hooks');

const [pagePath, messagePath, hexPath, runsGiven, form] = process.argv.slice(2);
const runs = Number(runsGiven);

const html = fs.readFileSync(pagePath, 'utf8');
const found = html.match(/<script type="text\/plain" id="QuillmereCore">([\s\S]*?)<\/script>/);
if (!found) throw new Error(`${pagePath} holds no QuillmereCore script`);
const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-bench-')), 'core.js');
fs.writeFileSync(file, found[1]);

const main = async () => {
  const core = await require(file)(form === 'portable' ? { engine: 'portable' } : undefined);
  fs.rmSync(path.dirname(file), { recursive: true });

  const message = fs.readFileSync(messagePath, 'utf8');
  const key = '580';
  const hexOf = (result) => (typeof result === 'string' ? result : result.hex);
  fs.writeFileSync(hexPath, hexOf(core.Encrypt(message, key)));

  const times = [];
  for (let run = 0; run < runs; run++) {
    const start = performance.now();
    core.Encrypt(message, key);
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const engine = typeof core.EngineForm === 'function' ? core.EngineForm() : '-';
  console.log(`${engine} ${times[Math.floor((runs - 1) / 2)].toFixed(2)}`);
};

main();
