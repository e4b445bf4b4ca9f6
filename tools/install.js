'use strict';
// The package's install script (`npm install`, `npm rebuild`).
//
// Where the prebuilt module of the package (prebuilds/<platform>-<arch>/) loads,
// checked in a child process, there is nothing to do: no compiler is needed.
// Otherwise, and always in a git checkout or when a source build is asked for
// (`npm rebuild iec62056-codec --build-from-source`, which npm passes on as
// npm_config_build_from_source), it builds the module from source into
// build/iec62056_codec.node: only the module, Release, without tests, stripped.
// In an installed package only that file is kept; a checkout keeps its build
// folder for incremental builds. index.js loads build/ first, then the prebuilt.
//
// The other build scripts (tools/prebuild.js, tools/test-build.js) use the
// helpers exported here.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..');
const kModuleFile = 'iec62056_codec.node';
const kPrebuilt = path.join(root, 'prebuilds', `${process.platform}-${process.arch}`, kModuleFile);
const kBuildDir = path.join(root, 'build');
const kMinimumCmake = [3, 25];
const kInstallHint = 'On Debian or Ubuntu: apt-get install cmake ninja-build g++';

// A few C++20 features the sources use; a compiler that takes them builds the module.
const kCxx20Probe = `
#include <bit>
#include <concepts>
#include <span>
template <std::integral T> constexpr T twice(T v) { return v * 2; }
static_assert(twice(2) == 4);
int main() { return std::bit_cast<int>(0U); }
`;

const log = (text) => console.error(`iec62056-codec: ${text}`);

// Whether `file` loads in a fresh node; the first line of the error if not.
function loadsInChild(file) {
  if (!fs.existsSync(file)) return { ok: false, reason: `${path.relative(root, file)} is not there` };
  const child = spawnSync(process.execPath, ['-e', `require(${JSON.stringify(file)})`],
    { stdio: ['ignore', 'ignore', 'pipe'], encoding: 'utf8' });
  if (child.status === 0) return { ok: true };
  const lines = (child.stderr || '').split('\n').map((line) => line.trim());
  return { ok: false, reason: lines.find((line) => /^Error\b/.test(line)) || `exit ${child.status}` };
}

function runs(command, args, input) {
  const child = spawnSync(command, args, { input, stdio: ['pipe', 'pipe', 'pipe'], encoding: 'utf8' });
  return child.status === 0 ? child.stdout : null;
}

// The tools a build from source needs that are missing or too old, as words
// for the message (empty when all are there).
function missingTools() {
  const missing = [];
  const cmake = runs('cmake', ['--version']);
  const version = cmake && cmake.match(/(\d+)\.(\d+)/);
  if (!version) missing.push('cmake');
  else if (Number(version[1]) * 1000 + Number(version[2]) < kMinimumCmake[0] * 1000 + kMinimumCmake[1]) {
    missing.push(`cmake ${kMinimumCmake.join('.')} or later (found ${version[0]})`);
  }
  if (runs('ninja', ['--version']) === null) missing.push('ninja');
  // CMake takes CXX first, then c++, g++, clang++ (CXX may carry arguments).
  const compilers = process.env.CXX ? [process.env.CXX] : ['c++', 'g++', 'clang++'];
  const cxx20 = compilers.some((cxx) => {
    const [command, ...args] = cxx.trim().split(/\s+/);
    return runs(command, [...args, '-std=c++20', '-fsyntax-only', '-x', 'c++', '-'], kCxx20Probe) !== null;
  });
  if (!cxx20) missing.push(`a C++20 compiler (${process.env.CXX ? `CXX=${process.env.CXX} fails` : 'g++ 12 or later'})`);
  return missing;
}

// Runs a build tool with its output on stderr, so that the standard output of
// `npm pack --json` (whose prepack script builds) stays the JSON.
function run(command, args) {
  const child = spawnSync(command, args, { stdio: ['ignore', 2, 2] });
  if (child.status !== 0) {
    throw new Error(`${command} ${args.join(' ')} failed (${child.error ? child.error.message : `exit ${child.status}`})`);
  }
}

// Whether the CMake cache of `buildDir` was written for another source or build
// folder (the project was moved or copied) or for another generator: CMake
// refuses such a cache, so the folder is configured afresh.
function cacheIsForeign(buildDir) {
  const cache = path.join(buildDir, 'CMakeCache.txt');
  if (!fs.existsSync(cache)) return false;
  const text = fs.readFileSync(cache, 'utf8');
  const entry = (key) => (text.match(new RegExp(`^${key}:[A-Z]+=(.*)$`, 'm')) || [])[1];
  const same = (cached, actual) => cached !== undefined && fs.existsSync(cached) &&
    fs.realpathSync(cached) === fs.realpathSync(actual);
  return !same(entry('CMAKE_HOME_DIRECTORY'), root) || !same(entry('CMAKE_CACHEFILE_DIR'), buildDir) ||
    entry('CMAKE_GENERATOR') !== 'Ninja';
}

// Configures `buildDir` with Ninja and the given cache settings ({ NAME: value }),
// afresh when its cache belongs to another folder, then builds `targets` (all
// when empty, nothing when null).
function cmakeBuild(buildDir, settings, targets = []) {
  const defines = Object.entries(settings).map(([name, value]) => `-D${name}=${value}`);
  const fresh = cacheIsForeign(buildDir) ? ['--fresh'] : [];
  run('cmake', [...fresh, '--log-level=WARNING', '-S', root, '-B', buildDir, '-G', 'Ninja', ...defines]);
  if (targets === null) return;
  run('cmake', ['--build', buildDir, ...targets.flatMap((target) => ['--target', target])]);
}

// The cache settings of a build of the module alone as the package ships it.
function releaseModuleSettings() {
  return {
    CMAKE_BUILD_TYPE: 'Release',
    IEC_BUILD_ADDON: 'ON',
    IEC_BUILD_TESTS: 'OFF',
    IEC_STRIP_MODULE: 'ON',
    IEC_SANITIZE: '',
    IEC_FUZZ: 'OFF',
    IEC_BENCH: 'OFF',
    NODE_API_HEADERS_DIR: require('node-api-headers').include_dir,
  };
}

function buildFromSource(why) {
  const missing = missingTools();
  if (missing.length > 0) {
    console.error(`iec62056-codec: ${why}, and a build from source needs CMake ${kMinimumCmake.join('.')} ` +
      `or later, Ninja and a C++20 compiler; missing: ${missing.join(', ')}.\n${kInstallHint}`);
    process.exit(1);
  }
  log(`${why}: building the module from source`);
  cmakeBuild(kBuildDir, releaseModuleSettings(), ['iec62056_addon']);
  if (!isCheckout()) {
    for (const entry of fs.readdirSync(kBuildDir)) {
      if (entry !== kModuleFile) fs.rmSync(path.join(kBuildDir, entry), { recursive: true, force: true });
    }
  }
  const check = loadsInChild(path.join(kBuildDir, kModuleFile));
  if (!check.ok) {
    console.error(`iec62056-codec: the module built from source does not load: ${check.reason}`);
    process.exit(1);
  }
  log(`built ${path.relative(root, path.join(kBuildDir, kModuleFile))}`);
}

const isCheckout = () => fs.existsSync(path.join(root, '.git'));

function main() {
  if (/^(true|1|yes)$/i.test(process.env.npm_config_build_from_source || '')) {
    buildFromSource('a build from source was asked for');
  } else if (isCheckout()) {
    buildFromSource('a git checkout');
  } else {
    const prebuilt = loadsInChild(kPrebuilt);
    if (prebuilt.ok) {
      // A module left by an earlier build from source would be loaded first.
      fs.rmSync(kBuildDir, { recursive: true, force: true });
      log(`using the prebuilt module ${path.relative(root, kPrebuilt)}`);
    } else {
      buildFromSource(`the prebuilt module does not load here (${prebuilt.reason})`);
    }
  }
}

module.exports = { root, kModuleFile, kPrebuilt, kBuildDir, cmakeBuild, releaseModuleSettings, loadsInChild };

if (require.main === module) {
  try {
    main();
  } catch (error) {
    console.error(`iec62056-codec: ${error.message}`);
    process.exit(1);
  }
}
