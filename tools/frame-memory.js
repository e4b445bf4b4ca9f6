'use strict';
// Memory check of native-object ownership: decodes and drops a million HDLC
// frames (each one an HdlcFrame instance that owns its information bytes, plus
// the HdlcAddress it is asked for) and reports the growth of the resident set.
//
//   node tools/frame-memory.js            both runs below, each in a fresh process
//   node tools/frame-memory.js yielding   yields to the event loop every 5000 frames
//   node tools/frame-memory.js sync       one synchronous loop
//
// Node runs the finalizers of wrapped objects from the event loop, so only the
// yielding run shows whether every native value is released as it goes; the
// synchronous run is the comparison. IEC62056_CODEC_ADDON picks another build.
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const kFrames = 1_000_000;
const kWarmup = 100_000;
const kYieldEvery = 5_000;

const mib = (bytes) => (bytes / 2 ** 20).toFixed(1);
const pause = () => new Promise((resolve) => setImmediate(resolve));

async function run(mode) {
  const { HdlcCodec, HdlcAddress } = require(path.join(__dirname, '..'));
  const codec = new HdlcCodec();
  const information = Buffer.alloc(200, 0x5a);
  const frameBytes = codec.encode(HdlcCodec.information(HdlcAddress.createOneByteAddress(1),
    HdlcAddress.createOneByteAddress(16), information, 0, 0));
  let checksum = 0;
  const churn = async (count, yielding) => {
    for (let i = 1; i <= count; i += 1) {
      codec.appendBuffer(frameBytes);
      const frame = codec.decode();
      checksum += frame.getSrcAddress().rawValue();
      if (yielding && i % kYieldEvery === 0) await pause();
    }
  };
  const settle = async () => { for (let i = 0; i < 50; i += 1) await pause(); };

  await churn(kWarmup, true);
  await settle();
  const before = process.memoryUsage.rss();
  const started = process.hrtime.bigint();
  await churn(kFrames, mode === 'yielding');
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const atEnd = process.memoryUsage.rss();
  await settle();
  const settled = process.memoryUsage.rss();
  console.log(`${mode}: ${kFrames} frames in ${seconds.toFixed(2)} s; RSS ${mib(before)} MiB before, ` +
    `${mib(atEnd)} MiB at the end (+${mib(atEnd - before)}), ${mib(settled)} MiB after ` +
    `yielding (+${mib(settled - before)}) [checksum ${checksum}]`);
}

const mode = process.argv[2];
if (mode === 'yielding' || mode === 'sync') {
  run(mode);
} else {
  for (const each of ['yielding', 'sync']) {
    process.stdout.write(execFileSync(process.execPath, [__filename, each], { encoding: 'utf8' }));
  }
}
