'use strict';
// Loads the native module: the one built from source in build/ (by the install
// script where the prebuilt module does not fit, or by a developer build) if it
// loads, else the prebuilt module of the package for this platform. The
// exports object is the module's own.
const path = require('node:path');

const kFile = 'iec62056_codec.node';
const candidates = [
  path.join(__dirname, 'build', kFile),
  path.join(__dirname, 'prebuilds', `${process.platform}-${process.arch}`, kFile),
];

function load() {
  const failures = [];
  for (const file of candidates) {
    try {
      return require(file);
    } catch (error) {
      failures.push({ file, error });
    }
  }
  // The cause is the first file that is there but does not load, if any.
  const found = failures.filter(({ error }) => error.code !== 'MODULE_NOT_FOUND');
  const { error: cause } = found.length > 0 ? found[0] : failures[0];
  const reasons = failures.map(({ file, error }) => `${path.relative(__dirname, file)}: ` +
    (error.code === 'MODULE_NOT_FOUND' ? 'not there' : error.message.split('\n')[0].replace(`${file}: `, ''))).join('; ');
  throw new Error(`iec62056-codec: no native module loads here (${reasons}). ` +
    'Run `npm rebuild iec62056-codec` to build it from source ' +
    '(that needs CMake, Ninja and a C++20 compiler).', { cause });
}

module.exports = load();
