'use strict';
// Loads the native module built by `npm install`. IEC62056_CODEC_ADDON points at
// another build of it (the sanitizer builds in CI, for example).
const path = require('node:path');

const file = process.env.IEC62056_CODEC_ADDON
  ? path.resolve(process.env.IEC62056_CODEC_ADDON)
  : path.join(__dirname, 'build', 'iec62056_codec.node');

module.exports = require(file);
