'use strict';
// HdlcCodec: receiving and decoding frames, encoding them, the frame factories.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCodec, hex, frameBytes, crc16, expectError } = require('./support');
const captures = require('./fixtures/hdlc_captures.json');

const { HdlcCodec, HdlcFrame, HdlcAddress, ControlFrameTypes } = loadCodec();

const one = (value) => HdlcAddress.createOneByteAddress(value);
const client = one(16);
const server = one(1);
const snrmBytes = hex('7E A0 07 03 21 93 0F 01 7E'); // worked example: Snrm 1 <- 16
const discBytes = hex('7E A0 07 03 21 53 03 C7 7E'); // worked example: Disconnect 1 <- 16

// Every frame the codec gives for its buffered bytes, up to the first null.
function drain(codec) {
  const frames = [];
  for (let frame = codec.decode(); frame !== null; frame = codec.decode()) frames.push(frame);
  return frames;
}

test('decode gives null while no complete frame is buffered', () => {
  const codec = new HdlcCodec();
  assert.equal(codec.decode(), null);
  codec.appendBuffer(Buffer.alloc(0));
  assert.equal(codec.decode(), null);
  codec.appendBuffer(hex('7E A0 07 03 21 93'));
  assert.equal(codec.decode(), null);
  codec.appendBuffer(hex('0F 01 7E'));
  const frame = codec.decode();
  assert.ok(frame instanceof HdlcFrame);
  assert.equal(frame.getFrameType(), ControlFrameTypes.Snrm);
  assert.equal(codec.decode(), null); // the closing flag stays buffered
});

test('clearBuffer drops half a frame; appendBuffer keeps a copy of its argument', () => {
  const codec = new HdlcCodec();
  codec.appendBuffer(hex('7E A0 07 03 21'));
  codec.clearBuffer();
  codec.appendBuffer(hex('93 0F 01 7E'));
  assert.equal(codec.decode(), null);
  codec.clearBuffer();
  const input = Buffer.from(snrmBytes);
  codec.appendBuffer(input);
  input.fill(0);
  assert.equal(codec.decode().getFrameType(), 3);
});

test('garbage before a frame and frames sharing a flag', () => {
  const codec = new HdlcCodec();
  codec.appendBuffer(hex('55 55'));
  codec.appendBuffer(snrmBytes);
  codec.appendBuffer(discBytes.subarray(1)); // shares the Snrm's closing flag
  assert.deepEqual(drain(codec).map((frame) => frame.getFrameType()), [3, 4]);
  codec.appendBuffer(snrmBytes);
  codec.appendBuffer(snrmBytes); // 7E 7E between the frames: one flag is garbage
  assert.deepEqual(drain(codec).map((frame) => frame.getFrameType()), [3, 3]);
});

test('decoder errors are thrown with code "Unknown" and the bad frame is consumed', () => {
  const badFcs = hex('7E A0 07 03 21 93 0F 02 7E');
  const rows = [
    { name: 'FCS', bytes: badFcs, message: 'Mismatched FCS [Expected=3841, Found=3842]' },
    { name: 'control byte 0x99', bytes: frameBytes('03 21 99'), message: 'Unknown control byte' },
    { name: 'control byte 0x9D', bytes: frameBytes('03 21 9D'), message: 'Unknown control byte' },
    {
      name: 'three-byte destination address',
      bytes: frameBytes('02 04 07 21 10', '00 00 00 00 00'),
      message: 'Invalid destination address',
    },
    {
      name: 'source address without a final byte',
      bytes: frameBytes('03 02 04 06 08 10', '00 00 00 00'),
      message: 'Invalid source address',
    },
  ];
  for (const row of rows) {
    const codec = new HdlcCodec();
    codec.appendBuffer(row.bytes);
    codec.appendBuffer(snrmBytes);
    expectError(() => codec.decode(), 'Unknown', row.message, row.name);
    // Whatever the error consumed, the stream goes on and the next good frame arrives.
    const after = drain(codec).map((frame) => frame.getFrameType());
    assert.equal(after[after.length - 1], 3, row.name);
  }
});

test('a complete frame with a good FCS and a bad HCS fails on the HCS', () => {
  // The Information frame of the worked example (HCS 89 77) with HCS 00 00.
  const body = [...hex('A0 0C 03 21 10 00 00 E6 E6 00')];
  const fcs = crc16(body);
  const codec = new HdlcCodec();
  codec.appendBuffer(Buffer.from([0x7e, ...body, fcs & 0xff, fcs >> 8, 0x7e]));
  expectError(() => codec.decode(), 'Unknown', 'Mismatched HCS [Expected=35191, Found=0]');
  assert.equal(codec.decode(), null);
});

test('encode writes the worked examples, and the same frame twice gives equal Buffers', () => {
  const codec = new HdlcCodec();
  const rows = [
    { name: 'Snrm', frame: HdlcCodec.snrm(server, client), bytes: snrmBytes },
    { name: 'Disconnect', frame: HdlcCodec.disconnect(server, client), bytes: discBytes },
    {
      name: 'ReceiveReady 1',
      frame: HdlcCodec.receiverReady(server, client, 1),
      bytes: hex('7E A0 07 03 21 31 17 87 7E'),
    },
    {
      name: 'ReceiveNotReady 1',
      frame: HdlcCodec.receiverNotReady(server, client, 1),
      bytes: frameBytes('03 21 35'),
    },
    {
      name: 'Information E6 E6 00',
      frame: HdlcCodec.information(server, client, hex('E6 E6 00'), 0, 0),
      bytes: hex('7E A0 0C 03 21 10 89 77 E6 E6 00 46 AD 7E'),
    },
    {
      name: 'Information, both sequences 7',
      frame: HdlcCodec.information(server, client, hex('01'), 7, 7),
      bytes: frameBytes('03 21 FE', '01'),
    },
    {
      name: 'Information, empty',
      frame: HdlcCodec.information(server, client, Buffer.alloc(0), 0, 0),
      bytes: frameBytes('03 21 10', ''),
    },
  ];
  for (const row of rows) {
    const first = codec.encode(row.frame);
    const second = codec.encode(row.frame);
    assert.ok(Buffer.isBuffer(first), row.name);
    assert.deepEqual(first, row.bytes, row.name);
    assert.deepEqual(second, first, row.name);
    assert.notEqual(second, first);
  }
  const frame = HdlcCodec.snrm(server, client);
  assert.equal(frame.isSegmented(), false);
});

test('the factories copy the information bytes and check the sequence numbers', () => {
  const information = hex('E6 E6 00');
  const frame = HdlcCodec.information(server, client, information, 0, 0);
  information.fill(0);
  assert.deepEqual(frame.getPdu(), hex('E6 E6 00'));
  const rows = [
    {
      name: 'send 8, receive 9: the send sequence first',
      fn: () => HdlcCodec.information(server, client, information, 8, 9),
      error: ['Unknown', 'Send sequence out of range [Max=7, Actual=8]'],
    },
    {
      name: 'receive 8',
      fn: () => HdlcCodec.information(server, client, information, 7, 8),
      error: ['Unknown', 'Receive sequence out of range [Max=7, Actual=8]'],
    },
    {
      name: 'receiverReady 8',
      fn: () => HdlcCodec.receiverReady(server, client, 8),
      error: ['Unknown', 'Receive sequence out of range [Max=7, Actual=8]'],
    },
    {
      name: 'receiverNotReady 255',
      fn: () => HdlcCodec.receiverNotReady(server, client, 255),
      error: ['Unknown', 'Receive sequence out of range [Max=7, Actual=255]'],
    },
    {
      name: 'receiverReady 256 fails in the conversion',
      fn: () => HdlcCodec.receiverReady(server, client, 256),
      error: ['GenericFailure', 'Failed to convert u32 to u8'],
    },
    {
      name: 'missing sequence number',
      fn: () => HdlcCodec.information(server, client, information, 0),
      error: ['NumberExpected', 'Expected a number for `u8`, found Undefined'],
    },
    {
      name: 'information not a Buffer',
      fn: () => HdlcCodec.information(server, client, 'E6E600', 0, 0),
      error: ['InvalidArg', 'Failed to create reference from Buffer'],
    },
    {
      name: 'destination not an address, read before everything else',
      fn: () => HdlcCodec.information({}, client, 5, 'x', 256),
      error: ['InvalidArg', 'Failed to recover `NapiHdlcAddress` type from napi value'],
    },
    {
      name: 'source is a frame',
      fn: () => HdlcCodec.snrm(server, HdlcCodec.snrm(server, client)),
      error: ['InvalidArg', 'Failed to recover `NapiHdlcAddress` type from napi value'],
    },
    {
      name: 'source missing',
      fn: () => HdlcCodec.disconnect(server),
      error: ['InvalidArg', 'Failed to recover `NapiHdlcAddress` type from napi value'],
    },
  ];
  for (const row of rows) expectError(row.fn, ...row.error, row.name);
});

test('encode refuses frames longer than 2047 and writes nothing for them', () => {
  const codec = new HdlcCodec();
  const largest = HdlcCodec.information(server, client, Buffer.alloc(2038, 0x5a), 0, 0);
  assert.equal(codec.encode(largest).length, 2049);
  const tooLarge = HdlcCodec.information(server, client, Buffer.alloc(2039), 0, 0);
  expectError(() => codec.encode(tooLarge), 'Unknown', 'Packet too large [Max=2047, Found=2048]');
  const four = HdlcAddress.createFourBytesAddress(1);
  const largestFour = HdlcCodec.information(four, four, Buffer.alloc(2032), 0, 0);
  assert.equal(codec.encode(largestFour).length, 2049);
  assert.deepEqual(codec.encode(HdlcCodec.snrm(server, client)), snrmBytes);
});

test('a foreign `this` or argument is refused before anything is read', () => {
  const codec = new HdlcCodec();
  const frame = HdlcCodec.snrm(server, client);
  const unwrapCodec = ['InvalidArg', 'Failed to unwrap exclusive reference of `NapiHdlcCodec` type from napi value'];
  const recoverFrame = ['InvalidArg', 'Failed to recover `NapiHdlcFrame` type from napi value'];
  const rows = [
    { name: 'decode on a frame', fn: () => HdlcCodec.prototype.decode.call(frame), error: unwrapCodec },
    { name: 'decode on a plain object', fn: () => HdlcCodec.prototype.decode.call({}), error: unwrapCodec },
    {
      name: 'appendBuffer on an address, with a bad argument too',
      fn: () => HdlcCodec.prototype.appendBuffer.call(server, 5),
      error: unwrapCodec,
    },
    { name: 'clearBuffer unbound', fn: () => HdlcCodec.prototype.clearBuffer.call(undefined), error: unwrapCodec },
    { name: 'encode of a codec', fn: () => codec.encode(new HdlcCodec()), error: recoverFrame },
    { name: 'encode of an address', fn: () => codec.encode(server), error: recoverFrame },
    { name: 'encode of a plain object', fn: () => codec.encode({}), error: recoverFrame },
    { name: 'encode of nothing', fn: () => codec.encode(), error: recoverFrame },
    {
      name: 'appendBuffer of a number',
      fn: () => codec.appendBuffer(5),
      error: ['InvalidArg', 'Failed to create reference from Buffer'],
    },
    {
      name: 'appendBuffer of a plain object',
      fn: () => codec.appendBuffer({ length: 3 }),
      error: ['InvalidArg', 'Failed to get Buffer pointer and length'],
    },
  ];
  for (const row of rows) expectError(row.fn, ...row.error, row.name);
});

test('captured frames decode to their fields and re-encode to their bytes', () => {
  const codec = new HdlcCodec();
  for (const capture of captures.filter((c) => c.area === 'hdlc-decode')) {
    const decoder = new HdlcCodec();
    decoder.appendBuffer(hex(capture.input_hex));
    for (const expected of capture.decode_calls) {
      if (expected === null) {
        assert.equal(decoder.decode(), null, capture.id);
      } else if ('error' in expected) {
        assert.throws(() => decoder.decode(), (error) => error.code === 'Unknown', capture.id);
      } else {
        const frame = decoder.decode();
        const want = expected.frame;
        assert.equal(frame.getFrameType(), want.frameType, capture.id);
        assert.equal(frame.getDstAddress().rawValue(), want.dst.rawValue, capture.id);
        assert.equal(frame.getSrcAddress().rawValue(), want.src.rawValue, capture.id);
        assert.equal(frame.isSegmented(), want.segmented, capture.id);
        if ('pdu_hex' in want) assert.equal(frame.getPdu().toString('hex'), want.pdu_hex, capture.id);
        if ('recvSeq' in want) assert.equal(frame.getRecvSeq(), want.recvSeq, capture.id);
        if ('sendSeq' in want) assert.equal(frame.getSendSeq(), want.sendSeq, capture.id);
        assert.equal(codec.encode(frame).toString('hex'), capture.reencode_hex, capture.id);
      }
    }
  }
});

test('captured requests are encoded byte for byte', () => {
  const codec = new HdlcCodec();
  for (const capture of captures.filter((c) => c.area === 'hdlc-encode')) {
    const { input } = capture;
    const dst = HdlcAddress[input.dst.factory](input.dst.value);
    const src = HdlcAddress[input.src.factory](input.src.value);
    const frame = input.call === 'HdlcCodec.snrm'
      ? HdlcCodec.snrm(dst, src)
      : HdlcCodec.information(dst, src, hex(capture.information_hex), input.sendSeq, input.recvSeq);
    assert.equal(codec.encode(frame).toString('hex'), capture.bytes_hex, capture.id);
  }
});

// A small deterministic generator, so that a failing split can be replayed.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// Type, addresses and bytes of a frame, for comparing decoded streams.
function describe(codec, frame) {
  return [frame.getFrameType(), frame.getDstAddress().rawValue(), frame.getSrcAddress().rawValue(),
    codec.encode(frame).toString('hex')].join(' ');
}

function decodePieces(pieces) {
  const codec = new HdlcCodec();
  const seen = [];
  for (const piece of pieces) {
    codec.appendBuffer(piece);
    for (const frame of drain(codec)) seen.push(describe(codec, frame));
  }
  return seen;
}

test('a stream gives the same frames whole, byte by byte and in random pieces', () => {
  const frames = captures.filter((c) => c.area === 'hdlc-decode' && c.reencode_hex)
    .map((c) => hex(c.reencode_hex));
  const stream = Buffer.concat([hex('00 7E 7E'), ...frames, hex('11 22'), snrmBytes]);
  const whole = decodePieces([stream]);
  assert.equal(whole.length, frames.length + 1);
  assert.deepEqual(decodePieces([...stream].map((byte) => Buffer.from([byte]))), whole);
  for (let seed = 1; seed <= 20; seed += 1) {
    const next = random(seed);
    const pieces = [];
    for (let at = 0; at < stream.length;) {
      const size = Math.floor(next() * 40);
      pieces.push(stream.subarray(at, at + size));
      at += size;
    }
    assert.deepEqual(decodePieces(pieces), whole, `seed ${seed}`);
  }
});

test('a JavaScript subclass of HdlcCodec makes working codecs', () => {
  class FrameReader extends HdlcCodec {
    constructor() {
      super();
      this.count = 0;
    }

    feed(bytes) {
      this.appendBuffer(bytes);
      const frames = drain(this);
      this.count += frames.length;
      return frames;
    }
  }
  const reader = new FrameReader();
  assert.ok(reader instanceof HdlcCodec);
  const frames = reader.feed(Buffer.concat([snrmBytes, discBytes]));
  assert.deepEqual(frames.map((frame) => frame.getFrameType()), [3, 4]);
  assert.equal(reader.count, 2);
  assert.deepEqual(reader.encode(frames[0]), snrmBytes);
  assert.deepEqual(HdlcCodec.prototype.encode.call(reader, frames[1]), discBytes);
  assert.deepEqual(new HdlcCodec().encode(frames[1]), discBytes);
});
