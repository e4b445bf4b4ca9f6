'use strict';
// Builds build/ as `npm test` needs it (its pretest script; also used by the
// lint and valgrind scripts): every target, the GoogleTest tests and the test
// module over the binding layer included, RelWithDebInfo so that reports have
// line numbers. The same folder holds the module that `npm install` builds in
// a checkout; it is configured afresh when the checkout was moved or copied.
//   node tools/test-build.js               configure and build
//   node tools/test-build.js --configure   configure only (compile_commands.json)
const { kBuildDir, cmakeBuild, releaseModuleSettings } = require('./install');

// The package's settings, with the tests and the debugging information.
const settings = {
  ...releaseModuleSettings(),
  CMAKE_BUILD_TYPE: 'RelWithDebInfo',
  IEC_BUILD_TESTS: 'ON',
  IEC_STRIP_MODULE: 'OFF',
};

try {
  cmakeBuild(kBuildDir, settings, process.argv.includes('--configure') ? null : []);
} catch (error) {
  console.error(`test-build: ${error.message}`);
  process.exit(1);
}
