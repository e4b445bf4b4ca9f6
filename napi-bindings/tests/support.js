'use strict';
// Shared by the JavaScript tests: where the module under test lives, and the
// test-only module over the binding layer that is built beside it.
const fs = require('node:fs');
const assert = require('node:assert/strict');
const path = require('node:path');

// The module under test is the build of this checkout in build/, loaded as
// users load it (through the package's index.js), or the file that the
// test-only variable IEC62056_CODEC_ADDON names (the sanitizer builds of
// tools/asan.sh), loaded directly: the package itself reads no variable.
const root = path.join(__dirname, '..', '..');
const addonPath = process.env.IEC62056_CODEC_ADDON
  ? path.resolve(process.env.IEC62056_CODEC_ADDON)
  : path.join(root, 'build', 'iec62056_codec.node');
const probePath = path.join(path.dirname(addonPath), 'binding_probe.node');
const codecEntry = process.env.IEC62056_CODEC_ADDON ? addonPath : root;

function loadCodec() {
  const codec = require(codecEntry);
  // index.js would fall back to a prebuilt module; the tests are for this build.
  if (!fs.existsSync(addonPath) || !require.cache[fs.realpathSync(addonPath)]) {
    throw new Error(`the module under test is not ${addonPath}: build it with \`npm test\``);
  }
  return codec;
}

function loadProbe() {
  return require(probePath);
}

// Hex text ("7E A0 07") to a Buffer.
function hex(text) {
  return Buffer.from(text.replace(/\s+/g, ''), 'hex');
}

// CRC-16/X.25 (reflected polynomial 0x8408, initial 0xFFFF, complemented), as
// the HDLC check sequences use it.
function crc16(bytes) {
  let crc = 0xffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; bit += 1) crc = (crc & 1) ? (crc >>> 1) ^ 0x8408 : crc >>> 1;
  }
  return ~crc & 0xffff;
}

// An HDLC frame (frame format type 3) with correct length, HCS and FCS, from
// its addresses and control byte (`header`, hex) and its information field
// (hex, or null for a kind without one).
function frameBytes(header, information = null, { segmented = false } = {}) {
  const head = [...hex(header)];
  const info = information === null ? null : [...hex(information)];
  const length = 2 + head.length + 2 + (info === null ? 0 : 2 + info.length);
  const format = 0xa000 | (segmented ? 0x800 : 0) | length;
  const bytes = [format >> 8, format & 0xff, ...head];
  if (info !== null) {
    const hcs = crc16(bytes);
    bytes.push(hcs & 0xff, hcs >> 8, ...info);
  }
  const fcs = crc16(bytes);
  bytes.push(fcs & 0xff, fcs >> 8);
  return Buffer.from([0x7e, ...bytes, 0x7e]);
}

// Asserts that `fn` throws an Error with exactly this `code` and `message`;
// `name` labels the case in a failure.
function expectError(fn, code, message, name) {
  assert.throws(fn, (error) => {
    assert.ok(error instanceof Error, name);
    assert.equal(error.code, code, name);
    assert.equal(error.message, message, name);
    return true;
  }, name);
}

module.exports = {
  root, addonPath, probePath, codecEntry, loadCodec, loadProbe, hex, crc16, frameBytes, expectError,
};
