'use strict';
// Memory soak: `bash bench/run.sh --soak [options]`, or
//   node --expose-gc bench/soak.js [options]
//
// Decodes 1,000,000 HDLC frames (the 100,000-frame 128-byte stream ten times)
// in 4 KiB chunks, encodes 1,000,000 frames, decodes the 10,000-row A-XDR
// profile repeatedly and encodes its 40 x 250 blocks repeatedly, yielding to the
// event loop between chunks as a socket handler would, and prints the RSS
// before and after (each after gc()), with the peak seen on the way. Then the
// same frame decode as one synchronous loop without yielding: Node runs the
// finalizers of wrapped objects and external Buffers from the event loop, so
// such a loop keeps every frame's native value alive until it returns, and its
// RSS grows with the number of frames it decodes. The loop runs twice: the
// second reuses what the finalizers gave back to the allocator.
//
// Options:
//   --quick               100,000 frames, 5 profile decodes, 2 encode passes: a CI smoke run
//   --with=M|F|J          the comparator to soak (default M, or F when M is not built)
//   --frames=N            frames to decode and to encode (default 1,000,000)
//   --profile-decodes=N   decodeData calls on the 10,000-row profile (default 100)
//   --encode-passes=N     passes over the 40 x 250 blocks (default 25)
//   --sync-frames=N       frames of the synchronous loop (default = --frames)
//   --max-growth-mb=N     exit 1 if the RSS after the yielding phases exceeds the
//                         RSS before them by more than N MB (default: report only)

const { setImmediate: immediate, setTimeout: delay } = require('node:timers/promises');
const inputs = require('./inputs');
const load = require('./load');

const CHUNK = 4096;
const MB = 1024 * 1024;

function parseArgs(argv) {
  const o = { frames: 1000000, profileDecodes: 100, encodePasses: 25, syncFrames: null, with: null, maxGrowthMb: null };
  for (const arg of argv) {
    const [k, v] = arg.split('=');
    switch (k) {
      case '--quick': o.frames = 100000; o.profileDecodes = 5; o.encodePasses = 2; break;
      case '--with': o.with = v; break;
      case '--frames': o.frames = Number(v); break;
      case '--profile-decodes': o.profileDecodes = Number(v); break;
      case '--encode-passes': o.encodePasses = Number(v); break;
      case '--sync-frames': o.syncFrames = Number(v); break;
      case '--max-growth-mb': o.maxGrowthMb = Number(v); break;
      default: throw new Error(`unknown option ${arg}`);
    }
  }
  if (o.syncFrames === null) o.syncFrames = o.frames;
  for (const n of [o.frames, o.profileDecodes, o.encodePasses, o.syncFrames]) {
    if (!(n >= 0) || !Number.isInteger(n)) throw new Error('counts must be whole numbers');
  }
  if (o.frames % inputs.FRAME_COUNT !== 0 || o.syncFrames % inputs.FRAME_COUNT !== 0) {
    throw new Error(`frame counts must be multiples of ${inputs.FRAME_COUNT}`);
  }
  return o;
}

function pick(name) {
  if (name === 'F') return load.loadFloor();
  if (name === 'J') return load.loadJs();
  const m = load.loadModule();
  if (name === 'M' || (name === null && m.api && load.groupsOf(m.api).has.hdlc && load.groupsOf(m.api).has.axdr)) {
    if (!m.api) throw new Error(`M is not built: ${m.error}`);
    return m;
  }
  console.log(`M is not built${m.api ? ' completely' : ''}: soaking the floor F instead`);
  return load.loadFloor();
}

// Lets the event loop run the finalizers that Node defers (wrapped objects,
// external Buffers) around two full collections.
async function settle() {
  for (let i = 0; i < 3; i++) {
    await immediate();
    await immediate();
    global.gc();
    await delay(5);
  }
}

const rss = () => process.memoryUsage.rss();
const mb = (b) => (b / MB).toFixed(1);

let peak = 0;
function sample() {
  const r = rss();
  if (r > peak) peak = r;
}

// RSS after gc at the quarters of the running phase, to show whether it levels off.
let checkpoints = null;
async function mark(done, total) {
  if (checkpoints === null) return;
  const quarter = Math.ceil((total * (checkpoints.length + 1)) / 4);
  if (done < quarter || checkpoints.length >= 4) return;
  await settle();
  checkpoints.push(Number(mb(rss())));
}

function check(what, got, want) {
  if (got !== want) throw new Error(`${what}: ${got}, expected ${want}`);
}

async function decodeYielding(api, chunks, passes, expect) {
  const codec = new api.HdlcCodec();
  let frames = 0;
  let infoBytes = 0;
  for (let p = 0; p < passes; p++) {
    for (let c = 0; c < chunks.length; c++) {
      codec.appendBuffer(chunks[c]);
      let frame;
      while ((frame = codec.decode()) !== null) {
        infoBytes += frame.getPdu().length;
        frames++;
      }
      if ((c & 255) === 0) sample();
      await immediate();
    }
    await mark(p + 1, passes);
  }
  check('frames decoded', frames, expect.frames * passes);
  check('information bytes', infoBytes, expect.infoBytes * passes);
}

async function encodeYielding(api, infos, passes, frameBytes) {
  const codec = new api.HdlcCodec();
  const dst = api.HdlcAddress.createOneByteAddress(inputs.DST);
  const src = api.HdlcAddress.createOneByteAddress(inputs.SRC);
  const perChunk = Math.max(1, Math.floor(CHUNK / frameBytes));
  let bytes = 0;
  let k = 0;
  for (let p = 0; p < passes; p++) {
    for (let i = 0; i < infos.length; i++) {
      bytes += codec.encode(api.HdlcCodec.information(dst, src, infos[i], i & 7, (i >> 3) & 7)).length;
      if (++k % perChunk === 0) {
        if ((k & 8191) < perChunk) sample();
        await immediate();
      }
    }
    await mark(p + 1, passes);
  }
  check('encoded bytes', bytes, infos.length * passes * frameBytes);
}

async function profileDecodes(api, profile, count) {
  const codec = new api.CosemCodec();
  for (let i = 0; i < count; i++) {
    const tree = codec.decodeData(profile.decodeInput);
    check('profile rows', tree.value.length, profile.rows.length);
    sample();
    await immediate();
    await mark(i + 1, count);
  }
}

async function profileEncodes(api, profile, passes) {
  let bytes = 0;
  for (let p = 0; p < passes; p++) {
    for (const block of profile.blocks) {
      bytes += api.CosemCodec.encodeData(api.DlmsData.createNapiDataFromObject(block)).length;
      await immediate();
    }
    sample();
    await mark(p + 1, passes);
  }
  check('encoded profile bytes', bytes, profile.encodeExpected.length * passes);
}

function decodeSynchronously(api, chunks, passes, expect) {
  const codec = new api.HdlcCodec();
  let frames = 0;
  for (let p = 0; p < passes; p++) {
    for (let c = 0; c < chunks.length; c++) {
      codec.appendBuffer(chunks[c]);
      let frame;
      while ((frame = codec.decode()) !== null) {
        frame.getPdu();
        frames++;
      }
    }
  }
  check('frames decoded synchronously', frames, expect.frames * passes);
}

async function main() {
  const o = parseArgs(process.argv.slice(2));
  if (typeof global.gc !== 'function') throw new Error('run with node --expose-gc (bash bench/run.sh --soak does)');
  const c = pick(o.with);
  const { has } = load.groupsOf(c.api);
  if (!has.hdlc) throw new Error(`${c.name} has no HDLC classes`);
  const stream = inputs.hdlcStream(128, false);
  const chunks = [];
  for (let p = 0; p < stream.stream.length; p += CHUNK) chunks.push(stream.stream.subarray(p, p + CHUNK));
  const profile = inputs.profile();
  const passes = o.frames / inputs.FRAME_COUNT;
  console.log(`soak of ${c.name} (${c.origin}), node ${process.version}, stream sha256 ${stream.sha256}`);

  // Warm-up: one pass of each phase, so that the heap and the allocator reach
  // their working size before the baseline; growth past it is what accumulates.
  await settle();
  const start = rss();
  await decodeYielding(c.api, chunks, 1, stream.expect);
  await encodeYielding(c.api, stream.infos, 1, stream.frameBytes);
  if (has.axdr) {
    await profileDecodes(c.api, profile, Math.min(2, o.profileDecodes));
    await profileEncodes(c.api, profile, 1);
  }
  await settle();
  const before = rss();
  peak = before;
  const t0 = Date.now();
  const phases = [];
  const phase = async (name, fn) => {
    const begun = Date.now();
    checkpoints = [];
    await fn();
    const quarters = checkpoints;
    checkpoints = null;
    await settle();
    const after = rss();
    const mem = process.memoryUsage();
    phases.push({ name, ms: Date.now() - begun, rss_quarters_mb: quarters, rss_after_mb: Number(mb(after)), heap_used_mb: Number(mb(mem.heapUsed)), external_mb: Number(mb(mem.external)) });
    console.log(`  ${name}: ${((Date.now() - begun) / 1000).toFixed(1)} s, RSS after gc at each quarter ${quarters.join(', ')} MB, at the end ${mb(after)} MB ` +
      `(V8 heap used ${mb(mem.heapUsed)} MB, external ${mb(mem.external)} MB), peak so far ${mb(peak)} MB`);
  };
  console.log(`  RSS at start ${mb(start)} MB; after a warm-up pass of each phase (the baseline, after gc): ${mb(before)} MB`);
  await phase(`decode ${o.frames} frames, yielding after each 4 KiB chunk`, () => decodeYielding(c.api, chunks, passes, stream.expect));
  await phase(`encode ${o.frames} frames, yielding after each 4 KiB of frames`, () => encodeYielding(c.api, stream.infos, passes, stream.frameBytes));
  if (has.axdr) {
    await phase(`decodeData of the ${profile.rows.length}-row profile x ${o.profileDecodes}, yielding after each`, () => profileDecodes(c.api, profile, o.profileDecodes));
    await phase(`createNapiDataFromObject + encodeData of 40 x 250 rows x ${o.encodePasses}, yielding after each block`, () => profileEncodes(c.api, profile, o.encodePasses));
  } else {
    console.log(`  ${c.name} has no A-XDR classes: the profile phases are skipped`);
  }
  const after = rss();
  const growth = after - before;
  console.log(`  RSS after (after gc): ${mb(after)} MB; growth ${mb(growth)} MB; peak ${mb(peak)} MB; ${((Date.now() - t0) / 1000).toFixed(1)} s`);

  // One synchronous loop: nothing is finalized until it returns.
  await settle();
  const syncBefore = rss();
  decodeSynchronously(c.api, chunks, o.syncFrames / inputs.FRAME_COUNT, stream.expect);
  global.gc();
  const syncEnd = rss();
  await settle();
  const syncSettled = rss();
  const syncMem = process.memoryUsage();
  console.log(`  synchronous loop of ${o.syncFrames} frames without yielding: RSS ${mb(syncBefore)} MB before, ` +
    `${mb(syncEnd)} MB at its end (gc run, no yield: +${mb(syncEnd - syncBefore)} MB), ` +
    `${mb(syncSettled)} MB once the event loop has run the finalizers ` +
    `(V8 heap used ${mb(syncMem.heapUsed)} MB, external ${mb(syncMem.external)} MB: the freed native memory stays with the allocator)`);
  // The same loop again: it reuses the memory the finalizers gave back to the
  // allocator, so a loop of this size costs its growth once, not each time.
  decodeSynchronously(c.api, chunks, o.syncFrames / inputs.FRAME_COUNT, stream.expect);
  global.gc();
  const syncAgainEnd = rss();
  await settle();
  const syncAgainSettled = rss();
  console.log(`  the same synchronous loop again: ${mb(syncAgainEnd)} MB at its end, ${mb(syncAgainSettled)} MB after the finalizers`);

  console.log(JSON.stringify({
    kind: 'soak', comparator: c.name, origin: c.origin, node: process.version,
    frames: o.frames, profile_decodes: has.axdr ? o.profileDecodes : 0, encode_passes: has.axdr ? o.encodePasses : 0,
    rss_start_mb: Number(mb(start)), rss_before_mb: Number(mb(before)), rss_after_mb: Number(mb(after)), growth_mb: Number(mb(growth)), peak_mb: Number(mb(peak)),
    phases,
    sync_frames: o.syncFrames, sync_rss_before_mb: Number(mb(syncBefore)), sync_rss_end_mb: Number(mb(syncEnd)),
    sync_growth_mb: Number(mb(syncEnd - syncBefore)), sync_rss_settled_mb: Number(mb(syncSettled)),
    sync_again_rss_end_mb: Number(mb(syncAgainEnd)), sync_again_rss_settled_mb: Number(mb(syncAgainSettled)),
  }));
  if (o.maxGrowthMb !== null && growth > o.maxGrowthMb * MB) {
    console.log(`RSS growth ${mb(growth)} MB is above the limit of ${o.maxGrowthMb} MB`);
    process.exitCode = 1;
  }
}

main().catch((e) => {
  console.error(e.stack);
  process.exitCode = 1;
});
