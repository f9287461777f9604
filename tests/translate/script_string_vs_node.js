// Differential test: a real script engine evaluates the literal bodies that
// script_string_cases writes, inside the same script the decoder's contract
// names, and must reach the same values.
// Usage: node script_string_vs_node.js CASES_PROGRAM SEED COUNT
'use strict';
const { execFileSync } = require('child_process');
const vm = require('vm');

const [casesProgram, seed, count] = process.argv.slice(2);
const lines = execFileSync(casesProgram, [seed, count], { encoding: 'utf8', maxBuffer: 1 << 30 })
  .split('\n')
  .filter((line) => line.length > 0);

const fromUnits = (units) => {
  let s = '';
  for (let i = 0; i < units.length; i += 4096) s += String.fromCharCode(...units.slice(i, i + 4096));
  return s;
};
const show = (units) => (units === null ? 'null (invalid literal)' : JSON.stringify(fromUnits(units)));

// What the engine makes of the body: unescape() of the literal, or null when the
// script fails (the decoder then gives the empty text).
const context = vm.createContext({});
function evaluate(body) {
  try {
    vm.runInContext(`function xx(){var x='${body}';return unescape(x);}`, context);
    return context.xx();
  } catch (e) {
    return null;
  }
}

let failures = 0;
let invalid = 0;
for (const line of lines) {
  const { body, value } = JSON.parse(line);
  const actual = evaluate(fromUnits(body));
  const expected = value === null ? null : fromUnits(value);
  if (expected === null) ++invalid;
  if (actual !== expected) {
    if (++failures <= 20) {
      console.log(`body ${show(body)}\n  ours   ${show(value)}\n  engine ${actual === null ? 'null (threw)' : JSON.stringify(actual)}`);
    }
  }
}
console.log(`${lines.length} cases (${invalid} invalid literals), ${failures} differ`);
if (lines.length !== Number(count) || failures > 0) process.exit(1);
