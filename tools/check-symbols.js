'use strict';
// Checks the built module: it exports only napi_register_module_v1, and every
// Node-API function it imports exists in the chosen Node-API version.
const { execFileSync } = require('node:child_process');
const { symbols } = require('node-api-headers');

const file = process.argv[2] || 'build/iec62056_codec.node';
const version = process.argv[3] || 'v8';
const nm = (flag) => execFileSync('nm', ['-D', flag, file], { encoding: 'utf8' })
  .split('\n').filter(Boolean).map((l) => l.trim().split(/\s+/).pop());
const allowed = new Set([...symbols[version].js_native_api_symbols,
  ...symbols[version].node_api_symbols]);
const imported = nm('--undefined-only').filter((s) => /^(napi|node_api)_/.test(s));
const unknown = imported.filter((s) => !allowed.has(s));
const exported = nm('--defined-only');
let ok = true;
if (unknown.length) { console.error(`not in Node-API ${version}:`, unknown.join(' ')); ok = false; }
if (exported.join() !== 'napi_register_module_v1') { console.error('exports:', exported.join(' ')); ok = false; }
console.log(`${file}: ${imported.length} Node-API imports, all in ${version}; exports: ${exported.join(' ')}`);
process.exitCode = ok ? 0 : 1;
