'use strict';
// Benchmarks of the module (M) against the Node-API floor (F, bench/floor) and a
// pure-JavaScript codec (J, bench/jscodec.js), all in this one process, on
// inputs generated here (bench/inputs.js). Run through bench/run.sh, which
// builds the floor and the module in build-bench/ and starts
//   node --expose-gc bench/bench.js [options]
//
// Options:
//   --rounds=N       measured rounds (default 9; fewer is a smoke run, not a figure)
//   --warmup=N       warm-up rounds (default 2)
//   --quick          1 warm-up and 3 measured rounds: checks that everything runs
//   --only=REGEX     run only the workloads whose name matches
//   --gate           exit 1 if a goal ratio M/F exceeds goal x gate factor
//   --gate-factor=X  tolerance of the gate (default 2: one noisy run never fails)
//   --floor-buffers=copy|external  how F makes result Buffers: napi_create_buffer_copy
//                                  (default, as M) or an external buffer with a finalizer
//   --floor-keys=cached|named      how F sets and reads {type, value}: by keys made once
//                                  per call (default, as M) or as named properties
//   --order=MFJ      the order of the comparators in the first round; each later round
//                    rotates it by one place (MFJ, FJM, JMF, MFJ, ...)
//
// Protocol: 2 warm-up rounds, then the measured rounds; in each round the
// workloads in turn, each run for M, F and J in the order of the round: --order
// in the first round, rotated by one place from round to round, so that over
// a multiple of three measured rounds every comparator runs equally often
// first, second and third (see roundOrder). Before
// every timed case, outside the timing: two setImmediate ticks (Node runs
// deferred finalizers there), then gc(), repeated (see settle()). Every result
// is checked after the clock stops; each comparator's output is compared byte
// for byte with the generated input once per run, before the rounds.
//
// The gate fails a workload only when both its ratio of medians M/F and the
// median of its per-round ratios exceed goal x gate factor, so that one noisy
// run on a shared machine does not fail it.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { setImmediate: immediate, setTimeout: delay } = require('node:timers/promises');
const inputs = require('./inputs');
const load = require('./load');

const CHUNK = 4096;
const GOALS = { decode: 1.25, encode: 1.3 };

function parseArgs(argv) {
  const opts = { rounds: 9, warmup: 2, only: null, gate: false, gateFactor: 2, floorBuffers: 'copy', floorKeys: 'cached', order: 'MFJ' };
  for (const arg of argv) {
    const eq = arg.indexOf('=');
    const key = eq < 0 ? arg : arg.slice(0, eq);
    const value = eq < 0 ? undefined : arg.slice(eq + 1);
    switch (key) {
      case '--rounds': opts.rounds = Number(value); break;
      case '--warmup': opts.warmup = Number(value); break;
      case '--quick': opts.rounds = 3; opts.warmup = 1; opts.quick = true; break;
      case '--only': opts.only = new RegExp(value); break;
      case '--gate': opts.gate = true; break;
      case '--gate-factor': opts.gateFactor = Number(value); break;
      case '--floor-buffers': opts.floorBuffers = value; break;
      case '--floor-keys': opts.floorKeys = value; break;
      case '--order': opts.order = value; break;
      default: throw new Error(`unknown option ${arg}`);
    }
  }
  if ([...opts.order].sort().join('') !== 'FJM') throw new Error('--order is a permutation of MFJ');
  if (!(opts.rounds >= 1) || !(opts.warmup >= 0) || !(opts.gateFactor > 0)) throw new Error('bad option value');
  return opts;
}

// ---------------------------------------------------------------- comparators

// Compiles workloads.js anew for one comparator (see the comment there).
function workloadsFor(name) {
  const file = path.join(__dirname, 'workloads.js');
  const source = fs.readFileSync(file, 'utf8');
  const mod = { exports: {} };
  // eslint-disable-next-line no-new-func
  const wrapper = new Function('module', 'exports', 'require', `${source}\n//# sourceURL=workloads-${name}.js`);
  wrapper(mod, mod.exports, require);
  return mod.exports;
}

function loadComparators() {
  const list = [];
  const missing = [];
  const m = load.loadModule();
  if (m.api) list.push(m);
  else missing.push(`M: not built (${m.error})`);
  list.push(load.loadFloor(), load.loadJs());
  for (const c of list) {
    c.work = workloadsFor(c.name);
    const { has, absent } = load.groupsOf(c.api);
    c.has = has;
    for (const [group, lacking] of Object.entries(absent)) {
      if (lacking.length) missing.push(`${c.name}: no ${lacking.join(', ')}: its ${group} workloads are skipped`);
    }
  }
  return { list, missing };
}

// ---------------------------------------------------------------- checks

function fail(msg) {
  const e = new Error(msg);
  e.benchCheck = true;
  throw e;
}

function sameFigures(what, got, want) {
  for (const k of Object.keys(want)) {
    if (got[k] !== want[k]) fail(`${what}: ${k} is ${got[k]}, expected ${want[k]}`);
  }
}

function chunksOf(buf) {
  const out = [];
  for (let p = 0; p < buf.length; p += CHUNK) out.push(buf.subarray(p, p + CHUNK));
  return out;
}

// Figures of a decoded profile tree, checking its shape on the way.
function treeFigures(tree, strict) {
  if (!tree || tree.type !== 1 || !Array.isArray(tree.value)) fail('decodeData: root is not an array');
  const rows = [];
  for (const row of tree.value) {
    const v = row.value;
    if (row.type !== 2 || !Array.isArray(v) || v.length !== 4) fail('decodeData: row is not a 4-member structure');
    if (v[0].type !== 9 || v[1].type !== 6 || v[2].type !== 16 || v[3].type !== 22) fail('decodeData: member types');
    if (!Buffer.isBuffer(v[0].value) || v[0].value.length !== 12) fail('decodeData: date-time is not a 12-byte Buffer');
    if (strict) {
      for (const o of [row, ...v]) {
        const keys = Object.keys(o);
        if (keys.length !== 2 || keys[0] !== 'type' || keys[1] !== 'value') fail(`decodeData: keys ${keys}`);
      }
    }
    rows.push({ date: v[0].value, u32: v[1].value, i16: v[2].value, en: v[3].value });
  }
  return { rows, figures: inputs.rowFigures(rows) };
}

// Once per run and comparator, outside the timing: every output byte for byte.
function verify(c, data) {
  const api = c.api;
  if (c.has.hdlc) {
    for (const s of data.streams) {
      const codec = new api.HdlcCodec();
      let k = 0;
      for (const chunk of s.chunks) {
        codec.appendBuffer(chunk);
        let frame;
        while ((frame = codec.decode()) !== null) {
          const pdu = frame.getPdu();
          if (k >= s.infos.length || !pdu.equals(s.infos[k])) fail(`decode ${s.name}: frame ${k} differs`);
          if (pdu.buffer === s.stream.buffer) fail(`decode ${s.name}: getPdu returned a view of the input`);
          k++;
        }
      }
      if (k !== s.infos.length) fail(`decode ${s.name}: ${k} frames, expected ${s.infos.length}`);
      const dst = api.HdlcAddress.createOneByteAddress(inputs.DST);
      const src = api.HdlcAddress.createOneByteAddress(inputs.SRC);
      const enc = new api.HdlcCodec();
      const out = s.infos.map((info, i) => enc.encode(api.HdlcCodec.information(dst, src, info, i & 7, (i >> 3) & 7)));
      if (!Buffer.concat(out).equals(s.stream)) fail(`encode ${s.name}: bytes differ from the generated stream`);
    }
  }
  if (c.has.axdr) {
    const p = data.profile;
    const tree = new api.CosemCodec().decodeData(p.decodeInput);
    const { rows, figures } = treeFigures(tree, true);
    sameFigures('decodeData', figures, p.figures);
    rows.forEach((r, i) => {
      const w = p.rows[i];
      if (!r.date.equals(w.date) || r.u32 !== w.u32 || r.i16 !== w.i16 || r.en !== w.en) fail(`decodeData: row ${i} differs`);
    });
    const out = p.blocks.map((b) => api.CosemCodec.encodeData(api.DlmsData.createNapiDataFromObject(b)));
    if (!Buffer.concat(out).equals(p.encodeExpected)) fail('encodeData: bytes differ from the generated encoding');
  }
}

// ---------------------------------------------------------------- cases

function makeCases(data) {
  const cases = [];
  const [s128, s16, s128f] = data.streams;
  const p = data.profile;
  const decodeCase = (name, s, yielding) => ({
    name, group: 'hdlc', goal: yielding || s === s128f ? null : 'decode',
    items: s.expect.frames, bytes: s.stream.length, unit: 'frame',
    run: (c) => (yielding ? c.work.decodeStreamYielding : c.work.decodeStream)(c.api, s.chunks),
    check: (res) => sameFigures(name, res, { frames: s.expect.frames, infoBytes: s.expect.infoBytes, xorFirst: s.expect.xorFirst }),
  });
  const encodeCase = (name, s) => {
    let xorFirst = 0;
    for (const info of s.infos) xorFirst ^= info[0];
    return {
      name, group: 'hdlc', goal: 'encode',
      items: s.expect.frames, bytes: s.stream.length, unit: 'frame',
      setup: (c) => ({
        dst: c.api.HdlcAddress.createOneByteAddress(inputs.DST),
        src: c.api.HdlcAddress.createOneByteAddress(inputs.SRC),
      }),
      run: (c, st) => c.work.encodeFrames(c.api, s.infos, st.dst, st.src),
      check: (res) => sameFigures(name, res, { frames: s.expect.frames, bytes: s.stream.length, xorFirst }),
    };
  };
  cases.push(decodeCase('hdlc-decode-128', s128, false));
  cases.push(decodeCase('hdlc-decode-16', s16, false));
  cases.push(decodeCase('hdlc-decode-128-7e', s128f, false));
  cases.push(decodeCase('hdlc-decode-128-yield', s128, true));
  cases.push(encodeCase('hdlc-encode-128', s128));
  cases.push(encodeCase('hdlc-encode-16', s16));
  let lastByteXor = 0;
  for (const b of p.blocks) lastByteXor ^= b.value[b.value.length - 1].value[3].value;
  cases.push({
    name: 'axdr-decode-profile', group: 'axdr', goal: 'decode',
    items: p.rows.length, values: p.decodeValues, bytes: p.decodeInput.length, unit: 'row',
    setup: (c) => ({ codec: new c.api.CosemCodec() }),
    run: (c, st) => c.work.decodeData(c.api, st.codec, p.decodeInput),
    check: (tree) => sameFigures('decodeData', treeFigures(tree, false).figures, p.figures),
  });
  cases.push({
    name: 'axdr-encode-profile', group: 'axdr', goal: 'encode',
    items: p.rows.length, values: p.encodeValues, bytes: p.encodeExpected.length, unit: 'row',
    run: (c) => c.work.encodeData(c.api, p.blocks),
    check: (res) => sameFigures('encodeData', res, { blocks: p.blocks.length, bytes: p.encodeExpected.length, xorLast: lastByteXor }),
  });
  return cases;
}

// Two setImmediate ticks (Node runs deferred finalizers there), then gc(), three
// times over, each followed by a 5 ms timer so that the tasks V8 posts to the
// event loop (freeing the backing stores of external Buffers) run as well; two
// ticks more at the end. Without the repetition and the timers, the finalizers
// of one comparator's objects ran inside the next comparator's timing in the
// case that yields (measured: F after M looked 15 % slower than F first).
async function settle() {
  for (let i = 0; i < 3; i++) {
    await immediate();
    await immediate();
    global.gc();
    await delay(5);
  }
  await immediate();
  await immediate();
}

// The comparators in the order of round `round` (0 for the first warm-up
// round): the --order list rotated left by `round` places. A comparator's time
// depends on what ran just before it (the garbage and the heap that J's
// objects leave behind, say: a case run straight after J was measured about
// 20% slower in the yielding decode), so no comparator keeps one position.
function roundOrder(comparators, round) {
  const shift = round % comparators.length;
  return [...comparators.slice(shift), ...comparators.slice(0, shift)];
}

async function timeOnce(kase, c, state) {
  await settle();
  const t0 = process.hrtime.bigint();
  const res = await kase.run(c, state);
  const t1 = process.hrtime.bigint();
  kase.check(res);
  return Number(t1 - t0);
}

// ---------------------------------------------------------------- statistics and report

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

const fmt = (x, d = 2) => (x === null || x === undefined || Number.isNaN(x) ? '-' : x.toFixed(d));
const si = (x) => (x >= 1e6 ? `${(x / 1e6).toFixed(2)} M` : x >= 1e3 ? `${(x / 1e3).toFixed(1)} k` : x.toFixed(0));

function caseRecord(kase, cname, times) {
  const med = median(times);
  const secs = med / 1e9;
  const rec = {
    kind: 'case', workload: kase.name, comparator: cname, rounds: times.length,
    median_ms: med / 1e6, min_ms: Math.min(...times) / 1e6, max_ms: Math.max(...times) / 1e6,
    mb_per_s: kase.bytes / secs / 1e6,
  };
  if (kase.unit === 'frame') {
    rec.frames_per_s = kase.items / secs;
    rec.ns_per_frame = med / kase.items;
  } else {
    rec.rows_per_s = kase.items / secs;
    rec.values_per_s = kase.values / secs;
  }
  return rec;
}

function ratioRecord(kase, times, opts) {
  const rec = { kind: 'ratio', workload: kase.name, goal_m_over_f: kase.goal ? GOALS[kase.goal] : null };
  for (const other of ['F', 'J']) {
    const key = `m_over_${other.toLowerCase()}`;
    if (!times.M || !times[other]) {
      rec[key] = null;
      rec[`${key}_round_median`] = null;
      continue;
    }
    rec[key] = median(times.M) / median(times[other]);
    rec[`${key}_round_median`] = median(times.M.map((t, i) => t / times[other][i]));
  }
  if (rec.goal_m_over_f !== null && rec.m_over_f !== null) {
    rec.within_goal = rec.m_over_f <= rec.goal_m_over_f;
    rec.gate_limit = rec.goal_m_over_f * opts.gateFactor;
  }
  return rec;
}

function printTables(records, ratios) {
  const rows = [['workload', 'comp', 'median ms', 'min ms', 'max ms', 'items/s', 'MB/s', 'ns/frame | values/s']];
  for (const r of records) {
    rows.push([
      r.workload, r.comparator, fmt(r.median_ms), fmt(r.min_ms), fmt(r.max_ms),
      r.frames_per_s !== undefined ? `${si(r.frames_per_s)} fr` : `${si(r.rows_per_s)} rows`,
      fmt(r.mb_per_s, 1),
      r.ns_per_frame !== undefined ? fmt(r.ns_per_frame, 0) : `${si(r.values_per_s)}`,
    ]);
  }
  printAligned(rows);
  console.log('');
  const rr = [['workload', 'M/F', 'M/F per-round', 'goal', 'M/J', 'M/J per-round']];
  for (const r of ratios) {
    const goal = r.goal_m_over_f === null ? '-' : `<= ${r.goal_m_over_f}${r.within_goal === undefined ? '' : r.within_goal ? ' ok' : ' MISSED'}`;
    rr.push([r.workload, fmt(r.m_over_f), fmt(r.m_over_f_round_median), goal, fmt(r.m_over_j), fmt(r.m_over_j_round_median)]);
  }
  printAligned(rr);
}

function printAligned(rows) {
  const widths = rows[0].map((_, i) => Math.max(...rows.map((r) => String(r[i]).length)));
  for (const [k, r] of rows.entries()) {
    console.log(r.map((v, i) => (i < 2 ? String(v).padEnd(widths[i]) : String(v).padStart(widths[i]))).join('  '));
    if (k === 0) console.log(widths.map((w) => '-'.repeat(w)).join('  '));
  }
}

// ---------------------------------------------------------------- main

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  if (typeof global.gc !== 'function') throw new Error('run with node --expose-gc (bash bench/run.sh does)');
  const { list: loaded, missing } = loadComparators();
  const comparators = [...opts.order].map((n) => loaded.find((c) => c.name === n)).filter(Boolean);
  const floor = comparators.find((c) => c.name === 'F').api;
  const floorModes = { buffers: floor.setBufferMode(opts.floorBuffers), keys: floor.setKeyMode(opts.floorKeys) };

  const streams = [inputs.hdlcStream(128, false), inputs.hdlcStream(16, false), inputs.hdlcStream(128, true)];
  for (const s of streams) s.chunks = chunksOf(s.stream);
  const data = { streams, profile: inputs.profile() };

  const env = {
    kind: 'env', node: process.version, v8: process.versions.v8, napi: process.versions.napi,
    cores: os.cpus().length, cpu: os.cpus()[0] ? os.cpus()[0].model : 'unknown', platform: `${os.platform()} ${os.arch()}`,
    warmup: opts.warmup, rounds: opts.rounds, chunk: CHUNK, floor_modes: floorModes,
    comparators: Object.fromEntries(comparators.map((c) => [c.name, c.origin])),
    inputs: {
      ...Object.fromEntries(streams.map((s) => [`hdlc ${s.name} (${s.stream.length} bytes, ${s.expect.frames} frames)`, s.sha256])),
      [`axdr profile (${data.profile.decodeInput.length} bytes, ${data.profile.rows.length} rows)`]: data.profile.decodeSha256,
      [`axdr 40 x 250 encoding (${data.profile.encodeExpected.length} bytes)`]: data.profile.encodeSha256,
    },
  };
  console.log(`node ${env.node} (V8 ${env.v8}, Node-API ${env.napi}), ${env.cores} cores: ${env.cpu}`);
  for (const [k, v] of Object.entries(env.inputs)) console.log(`  sha256 ${v}  ${k}`);
  console.log(`  0x7E bytes inside the information of the 128-byte-with-0x7E stream: ${streams[2].flagsInInfo}`);
  for (const c of comparators) console.log(`  ${c.name}: ${c.origin}`);
  const bufferWords = { copy: 'copied buffers (napi_create_buffer_copy)', external: 'external buffers with a finalizer' };
  const keyWords = { cached: 'keys made once per call', named: 'named properties' };
  console.log(`  F makes result Buffers as ${bufferWords[floorModes.buffers]} (--floor-buffers=${floorModes.buffers}), ` +
    `sets and reads {type, value} by ${keyWords[floorModes.keys]} (--floor-keys=${floorModes.keys})`);
  for (const m of missing) console.log(`  ${m}`);
  console.log(`  order: ${comparators.map((c) => c.name).join('')} in the first round, rotated by one place each round` +
    (opts.rounds % comparators.length ? ` (${opts.rounds} measured rounds: the positions are not quite balanced)` : ''));
  if (opts.rounds < 9) console.log(`  ${opts.rounds} measured rounds: a smoke run, not a measurement (use 9 or more)`);

  // Verification, once per run, outside the timing.
  let mBroken = false;
  for (const c of comparators) {
    try {
      verify(c, data);
      console.log(`  ${c.name}: outputs verified byte for byte against the generated inputs`);
    } catch (e) {
      if (c.name !== 'M') throw e;
      mBroken = true;
      console.log(`  M: WRONG RESULT, left out of the timing: ${e.message}`);
      c.has = { hdlc: false, axdr: false };
    }
  }

  const cases = makeCases(data).filter((k) => !opts.only || opts.only.test(k.name));
  const times = new Map(cases.map((k) => [k.name, {}]));
  const states = new Map();
  const total = opts.warmup + opts.rounds;
  for (let round = 0; round < total; round++) {
    const order = roundOrder(comparators, round);
    for (const kase of cases) {
      for (const c of order) {
        if (!c.has[kase.group]) continue;
        const key = `${kase.name}/${c.name}`;
        if (!states.has(key)) states.set(key, kase.setup ? kase.setup(c) : null);
        const ns = await timeOnce(kase, c, states.get(key));
        if (round >= opts.warmup) (times.get(kase.name)[c.name] ||= []).push(ns);
      }
    }
    process.stderr.write(`round ${round + 1}/${total}${round < opts.warmup ? ' (warm-up)' : ''} done\n`);
  }

  console.log('');
  console.log(JSON.stringify(env));
  const records = [];
  const ratios = [];
  for (const kase of cases) {
    const t = times.get(kase.name);
    for (const c of comparators) {
      if (!t[c.name]) continue;
      const rec = caseRecord(kase, c.name, t[c.name]);
      records.push(rec);
      console.log(JSON.stringify(rec));
    }
    const rr = ratioRecord(kase, t, opts);
    ratios.push(rr);
    console.log(JSON.stringify(rr));
  }
  console.log('');
  printTables(records, ratios);

  if (opts.gate) {
    const problems = [];
    if (mBroken) problems.push('M gave wrong results');
    for (const r of ratios) {
      if (r.goal_m_over_f === null) continue;
      if (r.m_over_f === null) problems.push(`${r.workload}: M not measured`);
      else if (r.m_over_f > r.gate_limit && r.m_over_f_round_median > r.gate_limit) {
        problems.push(`${r.workload}: M/F ${fmt(r.m_over_f)} (per round ${fmt(r.m_over_f_round_median)}) above the gate limit ${fmt(r.gate_limit)}`);
      }
    }
    if (problems.length) {
      console.log(`\ngate: FAILED\n  ${problems.join('\n  ')}`);
      process.exitCode = 1;
    } else {
      console.log(`\ngate: passed (limits: goal x ${opts.gateFactor})`);
    }
  }
}

main().catch((e) => {
  console.error(e.benchCheck ? `check failed: ${e.message}` : e.stack);
  process.exitCode = 1;
});
