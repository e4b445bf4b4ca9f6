'use strict';
// The package's prepack script: builds the module as the package ships it
// (Release, the module alone, no tests, stripped) in build-prebuild/ and puts
// it in prebuilds/<platform>-<arch>/, which the tarball carries. Node-API 8
// makes one file serve every Node.js from 20 on.
const fs = require('node:fs');
const path = require('node:path');
const { root, kModuleFile, kPrebuilt, cmakeBuild, releaseModuleSettings, loadsInChild } = require('./install');

const buildDir = path.join(root, 'build-prebuild');
cmakeBuild(buildDir, releaseModuleSettings(), ['iec62056_addon']);
fs.mkdirSync(path.dirname(kPrebuilt), { recursive: true });
fs.copyFileSync(path.join(buildDir, kModuleFile), kPrebuilt);
const check = loadsInChild(kPrebuilt);
if (!check.ok) {
  console.error(`prebuild: ${path.relative(root, kPrebuilt)} does not load: ${check.reason}`);
  process.exit(1);
}
console.error(`prebuild: ${path.relative(root, kPrebuilt)} (${fs.statSync(kPrebuilt).size} bytes)`);
