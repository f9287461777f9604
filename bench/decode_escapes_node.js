// The work DecodeEscapes stands in for, done by a script engine: the same
// substitutions, the same one-line script (a fresh source each run, so no cached
// compilation), unescape(), and the conversions from and to bytes (GBK in, UTF-8
// out as the nearest encoder Node has). Prints the mean milliseconds per run.
// Usage: node decode_escapes_node.js INPUT_FILE [RUNS]
'use strict';
const fs = require('fs');
const vm = require('vm');

const input = fs.readFileSync(process.argv[2]);
const runs = Number(process.argv[3] || 20);
const context = vm.createContext({});

function decode(bytes, run) {
  let t = new TextDecoder('gbk').decode(bytes).replaceAll('\r\n', '{$}');
  if (t.startsWith('\r')) t = t.slice(1);
  t = t.replaceAll('\\u', '%u').replaceAll("'", '\u2019');
  vm.runInContext(`function xx(){var x='${t}';return unescape(x);} // run ${run}`, context);
  const r = context.xx().replaceAll('\u2019', "'").replaceAll('{$}', '\r\n');
  return Buffer.from(r, 'utf8');
}

for (let i = 0; i < 3; ++i) decode(input, -1 - i);  // warm up
const start = process.hrtime.bigint();
for (let i = 0; i < runs; ++i) decode(input, i);
console.log((Number(process.hrtime.bigint() - start) / 1e6 / runs).toFixed(3));
