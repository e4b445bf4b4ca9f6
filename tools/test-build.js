'use strict';
// Builds build/ as `npm test` needs it (its pretest script; also used by the
// lint and valgrind scripts): every target, the GoogleTest tests and the test
// module over the binding layer included, RelWithDebInfo so that reports have
// line numbers. The same folder holds the module that `npm install` builds in
// a checkout; it is configured afresh when the checkout was moved or copied.
//   node tools/test-build.js               configure and build
//   node tools/test-build.js --configure   configure only (compile_commands.json)
const { kBuildDir, cmakeBuild } = require('./install');

const settings = {
  CMAKE_BUILD_TYPE: 'RelWithDebInfo',
  IEC_BUILD_ADDON: 'ON',
  IEC_BUILD_TESTS: 'ON',
  IEC_STRIP_MODULE: 'OFF',
  IEC_SANITIZE: '',
  IEC_FUZZ: 'OFF',
  IEC_BENCH: 'OFF',
  NODE_API_HEADERS_DIR: require('node-api-headers').include_dir,
};

try {
  cmakeBuild(kBuildDir, settings, process.argv.includes('--configure') ? null : []);
} catch (error) {
  console.error(`test-build: ${error.message}`);
  process.exit(1);
}
