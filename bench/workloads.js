'use strict';
// The timed workloads, written once against the module's public API and run
// unchanged for M, F and J. bench.js compiles this file once per comparator,
// so that each gets call sites of its own: V8's type feedback of one
// comparator's classes never makes another's calls polymorphic.
//
// Every workload returns figures that depend on all the work done (counts,
// length sums, XORs of bytes), which the caller checks against the generated
// expectations after the clock has stopped.

const { setImmediate: immediate } = require('node:timers/promises');

// Workload 1: appendBuffer in chunks, decode() until null, getPdu() on each frame.
function decodeStream(api, chunks) {
  const codec = new api.HdlcCodec();
  let frames = 0;
  let infoBytes = 0;
  let xorFirst = 0;
  for (let c = 0; c < chunks.length; c++) {
    codec.appendBuffer(chunks[c]);
    let frame;
    while ((frame = codec.decode()) !== null) {
      const pdu = frame.getPdu();
      frames++;
      infoBytes += pdu.length;
      xorFirst ^= pdu[0];
    }
  }
  return { frames, infoBytes, xorFirst };
}

// The same, yielding to the event loop after each chunk as a socket handler does.
async function decodeStreamYielding(api, chunks) {
  const codec = new api.HdlcCodec();
  let frames = 0;
  let infoBytes = 0;
  let xorFirst = 0;
  for (let c = 0; c < chunks.length; c++) {
    codec.appendBuffer(chunks[c]);
    let frame;
    while ((frame = codec.decode()) !== null) {
      const pdu = frame.getPdu();
      frames++;
      infoBytes += pdu.length;
      xorFirst ^= pdu[0];
    }
    await immediate();
  }
  return { frames, infoBytes, xorFirst };
}

// Workload 2: HdlcCodec.information(dst, src, info, s, r), then encode(frame).
// Byte 8 of each frame is the first information byte (one-byte addresses).
function encodeFrames(api, infos, dst, src) {
  const HdlcCodec = api.HdlcCodec;
  const codec = new HdlcCodec();
  let frames = 0;
  let bytes = 0;
  let xorFirst = 0;
  for (let i = 0; i < infos.length; i++) {
    const frame = HdlcCodec.information(dst, src, infos[i], i & 7, (i >> 3) & 7);
    const out = codec.encode(frame);
    frames++;
    bytes += out.length;
    xorFirst ^= out[8];
  }
  return { frames, bytes, xorFirst };
}

// Workload 3: CosemCodec.decodeData of the profile; the tree is walked by the
// caller after the clock has stopped.
function decodeData(api, codec, buf) {
  return codec.decodeData(buf);
}

// Workload 4: DlmsData.createNapiDataFromObject + CosemCodec.encodeData of each
// block of rows.
function encodeData(api, blocks) {
  const { DlmsData, CosemCodec } = api;
  let bytes = 0;
  let xorLast = 0;
  for (let i = 0; i < blocks.length; i++) {
    const out = CosemCodec.encodeData(DlmsData.createNapiDataFromObject(blocks[i]));
    bytes += out.length;
    xorLast ^= out[out.length - 1];
  }
  return { blocks: blocks.length, bytes, xorLast };
}

module.exports = { decodeStream, decodeStreamYielding, encodeFrames, decodeData, encodeData };
