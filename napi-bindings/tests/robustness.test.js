'use strict';
// Robustness of the public API under random, mutated and hostile input.
//
// A seeded xorshift32 generator drives every case, so a failure reproduces:
// the assertion messages name the seed and the input. Set IEC_ROBUSTNESS_SEED
// to try another seed, IEC_ROBUSTNESS_QUICK=1 for about a twentieth of the
// cases; under valgrind (its preload library in LD_PRELOAD) that is the default.
//
// What is checked everywhere: every call returns or throws an Error; a value
// that a getter of the test throws during a call reaches the caller unchanged;
// the process never dies and no loop runs away. Where the outcome is known
// (frames made by the module, A-XDR written by the test, data objects whose
// conversion rules are fixed) the result is compared with it as well.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCodec, hex, crc16, frameBytes } = require('./support');
const hdlcCaptures = require('./fixtures/hdlc_captures.json');
const cosemCaptures = require('./fixtures/cosem_captures.json');
const axdrCaptures = require('./fixtures/axdr_captures.json');

const api = loadCodec();
const {
  HdlcCodec, HdlcFrame, HdlcAddress, CosemCodec, CosemPduType, GetRequestParameters, VariableAccess,
  ParameterizedAccess, CosemAttributeDescriptor, DlmsData, NapiBitString, DlmsSettings,
} = api;

const QUICK = process.env.IEC_ROBUSTNESS_QUICK !== undefined
  ? process.env.IEC_ROBUSTNESS_QUICK !== '0'
  : /vgpreload/.test(process.env.LD_PRELOAD || '');
const SEED = (Number(process.env.IEC_ROBUSTNESS_SEED) || 0x2545f491) >>> 0;
// Case counts are written for the normal run; the quick run takes about 1/20.
const count = (n) => (QUICK ? Math.max(2, Math.ceil(n / 20)) : n);

// ------------------------------------------------------------ generator

class Rng {
  constructor(seed) {
    this.state = seed >>> 0 || 1;
  }

  next() {
    let x = this.state;
    x ^= x << 13;
    x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5;
    this.state = x >>> 0;
    return this.state;
  }

  below(n) {
    return n <= 1 ? 0 : this.next() % n;
  }

  chance(p) {
    return this.next() / 4294967296 < p;
  }

  pick(items) {
    return items[this.below(items.length)];
  }

  bytes(n) {
    const out = Buffer.alloc(n);
    for (let i = 0; i < n; i += 1) out[i] = this.next() & 0xff;
    return out;
  }

  // A number of any kind that the conversions meet: small, at a range edge,
  // fractional, huge, negative, not finite.
  number() {
    switch (this.below(6)) {
      case 0: return this.below(300) - 20;
      case 1: return this.pick(EDGE_NUMBERS);
      case 2: return (this.next() | 0) + this.pick([0, 0.25, 0.5, 0.75, -0.5]);
      case 3: return this.next();
      case 4: return this.pick(EDGE_NUMBERS) + this.pick([-1, 1, 0.5, -0.5]);
      default: return new Float64Array(new Uint32Array([this.next(), this.next()]).buffer)[0];
    }
  }
}

// Each test draws from its own stream, so adding cases to one test leaves the
// others' inputs as they were.
const rngFor = (name) => {
  let h = SEED;
  for (const c of name) h = Math.imul(h ^ c.charCodeAt(0), 0x01000193) >>> 0;
  return new Rng(h);
};

const EDGE_NUMBERS = [
  0, -0, 1, -1, 7, 8, 0x7f, 0x80, 0xff, 0x100, 0x3fff, 0x4000, 0x7fff, 0x8000, 0xffff, 0x10000,
  0x0fffffff, 0x10000000, 2 ** 31 - 1, 2 ** 31, -(2 ** 31), -(2 ** 31) - 1, 2 ** 32 - 1, 2 ** 32,
  2 ** 53, 2 ** 53 + 2, -(2 ** 53), 2 ** 63, 2 ** 64, 1e300, -1e300, Number.MAX_VALUE,
  Number.MIN_VALUE, Number.EPSILON, Infinity, -Infinity, NaN, 0.1, 1.9, -1.9, 255.99, 65535.5,
];

const hexOf = (bytes) => Buffer.from(bytes).toString('hex');
const where = (what, detail) => `${what} (seed ${SEED}${detail === undefined ? '' : `, ${detail}`})`;

// ------------------------------------------------------ outcome checks

// Values that the test's own getters, traps and callbacks throw while a call
// runs; the first one must reach the caller unchanged.
const userThrows = [];
function userThrow(value) {
  userThrows.push(value);
  throw value;
}

// A short text of any value, for messages; never throws.
const describe = (value) => {
  try {
    if (typeof value === 'symbol' || typeof value === 'bigint') return String(value);
    if (value instanceof Error) return `${value.name}: ${value.message}`;
    return JSON.stringify(value) ?? String(value);
  } catch {
    try {
      return Object.prototype.toString.call(value);
    } catch {
      return typeof value;
    }
  }
};

// Runs `fn` and gives { ok: true, value } or { ok: false, error }. A thrown
// value must be an Error, or exactly the first value that a getter of the test
// threw during the call; a call that returns although such a getter threw has
// swallowed the exception and fails as well.
function attempt(what, fn) {
  userThrows.length = 0;
  let value;
  try {
    value = fn();
  } catch (error) {
    if (userThrows.length > 0) {
      assert.ok(Object.is(error, userThrows[0]),
        `${what}: threw ${describe(error)} instead of the getter's own ${describe(userThrows[0])}`);
    } else {
      assert.ok(error instanceof Error, `${what}: threw a non-Error ${describe(error)}`);
      assert.equal(typeof error.message, 'string', what);
    }
    return { ok: false, error };
  }
  assert.equal(userThrows.length, 0,
    `${what}: returned although a getter threw ${describe(userThrows[0])} during the call`);
  return { ok: true, value };
}

function mustSucceed(what, fn) {
  const outcome = attempt(what, fn);
  assert.ok(outcome.ok, `${what}: threw ${outcome.ok ? '' : describe(outcome.error)}`);
  return outcome.value;
}

function mustThrow(what, fn, message) {
  const outcome = attempt(what, fn);
  assert.ok(!outcome.ok, `${what}: returned instead of throwing`);
  if (message !== undefined) {
    if (message instanceof RegExp) assert.match(outcome.error.message, message, what);
    else assert.equal(outcome.error.message, message, what);
  }
  return outcome.error;
}

// -------------------------------------------------------- byte mutation

const INTERESTING = [0x00, 0x01, 0x02, 0x7e, 0x7f, 0x80, 0x81, 0x82, 0x83, 0x84, 0xa0, 0xa8, 0xe6, 0xe7, 0xfe, 0xff];

// One to four random edits of `input`: bit flips, byte sets, inserts,
// deletes, truncation, duplication of a run, the tail of another input,
// 16-bit edge values.
function mutate(rng, input, others) {
  const b = Array.from(input);
  const rounds = 1 + rng.below(4);
  for (let r = 0; r < rounds; r += 1) {
    const at = rng.below(b.length + 1);
    switch (rng.below(10)) {
      case 0: if (at < b.length) b[at] ^= 1 << rng.below(8); break;
      case 1: if (at < b.length) b[at] = rng.below(256); break;
      case 2: if (at < b.length) b[at] = rng.pick(INTERESTING); break;
      case 3: b.splice(at, 0, ...rng.bytes(1 + rng.below(8))); break;
      case 4: b.splice(at, 1 + rng.below(8)); break;
      case 5: b.length = rng.below(b.length + 1); break;
      case 6: b.splice(at, 0, ...b.slice(at, at + 1 + rng.below(24))); break;
      case 7: {
        const other = rng.pick(others);
        b.splice(at, b.length - at, ...other.subarray(rng.below(other.length + 1)));
        break;
      }
      case 8: {
        const v = rng.pick([0x0000, 0x00ff, 0x0100, 0x7fff, 0x8000, 0xffff, 0x07ff, 0xa7ff]);
        if (at < b.length) b[at] = v >> 8;
        if (at + 1 < b.length) b[at + 1] = v & 0xff;
        break;
      }
      default: for (let i = at; i < Math.min(b.length, at + 1 + rng.below(6)); i += 1) b[i] = rng.below(256);
    }
  }
  return Buffer.from(b);
}

// ------------------------------------------------------- shared objects

const llcResponse = (bytes) => {
  const b = Buffer.from(bytes);
  if (b.length >= 3) b.set([0xe6, 0xe7, 0x00]);
  return b;
};

// Valid instances of every class, made through the public API, and the kind
// (JavaScript class whose native value they hold) of each.
function makeZoo() {
  const a1 = HdlcAddress.createOneByteAddress(1);
  const a16 = HdlcAddress.createOneByteAddress(16);
  const a145 = HdlcAddress.createTwoBytesAddress(145);
  const a4 = HdlcAddress.createFourBytesAddress(0x4000);
  const iframe = HdlcCodec.information(a145, a16, hex('E6 E6 00 C0 01 C1'), 3, 5);
  const snrm = HdlcCodec.snrm(a1, a16);
  const cosem = new CosemCodec();
  const aareCapture = cosemCaptures.find((c) => c.area === 'aare').input_hex;
  const aare = cosem.decode(hex(aareCapture));
  const aarqLow = cosem.aarqPdu(0, true, false, { tag: 1, password: '12345678' }, 0x1c03, true, 0, 1200);
  const blockCapture = cosemCaptures.find((c) => c.id === 'get-resp-block8-last').input_hex;
  const block = cosem.decode(hex(blockCapture));
  const desc = new CosemAttributeDescriptor(8, [0, 0, 1, 0, 0, 255], 2);
  const data = DlmsData.createNapiDataFromObject({ type: 17, value: 5 });
  const access = DlmsData.createAccessParameters(data, Buffer.alloc(12, 1), Buffer.alloc(12, 2));
  const va = new VariableAccess(0x1000, 0);
  const params = aare.getParams();
  const bits = Object.values(params).find((v) => v instanceof NapiBitString) ??
    Object.values(aarqLow.getParams()).find((v) => v instanceof NapiBitString);
  const entries = {
    HdlcCodec: [new HdlcCodec(), new (class extends HdlcCodec {})(), Reflect.construct(HdlcCodec, [], CosemCodec)],
    HdlcFrame: [iframe, snrm, HdlcCodec.receiverReady(a1, a16, 7), HdlcCodec.disconnect(a4, a145)],
    HdlcAddress: [a1, a16, a145, a4],
    CosemCodec: [cosem, Reflect.construct(CosemCodec, [], HdlcCodec)],
    CosemPduType: [aare, aarqLow, block, cosem.getRequestPdu(GetRequestParameters.newNextRequest(true, true, 1, 1))],
    GetRequestParameters: [GetRequestParameters.newNormalRequest(true, true, 1, desc)],
    VariableAccess: [va],
    ParameterizedAccess: [new ParameterizedAccess(va, 1, data)],
    CosemAttributeDescriptor: [desc],
    DlmsData: [data, access],
    NapiBitString: [bits],
    DlmsSettings: [new DlmsSettings(true, { tag: 0 }, 0), Reflect.construct(DlmsSettings, [false, { tag: 0 }, 9], Object)],
  };
  const all = [];
  for (const [kind, values] of Object.entries(entries)) {
    for (const value of values) {
      assert.ok(value !== undefined && value !== null, `zoo entry of ${kind}`);
      all.push({ kind, value });
    }
  }
  return {
    a1, a16, a145, a4, iframe, snrm, cosem, aare, aarqLow, block, desc, data, access, va, bits,
    aareBytes: hex(aareCapture), blockBytes: hex(blockCapture), entries, all,
  };
}

const zoo = makeZoo();

// ================================================================ HDLC

const CONTROL_BYTES = [0x10, 0x32, 0xfe, 0x11, 0x31, 0xf1, 0x15, 0x95, 0x93, 0x83, 0x53, 0x43, 0x73, 0x63,
  0x1f, 0x0f, 0x97, 0x87, 0x13, 0x03, 0x09, 0x0d, 0x99, 0xbf, 0xff, 0x00];
const INFO_CONTROL = (c) => (c & 1) === 0 || [0x63, 0x87, 0x03].includes(c & 0xef);

// Address field bytes: a valid 1-, 2- or 4-byte form, or now and then an
// invalid 3-byte field or one without a final byte.
function addressBytes(rng) {
  const groups = (n) => Array.from({ length: n }, (_, i) => ((rng.below(128) << 1) | (i === n - 1 ? 1 : 0)));
  switch (rng.below(10)) {
    case 0: return groups(3);
    case 1: return Array.from({ length: 4 }, () => rng.below(128) << 1);
    case 2: case 3: return groups(2);
    case 4: return groups(4);
    default: return groups(1);
  }
}

// A frame with a right HCS and FCS over whatever header it gets, and now and
// then a wrong length, HCS or FCS.
function generatedFrame(rng) {
  const control = rng.chance(0.8) ? rng.pick(CONTROL_BYTES) : rng.below(256);
  const head = [...addressBytes(rng), ...addressBytes(rng), control];
  const info = INFO_CONTROL(control) || rng.chance(0.1)
    ? rng.bytes(rng.chance(0.05) ? 1500 + rng.below(600) : rng.below(140)) : null;
  const frame = frameBytes(hexOf(head), info === null ? null : hexOf(info), { segmented: rng.chance(0.1) });
  if (rng.chance(0.1)) frame[frame.length - 2] ^= 1 + rng.below(255);
  if (rng.chance(0.05) && info !== null) frame[4 + head.length] ^= 1;
  if (rng.chance(0.08)) {
    const length = ((frame[1] & 7) << 8 | frame[2]) + rng.pick([-3, -2, -1, 1, 2, 100, -100]);
    frame[1] = (frame[1] & 0xf8) | ((length >> 8) & 7);
    frame[2] = length & 0xff;
  }
  return frame;
}

// Every frame that the module makes from random fields: the factories, or a
// decoded frame of the kinds the factories do not make.
function factoryFrame(rng) {
  const address = () => {
    switch (rng.below(4)) {
      case 0: return HdlcAddress.createOneByteAddress(rng.below(0x80));
      case 1: return HdlcAddress.createTwoBytesAddress(rng.below(0x4000));
      case 2: return HdlcAddress.createFourBytesAddress(rng.below(0x10000000));
      default: return HdlcAddress.createAutoSizeAddress(rng.below(0x10000000) >>> rng.below(28));
    }
  };
  const dst = address();
  const src = address();
  switch (rng.below(6)) {
    case 0: return HdlcCodec.snrm(dst, src);
    case 1: return HdlcCodec.disconnect(dst, src);
    case 2: return HdlcCodec.receiverReady(dst, src, rng.below(8));
    case 3: return HdlcCodec.receiverNotReady(dst, src, rng.below(8));
    default: {
      const n = rng.chance(0.05) ? 2000 + rng.below(20) : rng.below(200);
      return HdlcCodec.information(dst, src, rng.bytes(n), rng.below(8), rng.below(8));
    }
  }
}

// Everything that JavaScript can read of a frame; each getter may refuse its
// kind with an Error.
function frameFields(what, frame) {
  assert.ok(frame instanceof HdlcFrame, `${what}: not an HdlcFrame`);
  const read = (name) => {
    const outcome = attempt(`${what}: ${name}`, () => frame[name]());
    return outcome.ok ? outcome.value : `refused: ${outcome.error.message}`;
  };
  const type = read('getFrameType');
  assert.ok(Number.isInteger(type) && type >= 0 && type <= 9, `${what}: frame type ${type}`);
  const fields = { type, segmented: read('isSegmented'), pdu: read('getPdu'), recv: read('getRecvSeq'), send: read('getSendSeq') };
  for (const name of ['getDstAddress', 'getSrcAddress']) {
    const address = read(name);
    assert.ok(address instanceof HdlcAddress, `${what}: ${name}`);
    fields[name] = address.rawValue();
    assert.ok(fields[name] >= 0 && fields[name] <= 0x0fffffff, `${what}: ${name} ${fields[name]}`);
  }
  assert.equal(typeof fields.segmented, 'boolean', what);
  if ([0, 6, 8, 9].includes(type)) assert.ok(Buffer.isBuffer(fields.pdu), `${what}: getPdu of kind ${type}`);
  if (type <= 2) assert.ok(fields.recv >= 0 && fields.recv <= 7, `${what}: recv ${fields.recv}`);
  if (type === 0) assert.ok(fields.send >= 0 && fields.send <= 7, `${what}: send ${fields.send}`);
  return fields;
}

const SNRM = hex('7E A0 07 03 21 93 0F 01 7E');

// Appends `stream` in random pieces and decodes after each piece until the
// codec has no frame; a bad frame is thrown and consumed, so the number of
// decode calls is bounded by the number of bytes.
function decodeInPieces(rng, codec, stream, what, onFrame) {
  let calls = 0;
  const bound = stream.length + 16;
  let at = 0;
  while (at < stream.length) {
    const n = 1 + rng.below(rng.chance(0.3) ? 8 : 600);
    const piece = stream.subarray(at, at + n);
    at += n;
    mustSucceed(`${what}: appendBuffer`, () => codec.appendBuffer(rng.chance(0.2) ? new Uint8Array(piece) : piece));
    for (;;) {
      calls += 1;
      assert.ok(calls <= bound, `${what}: decode did not come to rest after ${bound} calls`);
      const outcome = attempt(`${what}: decode`, () => codec.decode());
      if (outcome.ok && outcome.value === null) break;
      if (outcome.ok) onFrame(outcome.value);
    }
  }
}

test('HdlcCodec.decode: random, generated and mutated streams in random pieces', () => {
  const rng = rngFor('hdlc-decode');
  const seeds = [
    ...hdlcCaptures.filter((c) => c.bytes_hex).map((c) => hex(c.bytes_hex)),
    SNRM, hex('7E A0 0C 03 21 10 89 77 E6 E6 00 46 AD 7E'),
  ];
  for (let i = 0; i < 40; i += 1) seeds.push(mustSucceed('encode', () => new HdlcCodec().encode(factoryFrame(rng))));
  const codec = new HdlcCodec();
  const streams = count(2500);
  let frames = 0;
  for (let s = 0; s < streams; s += 1) {
    const parts = [];
    const items = 1 + rng.below(6);
    for (let k = 0; k < items; k += 1) {
      switch (rng.below(5)) {
        case 0: parts.push(generatedFrame(rng)); break;
        case 1: parts.push(rng.pick(seeds)); break;
        case 2: parts.push(rng.bytes(rng.below(40))); break;
        case 3: parts.push(Buffer.from([0x7e, rng.pick([0xa0, 0xa8, 0xa7, 0xaf, 0xb0])]), rng.bytes(rng.below(20))); break;
        default: parts.push(mutate(rng, rng.pick(seeds), seeds));
      }
    }
    const stream = Buffer.concat(parts);
    const what = where(`stream ${s}`, `bytes ${hexOf(stream).slice(0, 400)}`);
    decodeInPieces(rng, codec, stream, what, (frame) => {
      frames += 1;
      const fields = frameFields(what, frame);
      const encoded = attempt(`${what}: encode of a decoded frame`, () => codec.encode(frame));
      if (!encoded.ok) return;
      const bytes = encoded.value;
      assert.ok(Buffer.isBuffer(bytes) && bytes.length >= 9 && bytes.length <= 2049, what);
      // An encoded frame decodes to the same fields; a frame with an
      // information field is written back as the bytes it was read from.
      const again = new HdlcCodec();
      again.appendBuffer(bytes);
      const back = mustSucceed(`${what}: decode of ${hexOf(bytes)}`, () => again.decode());
      assert.deepEqual(frameFields(what, back), fields, `${what}: fields after encode and decode of ${hexOf(bytes)}`);
      if ([0, 6, 8, 9].includes(fields.type)) {
        assert.ok(stream.includes(bytes.subarray(0, bytes.length - 1)),
          `${what}: ${hexOf(bytes)} is not the bytes the frame was decoded from`);
      }
    });
    // Whatever the stream left behind, a cleared codec decodes a good frame.
    codec.clearBuffer();
    codec.appendBuffer(SNRM);
    assert.equal(mustSucceed(`${what}: SNRM after clearBuffer`, () => codec.decode()).getFrameType(), 3, what);
    codec.clearBuffer();
  }
  assert.ok(frames > streams / 4, `only ${frames} frames decoded from ${streams} streams`);
});

test('HdlcCodec.decode: frames made by the module come back whole from any split', () => {
  const rng = rngFor('hdlc-split');
  const codec = new HdlcCodec();
  for (let s = 0; s < count(400); s += 1) {
    const made = Array.from({ length: 1 + rng.below(8) }, () => factoryFrame(rng));
    const expected = made.map((frame) => frameFields('made', frame));
    const encoded = made.map((frame) => mustSucceed('encode', () => codec.encode(frame)));
    // Frames that share one flag, or carry both, or have garbage without a flag between them.
    const parts = [];
    let garbage = false;
    encoded.forEach((bytes, k) => {
      if (k > 0 && !garbage && rng.chance(0.4)) parts.push(bytes.subarray(1));
      else parts.push(bytes);
      // Garbage that no search takes for a flag or a format byte.
      garbage = rng.chance(0.2);
      if (garbage) parts.push(Buffer.from(rng.bytes(1 + rng.below(6)).map((b) => (b === 0x7e || b >> 4 === 0xa ? 0x55 : b))));
    });
    const stream = Buffer.concat(parts);
    const what = where(`split ${s}`, `bytes ${hexOf(stream).slice(0, 400)}`);
    const got = [];
    decodeInPieces(rng, codec, stream, what, (frame) => got.push(frameFields(what, frame)));
    assert.deepEqual(got, expected, what);
    codec.clearBuffer();
  }
});

// =============================================================== COSEM

// Request PDUs built through the API with random arguments; their bytes
// behind the response LLC header make good mutation seeds.
function randomRequest(rng, codec) {
  const descriptor = () => new CosemAttributeDescriptor(rng.below(0x10000),
    Array.from({ length: rng.pick([6, 6, 0, 1, 9]) }, () => rng.below(256)), rng.below(256) - 128);
  switch (rng.below(6)) {
    case 0: return codec.aarqPdu(rng.below(2), rng.chance(0.5), rng.chance(0.3),
      rng.chance(0.5) ? { tag: 1, password: rng.bytes(rng.below(12)).toString('latin1') } : { tag: 0 },
      rng.below(0x1000000), rng.chance(0.5), rng.below(256), rng.below(0x10000));
    case 1: return codec.getRequestPdu(GetRequestParameters.newNormalRequest(rng.chance(0.5), rng.chance(0.5),
      rng.below(256), descriptor()));
    case 2: return codec.getRequestPdu(GetRequestParameters.newNextRequest(rng.chance(0.5), rng.chance(0.5),
      rng.below(256), rng.next()));
    case 3: return codec.getRequestPdu(GetRequestParameters.newNormalRequestWithAccessSelector(rng.chance(0.5),
      rng.chance(0.5), rng.below(256), descriptor(), zoo.access));
    case 4: return codec.readReqPdu(Array.from({ length: rng.below(5) },
      () => new VariableAccess(rng.below(0x10000) - 0x8000, rng.below(0x10000))));
    default: return codec.readRequestPduFromParameterizedAccess(
      new ParameterizedAccess(new VariableAccess(rng.below(0x8000), 0), rng.below(256), zoo.data));
  }
}

// Everything that JavaScript can read of a PDU, each accessor allowed to
// refuse its kind with an Error; the raw data is decoded as A-XDR.
function readPdu(what, pdu, codec, rng) {
  assert.ok(pdu instanceof CosemPduType, `${what}: not a CosemPduType`);
  const last = attempt(`${what}: getLastBlock`, () => pdu.getLastBlock());
  assert.ok(last.ok && typeof last.value === 'boolean', `${what}: getLastBlock`);
  const blockNumber = attempt(`${what}: getBlockNumber`, () => pdu.getBlockNumber());
  if (blockNumber.ok) assert.ok(Number.isInteger(blockNumber.value) && blockNumber.value >= 0, what);
  const data = attempt(`${what}: getUnparsedData`, () => pdu.getUnparsedData());
  if (data.ok) {
    assert.ok(Buffer.isBuffer(data.value), what);
    const tree = attempt(`${what}: decodeData of the raw data`, () => codec.decodeData(data.value));
    if (tree.ok) checkDataObject(`${what}: raw data`, tree.value, false);
  }
  const params = attempt(`${what}: getParams`, () => pdu.getParams());
  if (params.ok) {
    for (const [key, value] of Object.entries(params.value)) {
      if (!(value instanceof NapiBitString)) continue;
      for (const index of [0, 1, 7, 8, rng.below(64), 2 ** 32 - 1, -1, NaN]) {
        const bit = attempt(`${what}: ${key}.getBit(${index})`, () => value.getBit(index));
        if (bit.ok) assert.equal(typeof bit.value, 'boolean', what);
      }
    }
  }
}

test('CosemCodec.decode: mutated responses and requests', () => {
  const rng = rngFor('cosem-decode');
  const codec = new CosemCodec();
  const seeds = cosemCaptures.filter((c) => c.input_hex).map((c) => hex(c.input_hex));
  for (const c of cosemCaptures) {
    if (c.expected && c.expected.bytes_hex) seeds.push(llcResponse(hex(c.expected.bytes_hex)));
  }
  for (let i = 0; i < 40; i += 1) seeds.push(llcResponse(codec.encode(randomRequest(rng, codec))));
  let decoded = 0;
  const cases = count(6000);
  for (let i = 0; i < cases; i += 1) {
    let input = rng.chance(0.05) ? rng.bytes(rng.below(64)) : mutate(rng, rng.pick(seeds), seeds);
    if (rng.chance(0.7)) input = llcResponse(input);
    const what = where(`APDU ${i}`, `bytes ${hexOf(input)}`);
    const outcome = attempt(what, () => codec.decode(input));
    if (outcome.ok) {
      decoded += 1;
      readPdu(what, outcome.value, codec, rng);
    }
    // Every decode starts from an empty receive buffer, whatever the last did.
    const aare = mustSucceed(`${what}: the AARE capture after it`, () => codec.decode(zoo.aareBytes));
    assert.ok(aare instanceof CosemPduType, what);
  }
  assert.ok(decoded > cases / 50, `only ${decoded} of ${cases} APDUs decoded`);
});

// ---------------------------------------------------------------- A-XDR

const DECODED_TYPES = new Set([0, 1, 2, 3, 4, 5, 6, 9, 10, 12, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 254]);
const intRange = { 5: [-(2 ** 31), 2 ** 31 - 1], 6: [0, 2 ** 32 - 1], 15: [-128, 127], 16: [-32768, 32767],
  17: [0, 255], 18: [0, 65535], 22: [0, 255] };
const fixedLength = { 25: 12, 26: 5, 27: 4 };

// The shape of a DlmsDataObject that decodeData returns: exactly `type` and
// `value`, in that order, the value of the kind and range of the type.
function checkDataObject(what, object, insideArray, depth = 0) {
  assert.ok(object !== null && typeof object === 'object' && !Array.isArray(object), `${what}: not an object`);
  assert.deepEqual(Object.keys(object), ['type', 'value'], `${what}: keys`);
  const { type, value } = object;
  assert.ok(DECODED_TYPES.has(type), `${what}: type ${type}`);
  const at = `${what}: type ${type} value ${describe(value)}`;
  if (type === 0) assert.equal(value, null, at);
  else if (type === 1 || type === 2) {
    assert.ok(Array.isArray(value), at);
    assert.ok(depth < 100, `${what}: nested ${depth} deep`);
    for (const element of value) checkDataObject(what, element, type === 1, depth + 1);
  } else if (type === 3) assert.equal(typeof value, 'boolean', at);
  else if (type === 4 || type === 9) assert.ok(Buffer.isBuffer(value), at);
  else if (type in fixedLength) assert.ok(Buffer.isBuffer(value) && value.length === fixedLength[type], at);
  else if (type === 10 || type === 12) assert.equal(typeof value, 'string', at);
  else if (type in intRange) {
    assert.ok(Number.isInteger(value) && value >= intRange[type][0] && value <= intRange[type][1], at);
  } else if (type === 20) assert.ok(Number.isInteger(value), at);
  else if (type === 21) assert.ok(Number.isInteger(value) && value >= 0 && value < 2 ** 63, at);
  else if (type === 23) assert.ok(typeof value === 'number' && Object.is(Math.fround(value), value), at);
  else if (type === 24) assert.equal(typeof value, 'number', at);
  else {
    assert.ok(insideArray, `${at}: Unknown outside an array`);
    assert.equal(value, 'Unable to cast data', at);
  }
}

// Text read under tag 0x0C comes back as String (10) or as StringUTF8 (12):
// the comparisons below take the two as one.
function sameText(object) {
  if (object === null || typeof object !== 'object' || !('type' in object)) return object;
  const type = object.type === 12 ? 10 : object.type;
  return { type, value: Array.isArray(object.value) ? object.value.map(sameText) : object.value };
}

// A random A-XDR value written by the test, with the object that decodeData
// must give for it. It uses every form the decoder reads: long and literal
// array counts, tag 0x13, bit counts that are not whole bytes, non-zero
// booleans, text under 0x0A and 0x0C, raw data in chunks. Lengths of text and
// octet strings and structure counts stay below 0x80, where a one-byte
// length and an A-XDR length are the same byte.
function axdrValue(rng, depth = 0) {
  const be = (n, v) => {
    const b = Buffer.alloc(n);
    if (n === 1) b.writeUInt8(v);
    else if (n === 2) b.writeUInt16BE(v);
    else b.writeUInt32BE(v);
    return [...b];
  };
  const length = (n) => {
    const forms = [];
    if (n < 0x81 || n === 0x83 || (n >= 0x85 && n <= 0xff)) forms.push([n]);
    if (n <= 0xff) forms.push([0x81, n]);
    if (n <= 0xffff) forms.push([0x82, ...be(2, n)]);
    forms.push([0x84, ...be(4, n)]);
    return rng.pick(forms);
  };
  const kind = depth >= 4 ? rng.below(8) : rng.below(18);
  switch (kind) {
    case 0: return { bytes: [0x00], expected: { type: 0, value: null } };
    case 1: { const b = rng.below(256); return { bytes: [0x03, b], expected: { type: 3, value: b !== 0 } }; }
    case 2: case 3: {
      const [tag, n, read] = rng.pick([
        [0x05, 4, (v) => v.readInt32BE()], [0x06, 4, (v) => v.readUInt32BE()], [0x0f, 1, (v) => v.readInt8()],
        [0x10, 2, (v) => v.readInt16BE()], [0x11, 1, (v) => v.readUInt8()], [0x12, 2, (v) => v.readUInt16BE()],
        [0x16, 1, (v) => v.readUInt8()], [0x17, 4, (v) => v.readFloatBE()], [0x18, 8, (v) => v.readDoubleBE()],
        [0x14, 8, (v) => Number(v.readBigInt64BE())], [0x15, 8, (v) => Number(v.readBigUInt64BE())],
      ]);
      const content = rng.bytes(n);
      if (tag === 0x15) content[0] &= 0x7f; // 2^63 and above are refused on output
      return { bytes: [tag, ...content], expected: { type: tag, value: read(content) } };
    }
    case 4: { const v = rng.bytes(rng.below(rng.chance(0.1) ? 128 : 20)); return { bytes: [0x09, v.length, ...v], expected: { type: 9, value: v } }; }
    case 5: {
      const text = Array.from({ length: rng.below(30) }, () => rng.pick(['a', 'Z', '0', ' ', 'é', '€', '😀', '\u0000'])).join('');
      const utf8 = Buffer.from(text, 'utf8');
      if (utf8.length > 127) return { bytes: [0x00], expected: { type: 0, value: null } };
      return { bytes: [rng.pick([0x0a, 0x0c]), utf8.length, ...utf8], expected: { type: 10, value: text } };
    }
    case 6: {
      const bits = rng.chance(0.1) ? rng.below(3000) : rng.below(70);
      const v = rng.bytes(Math.ceil(bits / 8));
      return { bytes: [0x04, ...length(bits), ...v], expected: { type: 4, value: v } };
    }
    case 7: {
      const tag = rng.pick([0x19, 0x1a, 0x1b]);
      const v = rng.bytes(fixedLength[tag - 0x19 + 25]);
      return { bytes: [tag, ...v], expected: { type: tag, value: v } };
    }
    case 8: case 9: {
      const inner = axdrValue(rng, depth + 1);
      // Raw data: the inner value split into chunks of a one-byte length.
      const chunks = [];
      let rest = inner.bytes;
      if (rest.length > 600) return inner;
      do {
        const n = Math.min(rest.length, 1 + rng.below(Math.min(255, rest.length || 1)));
        chunks.push(...(chunks.length ? [0x81] : []), n, ...rest.slice(0, n));
        rest = rest.slice(n);
      } while (rest.length > 0);
      return { bytes: [0x81, ...chunks], expected: inner.expected, endsRaw: true };
    }
    default: {
      const structure = rng.chance(0.4);
      const n = rng.chance(0.05) ? rng.below(300) : rng.below(5);
      if (structure && n > 127) return { bytes: [0x00], expected: { type: 0, value: null } };
      const elements = [];
      for (let k = 0; k < n; k += 1) {
        let e = axdrValue(rng, depth + (n > 20 ? 3 : 1));
        // Raw data takes a 0x81 that follows it as its next chunk.
        if (k > 0 && elements[k - 1].endsRaw && e.bytes[0] === 0x81) e = { bytes: [0x11, 7], expected: { type: 17, value: 7 } };
        elements.push(e);
      }
      const head = structure ? [0x02, n] : [rng.pick([0x01, 0x13]), ...length(n)];
      const bytes = head;
      for (const e of elements) for (const b of e.bytes) bytes.push(b);
      return {
        bytes,
        expected: { type: structure ? 2 : 1, value: elements.map((e) => e.expected) },
        endsRaw: n > 0 && elements[n - 1].endsRaw,
      };
    }
  }
}

test('CosemCodec.decodeData: A-XDR written by the test decodes to the known objects', () => {
  const rng = rngFor('axdr-known');
  const codec = new CosemCodec();
  for (let i = 0; i < count(3000); i += 1) {
    const { bytes, expected, endsRaw } = axdrValue(rng);
    const trailing = rng.bytes(rng.chance(0.3) ? rng.below(4) : 0);
    if (endsRaw && trailing[0] === 0x81) trailing[0] = 0; // would be read as another chunk
    const input = Buffer.concat([Buffer.from(bytes), trailing]);
    const what = where(`A-XDR ${i}`, `bytes ${hexOf(input).slice(0, 600)}`);
    const got = mustSucceed(what, () => codec.decodeData(input));
    checkDataObject(what, got, false);
    assert.deepEqual(sameText(got), expected, what);
  }
});

test('CosemCodec.decodeData: random and mutated A-XDR', () => {
  const rng = rngFor('axdr-mutated');
  const codec = new CosemCodec();
  const seeds = axdrCaptures.map((c) => hex(c.input_hex));
  for (let i = 0; i < 60; i += 1) seeds.push(Buffer.from(axdrValue(rng).bytes));
  const cases = count(8000);
  let decoded = 0;
  for (let i = 0; i < cases; i += 1) {
    const input = rng.chance(0.05) ? rng.bytes(rng.below(64)) : mutate(rng, rng.pick(seeds), seeds);
    const what = where(`A-XDR ${i}`, `bytes ${hexOf(input).slice(0, 600)}`);
    const outcome = attempt(what, () => codec.decodeData(input));
    if (outcome.ok) {
      decoded += 1;
      checkDataObject(what, outcome.value, false);
    }
  }
  assert.ok(decoded > cases / 10, `only ${decoded} of ${cases} values decoded`);
});

// ------------------------------------------------- DlmsDataObject input

const RANGE_ERRORS = {
  15: [(v) => v | 0, -128, 127, 'Failed to convert i32 to i8'],
  16: [(v) => v | 0, -32768, 32767, 'Failed to convert i32 to i16'],
  17: [(v) => v >>> 0, 0, 255, 'Failed to convert u32 to u8'],
  18: [(v) => v >>> 0, 0, 65535, 'Failed to convert u32 to u16'],
  22: [(v) => v >>> 0, 0, 255, 'Failed to convert u32 to u8'],
};

// The 64-bit readings of a number: Int64 as the host's 64-bit conversion
// (fraction cut, NaN and the infinities 0, saturating at the range's ends);
// UInt64 the integer part of a non-negative number (saturating at 2^64 - 1)
// and a negative number's Int64 reading as two's-complement bits.
function int64Of(value) {
  if (!Number.isFinite(value)) return 0n;
  const whole = BigInt(Math.trunc(value));
  if (whole > 2n ** 63n - 1n) return 2n ** 63n - 1n;
  return whole < -(2n ** 63n) ? -(2n ** 63n) : whole;
}

function uint64Of(value) {
  if (!Number.isFinite(value)) return 0n;
  if (value < 0) return BigInt.asUintN(64, int64Of(value));
  const whole = BigInt(Math.trunc(value));
  return whole > 2n ** 64n - 1n ? 2n ** 64n - 1n : whole;
}

// A DlmsDataObject that the input conversion accepts, or refuses with a known
// range message, with what decodeData gives after encodeData (or the message
// it refuses the value with: `decodeError`): numbers go through the host's
// 32-bit conversions or the 64-bit readings above, Float32 is rounded,
// StringUTF8 comes back as String.
function dataObject(rng, depth = 0) {
  const code = depth >= 5 ? rng.pick([5, 6, 9, 10, 15, 17, 23, 24]) : rng.pick(
    [1, 2, 4, 5, 6, 9, 10, 12, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 1, 2]);
  if (code === 1 || code === 2) {
    const wide = depth === 0 && rng.chance(0.05);
    const elements = Array.from({ length: rng.below(wide ? 256 : 4) }, () => dataObject(rng, wide ? 5 : depth + 1));
    const failed = elements.find((e) => e.error);
    const refused = elements.find((e) => e.decodeError);
    return {
      object: { type: code, value: elements.map((e) => e.object) },
      expected: failed || refused ? undefined : { type: code, value: elements.map((e) => e.expected) },
      error: failed ? failed.error : undefined,
      decodeError: refused ? refused.decodeError : undefined,
    };
  }
  if (code in RANGE_ERRORS) {
    const [convert, low, high, message] = RANGE_ERRORS[code];
    const value = rng.chance(0.8) ? low + rng.below(high - low + 1) + (rng.chance(0.2) ? 0.5 : 0) : rng.number();
    const converted = convert(value);
    if (converted < low || converted > high) return { object: { type: code, value }, error: message };
    return { object: { type: code, value }, expected: { type: code, value: converted } };
  }
  const value = rng.number();
  switch (code) {
    case 5: return { object: { type: code, value }, expected: { type: code, value: value | 0 } };
    case 6: return { object: { type: code, value }, expected: { type: code, value: value >>> 0 } };
    case 20: return { object: { type: code, value }, expected: { type: code, value: Number(int64Of(value)) } };
    case 21: {
      const bits = uint64Of(value);
      // On output a UInt64 of 2^63 or more is refused.
      if (bits >= 2n ** 63n) return { object: { type: code, value }, decodeError: 'Invalid value' };
      return { object: { type: code, value }, expected: { type: code, value: Number(bits) } };
    }
    case 23: return { object: { type: 23, value }, expected: { type: 23, value: Math.fround(value) } };
    case 24: return { object: { type: 24, value }, expected: { type: 24, value } };
    case 10: case 12: {
      const text = Array.from({ length: rng.below(20) }, () => rng.pick(['a', 'b', ' ', 'é', '€', '😀'])).join('');
      return { object: { type: code, value: text }, expected: { type: 10, value: text } };
    }
    default: {
      const bytes = rng.bytes(code in fixedLength ? fixedLength[code] : rng.below(30));
      return { object: { type: code, value: bytes }, expected: { type: code, value: Buffer.from(bytes) } };
    }
  }
}

test('createNapiDataFromObject: accepted objects encode and decode back, refused ones name the range', () => {
  const rng = rngFor('data-known');
  const codec = new CosemCodec();
  for (let i = 0; i < count(3000); i += 1) {
    const { object, expected, error, decodeError } = dataObject(rng);
    const what = where(`object ${i}`, describe(object).slice(0, 600));
    if (error) {
      mustThrow(what, () => DlmsData.createNapiDataFromObject(object), error);
      continue;
    }
    const data = mustSucceed(what, () => DlmsData.createNapiDataFromObject(object));
    assert.ok(data instanceof DlmsData, what);
    const bytes = mustSucceed(`${what}: encodeData`, () => CosemCodec.encodeData(data));
    if (decodeError) {
      mustThrow(`${what}: decodeData of ${hexOf(bytes)}`, () => codec.decodeData(bytes), decodeError);
      continue;
    }
    const back = mustSucceed(`${what}: decodeData of ${hexOf(bytes)}`, () => codec.decodeData(bytes));
    assert.deepEqual(sameText(back), expected, what);
  }
});

// Values of every JavaScript kind, for `type`, `value` and list elements.
function oddValue(rng, depth) {
  switch (rng.below(24)) {
    case 0: return undefined;
    case 1: return null;
    case 2: return rng.chance(0.5);
    case 3: case 4: return rng.number();
    case 5: return rng.pick(['', '17', 'x'.repeat(300), '\ud800', 'é']);
    case 6: return Symbol('odd');
    case 7: return rng.pick([0n, 17n, -1n, 2n ** 70n]);
    case 8: return rng.bytes(rng.below(300));
    case 9: return new Uint16Array(3);
    case 10: return new ArrayBuffer(4);
    case 11: return {};
    case 12: return [];
    case 13: return () => 1;
    case 14: return new Date(0);
    case 15: return Object.create(null);
    case 16: return { valueOf: () => userThrow('valueOf'), toString: () => userThrow('toString') };
    case 17: return new Proxy({}, { get: (t, key) => userThrow(new TypeError(`trap ${String(key)}`)) });
    case 18: {
      const { proxy, revoke } = Proxy.revocable({ type: 17, value: 1 }, {});
      revoke();
      return proxy;
    }
    case 19: return { type: rng.below(300), value: oddValue(rng, depth + 1) };
    default: return depth < 4 ? randomObject(rng, depth + 1) : { type: 17, value: 1 };
  }
}

const THROWN = [undefined, null, 0, 'thrown', Symbol('thrown'), { thrown: true }, new RangeError('thrown'), 10n];

// A random object for createNapiDataFromObject: valid types with right and
// wrong value kinds, unknown and refused type codes, getters that throw any
// value, inherited properties, arrays with holes, getters on elements,
// array-likes, extra properties.
function randomObject(rng, depth = 0) {
  const type = rng.chance(0.75)
    ? rng.pick([1, 2, 4, 5, 6, 9, 10, 12, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27])
    : rng.pick([0, 3, 7, 13, 19, 128, 129, 254, 255, 256, -1, 1.5, NaN, '1', undefined]);
  let value;
  if ((type === 1 || type === 2) && depth < 6 && rng.chance(0.8)) {
    value = Array.from({ length: rng.below(5) }, () => (rng.chance(0.85) ? randomObject(rng, depth + 1) : oddValue(rng, depth + 1)));
    if (rng.chance(0.1)) value.length += 2; // holes
    if (rng.chance(0.05)) delete value[0];
    if (rng.chance(0.05) && value.length > 0) {
      Object.defineProperty(value, rng.below(value.length), { get: () => userThrow(rng.pick(THROWN)), enumerable: true });
    }
    if (rng.chance(0.05)) value = Object.defineProperties({}, Object.getOwnPropertyDescriptors(value)); // array-like
  } else if (rng.chance(0.6)) {
    value = dataObject(rng, 5).object.value;
  } else {
    value = oddValue(rng, depth + 1);
  }
  switch (rng.below(12)) {
    case 0: return { get type() { return userThrow(rng.pick(THROWN)); }, value };
    case 1: return { type, get value() { return userThrow(rng.pick(THROWN)); } };
    case 2: return Object.create({ type, value }); // inherited properties are read
    case 3: return { value };
    case 4: return { type };
    case 5: return Object.assign(Object.create(null), { type, value, extra: oddValue(rng, depth + 1) });
    case 6: return Object.freeze({ value, type });
    default: return { type, value };
  }
}

test('createNapiDataFromObject: random objects and values of every kind', () => {
  const rng = rngFor('data-random');
  let accepted = 0;
  const cases = count(5000);
  for (let i = 0; i < cases; i += 1) {
    const object = rng.chance(0.1) ? oddValue(rng, 0) : randomObject(rng);
    const what = where(`object ${i}`, describe(object).slice(0, 300));
    const outcome = attempt(what, () => DlmsData.createNapiDataFromObject(object));
    if (!outcome.ok) continue;
    accepted += 1;
    assert.ok(outcome.value instanceof DlmsData, what);
    const bytes = attempt(`${what}: encodeData`, () => CosemCodec.encodeData(outcome.value));
    if (bytes.ok) {
      const back = attempt(`${what}: decodeData`, () => zoo.cosem.decodeData(bytes.value));
      if (back.ok) checkDataObject(what, back.value, false);
    }
  }
  assert.ok(accepted > cases / 20, `only ${accepted} of ${cases} objects accepted`);
});

test('deep, cyclic, holey and huge data objects and A-XDR', () => {
  const fromObject = (what, object) => attempt(what, () => DlmsData.createNapiDataFromObject(object));
  for (const type of [1, 2]) {
    let deep = { type: 17, value: 1 };
    for (let level = 0; level < 100000; level += 1) deep = { type, value: [deep] };
    assert.ok(!fromObject(`100,000 levels of type ${type}`, deep).ok);
    const cyclic = { type, value: [] };
    cyclic.value.push({ type: 17, value: 1 }, cyclic);
    assert.ok(!fromObject(`cyclic type ${type}`, cyclic).ok);
    const a = { type, value: [] };
    const b = { type: type === 1 ? 2 : 1, value: [a] };
    a.value.push(b);
    assert.ok(!fromObject(`two-object cycle from type ${type}`, a).ok);
    const lazy = { type, get value() { return [lazy]; } }; // a new array on every read
    assert.ok(!fromObject(`getter cycle of type ${type}`, lazy).ok);
  }
  const selfArray = [];
  selfArray.push(selfArray);
  fromObject('an array holding itself', { type: 1, value: selfArray });
  fromObject('holes only', { type: 1, value: new Array(5) });
  const holey = [];
  holey[1] = { type: 17, value: 1 };
  fromObject('hole before an element', { type: 2, value: holey });
  const sparse = [{ type: 17, value: 1 }];
  sparse.length = 2 ** 32 - 1;
  fromObject('length 2^32-1 with one element', { type: 1, value: sparse });
  // An element getter that empties the array being read.
  const shrinking = [{ type: 17, value: 1 }, { type: 17, value: 2 }, { type: 17, value: 3 }];
  Object.defineProperty(shrinking, 1, { get() { shrinking.length = 0; return { type: 17, value: 2 }; } });
  fromObject('array emptied while it is read', { type: 1, value: shrinking });
  // A getter that reenters the module while the conversion is under way.
  const reentrant = { type: 1, get value() { return [DlmsData.createNapiDataFromObject({ type: 17, value: 1 }), { type: 17, value: 1 }]; } };
  fromObject('getter that reenters createNapiDataFromObject', reentrant);
  const nested = { type: 2, value: [{ type: 9, get value() { zoo.cosem.decode(zoo.aareBytes); return Buffer.alloc(3); } }] };
  const data = mustSucceed('getter that decodes on the shared codec', () => DlmsData.createNapiDataFromObject(nested));
  assert.equal(hexOf(CosemCodec.encodeData(data)), '020109 03000000'.replace(/ /g, ''));

  // Huge counts: many elements, a long string, a large Buffer; the encoder
  // refuses what does not fit its one-byte lengths.
  const many = Array.from({ length: QUICK ? 20000 : 300000 }, (_, i) => ({ type: 17, value: i & 0xff }));
  const big = fromObject('many elements', { type: 1, value: many });
  assert.ok(big.ok);
  mustThrow('encodeData of many elements', () => CosemCodec.encodeData(big.value),
    'out of range integral type conversion attempted');
  const text = fromObject('a 4 MB string', { type: 10, value: 'x'.repeat(4 << 20) });
  assert.ok(text.ok);
  mustThrow('encodeData of a 4 MB string', () => CosemCodec.encodeData(text.value),
    'out of range integral type conversion attempted');
  assert.ok(fromObject('a 16 MB Buffer', { type: 9, value: Buffer.alloc(16 << 20) }).ok);

  // A-XDR nesting: arrays, structures and raw data far beyond any limit, and
  // counts that announce far more than the bytes hold.
  const codec = new CosemCodec();
  for (const head of [[0x01, 0x01], [0x02, 0x01], [0x13, 0x81, 0x01], [0x01, 0x84, 0, 0, 0, 1]]) {
    const bytes = Buffer.alloc(head.length * 100000 + 2);
    for (let i = 0; i < 100000; i += 1) bytes.set(head, i * head.length);
    bytes.set([0x11, 0x01], head.length * 100000);
    attempt(`100,000 levels of ${hexOf(head)}`, () => codec.decodeData(bytes));
  }
  let raw = [0x11, 0x01];
  while (raw.length < 253) raw = [0x81, raw.length, ...raw];
  attempt('raw data nested in raw data', () => codec.decodeData(Buffer.from(raw)));
  for (const bytes of ['01 84 FF FF FF FF', '04 84 FF FF FF FF 00', '01 84 FF FF FF FF 11 01', '02 FF 00 00', '81 FF']) {
    mustThrow(`count beyond the bytes: ${bytes}`, () => codec.decodeData(hex(bytes)));
  }
});

// ================================================ this and arguments

const NATIVE_CLASSES = Object.entries(api).filter(([name, value]) => typeof value === 'function' && /^[A-Z]/.test(name));
const FUNCTIONS = Object.entries(api).filter(([name, value]) => typeof value === 'function' && /^[a-z]/.test(name));
const FUNCTION_OWN = new Set(['length', 'name', 'prototype', 'arguments', 'caller']);

// The methods of the module as JavaScript sees them now, so that methods
// added later are covered too.
function members() {
  const list = [];
  for (const [className, Class] of NATIVE_CLASSES) {
    list.push({ className, name: 'constructor', kind: 'constructor', fn: Class, Class });
    for (const name of Object.getOwnPropertyNames(Class.prototype)) {
      const descriptor = Object.getOwnPropertyDescriptor(Class.prototype, name);
      if (name !== 'constructor' && typeof descriptor.value === 'function') {
        list.push({ className, name, kind: 'method', fn: descriptor.value, Class });
      }
    }
    for (const name of Object.getOwnPropertyNames(Class)) {
      const descriptor = Object.getOwnPropertyDescriptor(Class, name);
      if (!FUNCTION_OWN.has(name) && typeof descriptor.value === 'function') {
        list.push({ className, name, kind: 'static', fn: descriptor.value, Class });
      }
    }
  }
  for (const [name, fn] of FUNCTIONS) list.push({ className: '', name, kind: 'function', fn });
  return list;
}

// A valid call of each member: the receiver and the arguments, made afresh
// for every call so that no sweep changes what the next one starts from.
const z = zoo;
const TEMPLATES = {
  'HdlcCodec.constructor': { args: () => [] },
  'HdlcCodec.appendBuffer': { self: () => new HdlcCodec(), args: () => [Buffer.from(SNRM)] },
  'HdlcCodec.clearBuffer': { self: () => new HdlcCodec(), args: () => [] },
  'HdlcCodec.decode': {
    self: () => {
      const c = new HdlcCodec();
      c.appendBuffer(SNRM);
      return c;
    },
    args: () => [],
  },
  'HdlcCodec.encode': { self: () => new HdlcCodec(), args: () => [z.iframe] },
  'HdlcCodec.disconnect': { args: () => [z.a1, z.a16] },
  'HdlcCodec.information': { args: () => [z.a145, z.a16, hex('E6 E6 00'), 7, 0] },
  'HdlcCodec.receiverNotReady': { args: () => [z.a1, z.a4, 3] },
  'HdlcCodec.receiverReady': { args: () => [z.a4, z.a1, 0] },
  'HdlcCodec.snrm': { args: () => [z.a1, z.a16] },
  'HdlcFrame.getDstAddress': { self: () => z.iframe, args: () => [] },
  'HdlcFrame.getFrameType': { self: () => z.snrm, args: () => [] },
  'HdlcFrame.getPdu': { self: () => z.iframe, args: () => [] },
  'HdlcFrame.getRecvSeq': { self: () => z.iframe, args: () => [] },
  'HdlcFrame.getSendSeq': { self: () => z.iframe, args: () => [] },
  'HdlcFrame.getSrcAddress': { self: () => z.snrm, args: () => [] },
  'HdlcFrame.isSegmented': { self: () => z.iframe, args: () => [] },
  'HdlcAddress.createAutoSizeAddress': { args: () => [0x3fff] },
  'HdlcAddress.createFourBytesAddress': { args: () => [0x0fffffff] },
  'HdlcAddress.createOneByteAddress': { args: () => [0x7f] },
  'HdlcAddress.createTwoBytesAddress': { args: () => [0x80] },
  'HdlcAddress.isEqual': { self: () => z.a145, args: () => [z.a16] },
  'HdlcAddress.rawValue': { self: () => z.a4, args: () => [] },
  'CosemCodec.constructor': { args: () => [] },
  'CosemCodec.aarqPdu': { self: () => new CosemCodec(), args: () => [0, true, false, { tag: 1, password: 'pw' }, 0x1c03, true, 0, 1200] },
  'CosemCodec.decode': { self: () => new CosemCodec(), args: () => [z.aareBytes] },
  'CosemCodec.decodeData': { self: () => new CosemCodec(), args: () => [hex('02 02 11 05 09 01 AA')] },
  'CosemCodec.encode': { self: () => new CosemCodec(), args: () => [z.aarqLow] },
  'CosemCodec.getRequestPdu': { self: () => new CosemCodec(), args: () => [z.entries.GetRequestParameters[0]] },
  'CosemCodec.readReqPdu': { self: () => new CosemCodec(), args: () => [[z.va, new VariableAccess(-1, 1)]] },
  'CosemCodec.readRequestPduFromParameterizedAccess': { self: () => new CosemCodec(), args: () => [z.entries.ParameterizedAccess[0]] },
  'CosemCodec.encodeData': { args: () => [z.access] },
  'CosemPduType.getBlockNumber': { self: () => z.block, args: () => [] },
  'CosemPduType.getLastBlock': { self: () => z.block, args: () => [] },
  'CosemPduType.getParams': { self: () => z.aare, args: () => [] },
  'CosemPduType.getUnparsedData': { self: () => z.block, args: () => [] },
  'GetRequestParameters.newNextRequest': { args: () => [false, true, 255, 2 ** 32 - 1] },
  'GetRequestParameters.newNormalRequest': { args: () => [true, false, 0, z.desc] },
  'GetRequestParameters.newNormalRequestWithAccessSelector': { args: () => [true, true, 1, z.desc, z.access] },
  'VariableAccess.constructor': { args: () => [-32768, 65535] },
  'ParameterizedAccess.constructor': { args: () => [z.va, 255, z.data] },
  'CosemAttributeDescriptor.constructor': { args: () => [0xffff, [0, 0, 1, 0, 0, 255], -128] },
  'CosemAttributeDescriptor.encodeToBuffer': { self: () => z.desc, args: () => [] },
  'DlmsData.createAccessParameters': { args: () => [z.data, Buffer.alloc(12), Buffer.alloc(0)] },
  'DlmsData.createNapiDataFromObject': { args: () => [{ type: 2, value: [{ type: 17, value: 5 }, { type: 9, value: Buffer.alloc(2) }] }] },
  'NapiBitString.getBit': { self: () => z.bits, args: () => [0] },
  'DlmsSettings.constructor': { args: () => [true, { tag: 1, password: '' }, 9] },
  'DlmsSettings.getConformance': { self: () => z.entries.DlmsSettings[0], args: () => [] },
  'DlmsSettings.resetMaxPduSize': { self: () => z.entries.DlmsSettings[1], args: () => [] },
  '.getServerAddressFromSerialNumber': { args: () => [12345678, 1, ''] },
  '.getServerAddress': { args: () => [1, 17] },
};

const keyOf = (m) => `${m.className}.${m.name}`;

function invoke(m, self, args) {
  switch (m.kind) {
    case 'constructor': return Reflect.construct(m.Class, args);
    case 'method': return Reflect.apply(m.fn, self, args);
    case 'static': return Reflect.apply(m.fn, m.Class, args);
    default: return Reflect.apply(m.fn, undefined, args);
  }
}

// A receiver of the member's own class: the template's, or one of the zoo.
function ownReceiver(m, rng) {
  const template = TEMPLATES[keyOf(m)];
  if (template && template.self) return template.self();
  const own = zoo.entries[m.className];
  return own ? rng.pick(own) : undefined;
}

// Arguments of every kind: primitives at the conversion edges, symbols,
// bigints, Buffers and their relatives (a detached one included), objects
// with getters and traps that throw, an authentication object and a data
// object that reenter the module, instances of every class.
function hostileValues() {
  const detached = new Uint8Array(new ArrayBuffer(8));
  structuredClone(detached.buffer, { transfer: [detached.buffer] });
  const values = [
    undefined, null, true, false, ...EDGE_NUMBERS, '', '0', '17', 'SN % 10000 + 1000', 'x'.repeat(5000),
    '\ud800', 'é€😀', Symbol('arg'), Symbol.iterator, 0n, 1n, -1n, 2n ** 64n,
    Buffer.alloc(0), Buffer.from(SNRM), Buffer.alloc(3000, 0x7e), new Uint8Array(3), new Uint16Array(2),
    new Float64Array(1), new DataView(new ArrayBuffer(4)), new ArrayBuffer(4), new Uint8Array(new SharedArrayBuffer(4)),
    detached, {}, [], [1, 2, 3], [undefined], new Array(3), [z.va, z.va], [z.va, 1], [256], [-1], [0.5, NaN],
    Object.create(null), () => 1, class {}, new Date(0), /x/, new Map(), new Error('arg'), Promise.resolve(),
    { tag: 0 }, { tag: 1 }, { tag: 1, password: 5 }, { tag: 1, password: null }, { tag: 7.5 }, { tag: -1 }, { tag: 8 },
    { tag: '1', password: 'pw' }, { type: 17, value: 5 }, { type: 9, value: Buffer.alloc(3) }, { type: 1, value: 'x' },
    { get tag() { return userThrow(new Error('tag getter')); } },
    { tag: 1, get password() { return userThrow(undefined); } },
    { get type() { return userThrow(Symbol('type getter')); }, value: 1 },
    { type: 17, get value() { return userThrow(null); } },
    Object.defineProperty([0, 0], 1, { get: () => userThrow('element getter') }),
    new Proxy({}, { get: (target, key) => userThrow(`trap ${String(key)}`) }),
    new Proxy([1, 2], {}),
    new Proxy(z.a1, {}),
    { get tag() { z.cosem.decode(z.aareBytes); new HdlcCodec().decode(); return 1; }, password: 'reentered' },
    { type: 2, get value() { return [DlmsData.createNapiDataFromObject({ type: 17, value: 1 }), { type: 17, value: 2 }]; } },
    Object.create(HdlcCodec.prototype), Object.create(DlmsData.prototype), HdlcCodec, CosemCodec.prototype,
    ...zoo.all.map((e) => e.value),
  ];
  const { proxy, revoke } = Proxy.revocable({}, {});
  revoke();
  values.push(proxy);
  return values;
}

const UNWRAP_THIS = /^Failed to unwrap exclusive reference of `(\w+)` type from napi value$/;

test('every method refuses a receiver that is not an instance of its class; statics ignore theirs', (t) => {
  const rng = rngFor('this');
  const receivers = [
    ...hostileValues().filter((v) => !zoo.all.some((e) => e.value === v)).map((value) => ({ kind: null, value })),
    ...zoo.all,
  ];
  const nativeNames = {};
  let refused = 0;
  for (const m of members().filter((x) => x.kind === 'method')) {
    const template = TEMPLATES[keyOf(m)];
    for (const receiver of QUICK ? receivers.filter(() => rng.chance(0.25)) : receivers) {
      const args = template ? template.args() : [];
      const what = where(`${keyOf(m)} with this = ${receiver.kind ?? describe(receiver.value).slice(0, 60)}`);
      if (receiver.kind === m.className) {
        attempt(what, () => invoke(m, receiver.value, args));
        continue;
      }
      const error = mustThrow(what, () => invoke(m, receiver.value, args), UNWRAP_THIS);
      const name = UNWRAP_THIS.exec(error.message)[1];
      nativeNames[m.className] ??= name;
      assert.equal(name, nativeNames[m.className], `${what}: native type named in the message`);
      refused += 1;
    }
  }
  assert.ok(refused > 100, `${refused} refusals`);
  t.diagnostic(`${refused} receivers refused`);
  // Statics and the functions do not read their receiver.
  for (const m of members().filter((x) => x.kind === 'static' || x.kind === 'function')) {
    const template = TEMPLATES[keyOf(m)];
    for (const receiver of receivers.filter(() => rng.chance(QUICK ? 0.05 : 0.3))) {
      const what = where(`${keyOf(m)} with this = ${receiver.kind ?? describe(receiver.value).slice(0, 60)}`);
      const outcome = attempt(what, () => Reflect.apply(m.fn, receiver.value, template ? template.args() : []));
      if (template) assert.ok(outcome.ok, `${what}: the valid call failed`);
    }
  }
});

test('every member, function and constructor takes wrong arguments without harm', (t) => {
  const rng = rngFor('arguments');
  const pool = hostileValues();
  const all = members();
  // Constructors that refuse JavaScript have no valid call.
  const untemplated = all.filter((m) => !TEMPLATES[keyOf(m)] && m.kind !== 'constructor').map(keyOf);
  if (untemplated.length > 0) t.diagnostic(`members without a valid call in this test: ${untemplated.join(', ')}`);
  let calls = 0;
  for (const m of all) {
    const template = TEMPLATES[keyOf(m)];
    const run = (label, args) => {
      calls += 1;
      const self = m.kind === 'method' ? ownReceiver(m, rng) : undefined;
      return attempt(where(`${keyOf(m)}(${label})`), () => invoke(m, self, args));
    };
    if (template) {
      const args = template.args();
      // The valid call works, also with extra arguments, which are ignored.
      assert.ok(run('valid', args).ok, where(`${keyOf(m)}: the valid call failed`));
      for (const extra of [undefined, Symbol('extra'), pool[rng.below(pool.length)]]) {
        const outcome = run(`valid + ${describe(extra)}`, [...template.args(), extra]);
        assert.ok(outcome.ok, where(`${keyOf(m)}: an extra argument ${describe(extra)} made the valid call fail`));
      }
      // Each argument in turn replaced by every value of the pool.
      for (let i = 0; i < args.length; i += 1) {
        for (const value of QUICK ? pool.filter(() => rng.chance(0.2)) : pool) {
          const replaced = template.args();
          replaced[i] = value;
          run(`argument ${i} = ${describe(value).slice(0, 60)}`, replaced);
        }
      }
      // Arguments missing from the end.
      for (let n = 0; n < args.length; n += 1) run(`first ${n} arguments`, template.args().slice(0, n));
    }
    // Random argument lists.
    for (let r = 0; r < count(60); r += 1) {
      const args = Array.from({ length: rng.below(9) }, () => rng.pick(pool));
      run(`random list ${r}`, args);
    }
    // Without new, with another class as new.target, as a constructor.
    if (m.kind === 'constructor') {
      attempt(where(`${m.className} called without new`), () => Reflect.apply(m.Class, {}, template ? template.args() : []));
      for (const [, Other] of NATIVE_CLASSES) {
        const made = attempt(where(`${m.className} with new.target ${Other.name}`),
          () => Reflect.construct(m.Class, template ? template.args() : [], Other));
        if (made.ok) assert.ok(made.value instanceof Other);
      }
    } else {
      attempt(where(`new ${keyOf(m)}`), () => Reflect.construct(m.fn, template ? template.args() : []));
    }
  }
  assert.ok(calls > 500, `${calls} calls`);
  t.diagnostic(`${calls} calls of ${all.length} members`);
});

test('instances keep working after the sweeps', () => {
  // Every valid call again, on the shared instances the sweeps used.
  for (const m of members()) {
    const template = TEMPLATES[keyOf(m)];
    if (!template) continue;
    mustSucceed(where(`${keyOf(m)} after the sweeps`), () => invoke(m, template.self ? template.self() : undefined, template.args()));
  }
  const codec = zoo.entries.HdlcCodec[0];
  codec.clearBuffer();
  codec.appendBuffer(SNRM);
  assert.equal(codec.decode().getFrameType(), 3);
  assert.equal(hexOf(codec.encode(zoo.snrm)), hexOf(SNRM));
  assert.equal(zoo.cosem.decode(zoo.aareBytes).getParams().result, 0);
  assert.equal(hexOf(CosemCodec.encodeData(zoo.data)), '1105');
  assert.equal(hexOf(zoo.desc.encodeToBuffer()), '0008000001 0000ff02'.replace(/ /g, ''));
});

test('results are built under throwing and reentrant setters on Object.prototype and Array.prototype', () => {
  // The module sets the properties of the objects it returns; a setter that
  // the caller put on a prototype runs then, and what it throws must reach the
  // caller unchanged.
  const aareWithBits = cosemCaptures.filter((c) => c.area === 'aare').map((c) => hex(c.input_hex));
  const calls = [
    ['decodeData', () => zoo.cosem.decodeData(hex('01 02 02 02 11 05 09 01 AA 00'))],
    ...aareWithBits.map((bytes, i) => [`getParams of AARE ${i}`, () => zoo.cosem.decode(bytes).getParams()]),
    ['getParams of an AARQ', () => zoo.aarqLow.getParams()],
  ];
  const keys = new Set(['type', 'value']);
  for (const [, call] of calls.slice(1)) for (const key of Object.keys(call())) keys.add(key);
  const targets = [...[...keys].map((key) => [Object.prototype, key]), ...['0', '1', '2'].map((key) => [Array.prototype, key])];
  let thrown = 0;
  for (const [target, key] of targets) {
    const token = { setter: key };
    Object.defineProperty(target, key, { set: () => userThrow(token), configurable: true });
    try {
      for (const [name, call] of calls) {
        const outcome = attempt(where(`${name} with a throwing setter for ${key}`), call);
        if (!outcome.ok) thrown += 1;
      }
    } finally {
      delete target[key];
    }
  }
  assert.ok(thrown >= targets.length, `${thrown} calls threw the setter's value`);
  // A setter that reenters the module, then defines the property itself.
  let reentered = 0;
  Object.defineProperty(Object.prototype, 'value', {
    set(v) {
      if (reentered++ < 50) zoo.cosem.decodeData(hex('02 01 11 07'));
      Object.defineProperty(this, 'value', { value: v, writable: true, enumerable: true, configurable: true });
    },
    configurable: true,
  });
  try {
    const got = mustSucceed('decodeData under a reentrant setter', () => zoo.cosem.decodeData(hex('02 02 11 05 09 01 AA')));
    assert.deepEqual(got, { type: 2, value: [{ type: 17, value: 5 }, { type: 9, value: hex('AA') }] });
  } finally {
    delete Object.prototype.value;
  }
  assert.ok(reentered > 0);
});

// ====================================================== address formula

// The formula evaluator written out from its rules, to compare with: tokens
// split at single blanks, "SN % n", "SN n", "+ n", 32-bit wrap-around.
function formulaOracle(formula, serial) {
  const tokens = formula.split(' ');
  const number = (t) => {
    if (t === undefined || !/^\+?[0-9]+$/.test(t)) return null;
    const v = BigInt(t);
    return v <= 0xffffffffn ? Number(v) : null;
  };
  let acc = 0;
  let i = 0;
  while (i < tokens.length) {
    const t = tokens[i];
    if (t === 'SN') {
      if (tokens[i + 1] === undefined) return { error: 'Invalid formula given' };
      if (tokens[i + 1] === '%') {
        if (tokens[i + 2] === undefined) return { error: 'Invalid formula given' };
        const n = number(tokens[i + 2]);
        if (n) {
          acc = serial % n;
          i += 3;
        } else {
          i += 2;
        }
      } else {
        const n = number(tokens[i + 1]);
        if (!n) return { error: 'Invalid formula given' };
        acc = (n + 10 * Buffer.byteLength(tokens[i + 1])) >>> 0;
        i += 2;
      }
    } else if (t === '+') {
      const n = number(tokens[i + 1]);
      if (!n) return { error: "After '+' symbol, this expect a number" };
      acc = (acc + n) >>> 0;
      i += 2;
    } else {
      return { error: null }; // the wording of this error is the implementation's own
    }
  }
  return { value: acc };
}

test('getServerAddressFromSerialNumber: random formulas against the evaluation rules', () => {
  const rng = rngFor('formula');
  const TOKENS = ['SN', 'SN', '%', '+', '+', '0', '5', '+5', '10000', '1000', '007', '4294967295', '4294967296',
    '99999999999999999999', '', '-1', 'sn', 'SN%10', 'abc', '1e3', '٣', '+0', '++1'];
  for (let i = 0; i < count(6000); i += 1) {
    const tokens = Array.from({ length: rng.below(9) }, () => rng.pick(TOKENS));
    let formula = tokens.join(' ');
    if (rng.chance(0.1)) formula = formula.replace(' ', rng.pick(['  ', '\t', ' \u00a0']));
    const serial = rng.chance(0.5) ? rng.next() : rng.number();
    const logical = rng.chance(0.7) ? rng.below(0x40000) : rng.number();
    const what = where(`formula ${JSON.stringify(formula)} over ${serial}, logical ${logical}`);
    const outcome = attempt(what, () => api.getServerAddressFromSerialNumber(serial, logical, formula));
    const expected = formulaOracle(formula === '' ? 'SN % 10000 + 1000' : formula, serial >>> 0);
    if ('value' in expected) {
      assert.ok(outcome.ok, `${what}: threw ${outcome.ok ? '' : outcome.error.message}`);
      assert.equal(outcome.value, (((logical >>> 0) << 14) | expected.value) >>> 0, what);
    } else {
      assert.ok(!outcome.ok, `${what}: returned ${outcome.value}`);
      if (expected.error) assert.equal(outcome.error.message, expected.error, what);
      assert.equal(outcome.error.code, 'Unknown', what);
    }
  }
  // Long formulas run in time proportional to their length.
  const long = Array.from({ length: QUICK ? 2000 : 100000 }, () => '+ 1').join(' ');
  assert.equal(api.getServerAddressFromSerialNumber(0, 0, long), QUICK ? 2000 : 100000);
  mustThrow('a long formula ending in a bad token', () => api.getServerAddressFromSerialNumber(0, 0, `${long} x`));
  for (let i = 0; i < count(2000); i += 1) {
    const upper = rng.number();
    const lower = rng.number();
    const u = upper >>> 0;
    const l = lower >>> 0;
    const m = (u | l) >>> 0;
    const expected = m < 0x80 ? ((u << 7) | l) >>> 0 : m < 0x4000 ? ((u << 14) | l) >>> 0 : 0;
    assert.equal(mustSucceed(where(`getServerAddress(${upper}, ${lower})`), () => api.getServerAddress(upper, lower)),
      expected, where(`getServerAddress(${upper}, ${lower})`));
  }
});
