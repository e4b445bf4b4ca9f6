'use strict';
// Shared by the JavaScript tests: where the module under test lives, and the
// test-only module over the binding layer that is built beside it.
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
const addonPath = process.env.IEC62056_CODEC_ADDON
  ? path.resolve(process.env.IEC62056_CODEC_ADDON)
  : path.join(root, 'build', 'iec62056_codec.node');
const probePath = path.join(path.dirname(addonPath), 'binding_probe.node');

// The module as users load it (through the package's index.js).
function loadCodec() {
  return require(root);
}

function loadProbe() {
  return require(probePath);
}

// Hex text ("7E A0 07") to a Buffer.
function hex(text) {
  return Buffer.from(text.replace(/\s+/g, ''), 'hex');
}

module.exports = { root, addonPath, probePath, loadCodec, loadProbe, hex };
