// The reference for EncodeUrl: encodeURIComponent on the same text, read from its
// UTF-8 form (the reading is not timed). Prints the mean milliseconds per run.
// Usage: node encode_url_node.js INPUT_FILE [RUNS]
'use strict';
const fs = require('fs');

const text = fs.readFileSync(process.argv[2], 'utf8');
const runs = Number(process.argv[3] || 20);

let length = 0;
for (let i = 0; i < 3; ++i) length += encodeURIComponent(text).length;  // warm up
const start = process.hrtime.bigint();
for (let i = 0; i < runs; ++i) length += encodeURIComponent(text).length;
const ms = Number(process.hrtime.bigint() - start) / 1e6 / runs;
if (length === 0) throw new Error('nothing encoded');
console.log(ms.toFixed(3));
