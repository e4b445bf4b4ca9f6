'use strict';
// Loads the three comparators: M, the module (the file IEC62056_CODEC_ADDON
// names, else the package's index.js); F, the Node-API floor addon built in
// build-bench/ (BENCH_FLOOR names another file); J, the pure-JavaScript codec.

const path = require('node:path');

const repo = path.join(__dirname, '..');

function loadModule() {
  const named = process.env.IEC62056_CODEC_ADDON;
  const file = named ? path.resolve(named) : path.join(repo, 'build', 'iec62056_codec.node');
  try {
    return { name: 'M', api: require(named ? file : repo), origin: path.relative(repo, file) };
  } catch (e) {
    return { name: 'M', api: null, origin: path.relative(repo, file), error: e.message.split('\n')[0] };
  }
}

function loadFloor() {
  const file = process.env.BENCH_FLOOR || path.join(repo, 'build-bench', 'bench_floor.node');
  try {
    return { name: 'F', api: require(file), origin: path.relative(repo, file) };
  } catch (e) {
    throw new Error(`the floor addon is not built (${file}): run bash bench/run.sh`);
  }
}

function loadJs() {
  return { name: 'J', api: require('./jscodec'), origin: 'bench/jscodec.js' };
}

// The classes that each group of workloads needs.
const NEEDS = {
  hdlc: ['HdlcCodec', 'HdlcAddress'],
  axdr: ['CosemCodec', 'DlmsData'],
};

// Which groups a comparator's API offers, and the names it lacks.
function groupsOf(api) {
  const has = {};
  const absent = {};
  for (const [group, classes] of Object.entries(NEEDS)) {
    const lacking = api ? classes.filter((k) => typeof api[k] !== 'function') : classes;
    has[group] = lacking.length === 0;
    absent[group] = lacking;
  }
  return { has, absent };
}

module.exports = { loadModule, loadFloor, loadJs, groupsOf };
