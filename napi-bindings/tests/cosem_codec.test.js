'use strict';
// CosemCodec: AARQ building, request encoding behind E6 E6 00, response
// decoding behind E6 E7 00, A-XDR values both ways, the READ and GET request
// PDUs, argument order and conversion failures, a foreign `this`.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCodec, hex, expectError } = require('./support');
const captures = require('./fixtures/cosem_captures.json');

const {
  CosemCodec, CosemPduType, HdlcCodec, DlmsData, DlmsSettings, GetRequestParameters,
  CosemAttributeDescriptor, VariableAccess, ParameterizedAccess,
} = loadCodec();

const data = (object) => DlmsData.createNapiDataFromObject(object);
const clock = new CosemAttributeDescriptor(8, [0, 0, 1, 0, 0, 255], 2);
// aarqPdu arguments: LN referencing, no authentication, conformance 0xF87E00
// (the block 00 7E 1F), max receive PDU size 1200.
const aarqArgs = [0, true, false, { tag: 0 }, 0xf87e00, false, 0, 1200];

test('a new codec decodes and encodes; a JavaScript subclass makes working codecs', () => {
  const codec = new CosemCodec();
  assert.deepEqual(codec.decodeData(hex('11 05')), { type: 17, value: 5 });
  class MeterSession extends CosemCodec {}
  const session = new MeterSession();
  assert.ok(session instanceof CosemCodec);
  assert.deepEqual(session.encode(session.readReqPdu([])), hex('E6 E6 00 05 00'));
});

test('aarqPdu: captured association requests, bytes and parameters', () => {
  const codec = new CosemCodec();
  for (const capture of captures.filter((c) => c.area === 'aarq')) {
    const args = capture.input.aarqPdu_args;
    if (capture.expected.error !== undefined) {
      assert.throws(() => codec.aarqPdu(...args), (error) => error.code === capture.expected.code,
        capture.id);
      continue;
    }
    const pdu = codec.aarqPdu(...args);
    assert.deepEqual(codec.encode(pdu), hex(capture.expected.bytes_hex), capture.id);
    const params = pdu.getParams();
    const expected = capture.expected.params;
    assert.deepEqual(Object.keys(params), Object.keys(expected), capture.id);
    for (const [key, want] of Object.entries(expected)) {
      if ('buffer' in Object(want)) assert.deepEqual(params[key], hex(want.buffer), `${capture.id} ${key}`);
      else if ('NapiBitString' in Object(want)) assert.equal(params[key].getBit(0), true);
      else assert.equal(params[key], want, `${capture.id} ${key}`);
    }
  }
});

test('aarqPdu: short names with ciphering, explicit response-allowed, quality of service', () => {
  const codec = new CosemCodec();
  const pdu = codec.aarqPdu(0, false, true, { tag: 0 }, 0x4c038, true, 5, 0xffff);
  // Context name ...08 01 04 (short names, ciphered); InitiateRequest 01, no
  // dedicated key, response-allowed 01 01, quality of service 01 05, DLMS
  // version 6, conformance 1C 03 20 (read, write, unconfirmed write, multiple
  // references, information report, parameterized access), PDU size FF FF.
  assert.deepEqual(codec.encode(pdu), hex(`E6 E6 00 60 1F A1 09 06 07 60 85 74 05 08 01 04
    BE 12 04 10 01 00 01 01 01 05 06 5F 1F 04 00 1C 03 20 FF FF`));
  // The conformance block that DlmsSettings proposes goes straight in.
  const settings = new DlmsSettings(true, { tag: 0 }, 0);
  const ln = codec.aarqPdu(0, true, false, { tag: 0 }, settings.getConformance(), false, 0, 1200);
  // Bit i of the number is bit i of the block from its first bit: 0xBA7846
  // (bits 1, 2, 6, 11 to 14, 17, 19 to 21, 23) is the block 62 1E 5D.
  assert.deepEqual(ln.getParams().userInformation,
    hex('BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 62 1E 5D 04 B0'));
});

test('aarqPdu: failures, in argument order', () => {
  const codec = new CosemCodec();
  const withArg = (index, value) => aarqArgs.map((arg, i) => (i === index ? value : arg));
  const cases = [
    { name: 'conformance 0xFFFFFF is taken', args: withArg(4, 0xffffff) },
    { name: 'conformance 2^24', args: withArg(4, 0x1000000), code: 'Unknown', message: 'Invalid conformance value' },
    { name: 'protocol version 256', args: withArg(0, 256), code: 'GenericFailure', message: 'Failed to convert u32 to u8' },
    {
      name: 'protocol version 256 is read before a bad authentication object',
      args: withArg(0, 256).map((arg, i) => (i === 3 ? { tag: 9 } : arg)),
      code: 'GenericFailure', message: 'Failed to convert u32 to u8',
    },
    {
      name: 'PDU size 65536 is read before a bad authentication object',
      args: withArg(7, 65536).map((arg, i) => (i === 3 ? {} : arg)),
      code: 'GenericFailure', message: 'Failed to convert u32 to u16',
    },
    { name: 'quality of service 256', args: withArg(6, 256), code: 'GenericFailure', message: 'Failed to convert u32 to u8' },
    { name: 'authentication tag 9', args: withArg(3, { tag: 9 }), code: 'Unknown', message: 'Invalid authentication tag received' },
    { name: 'authentication without tag', args: withArg(3, {}), code: 'Unknown', message: 'Field tag not found' },
    { name: 'low level without password', args: withArg(3, { tag: 1 }), code: 'GenericFailure', message: 'Password field not found' },
    { name: 'high level', args: withArg(3, { tag: 6 }), code: 'Unknown', message: 'High level authentication is not supported' },
    {
      name: 'password of 254 bytes',
      args: withArg(3, { tag: 1, password: 'p'.repeat(254) }),
      code: 'Unknown', message: 'Error creating AARQ parameters',
    },
  ];
  for (const c of cases) {
    if (c.code === undefined) {
      assert.ok(codec.aarqPdu(...c.args) instanceof CosemPduType, c.name);
    } else {
      expectError(() => codec.aarqPdu(...c.args), c.code, c.message, c.name);
    }
  }
  // Missing arguments fail their own conversion; a string is not a number.
  assert.throws(() => codec.aarqPdu(0, true, false, { tag: 0 }, 0x7e1f, false, 0),
    (error) => error.code === 'NumberExpected');
  assert.throws(() => codec.aarqPdu('0', ...aarqArgs.slice(1)), (error) => error.code === 'NumberExpected');
  assert.throws(() => codec.aarqPdu(0, 1, ...aarqArgs.slice(2)), (error) => error.code === 'BooleanExpected');
  // A getter of the authentication object that throws: its own exception.
  const boom = new RangeError('tag getter');
  const hostile = { get tag() { throw boom; } };
  assert.throws(() => codec.aarqPdu(...withArg(3, hostile)), (error) => error === boom);
});

test('aarqPdu: a refused password is not echoed in the error', () => {
  const codec = new CosemCodec();
  const low = (password) => aarqArgs.map((a, i) => (i === 3 ? { tag: 1, password } : a));
  assert.throws(() => codec.aarqPdu(...low('S3cr3t-'.repeat(40))),
    (error) => error.message === 'Error creating AARQ parameters' && !error.message.includes('S3cr3t'));
  // A password that fits travels where it must: in the calling authentication value.
  assert.ok(codec.encode(codec.aarqPdu(...low('S3cr3t'))).includes(hex('AC 08 80 06 53 33 63 72 33 74')));
});

test('decode: captured GET responses and association responses', () => {
  const codec = new CosemCodec();
  for (const capture of captures.filter((c) => c.area === 'aare' || c.area === 'get-response')) {
    if (capture.expected.error) {
      expectError(() => codec.decode(hex(capture.input_hex)), 'Unknown', capture.expected.error, capture.id);
    } else {
      assert.ok(codec.decode(hex(capture.input_hex)) instanceof CosemPduType, capture.id);
    }
  }
});

test('decode: refused responses, each followed by a good one on the same codec', () => {
  const codec = new CosemCodec();
  const cases = [
    ['empty', '', 'Bad LLC bytes received'],
    ['two bytes', 'E6 E7', 'Bad LLC bytes received'],
    ['request LLC header', 'E6 E6 00 C4 01 C1 00 11 05', 'Bad LLC bytes received'],
    ['unknown tag', 'E6 E7 00 02 01 02', 'Unsupported Dlms Command: 2'],
    ['a request tag', 'E6 E7 00 05 01 02', 'Unexpected command received'],
    ['data-access result', 'E6 E7 00 C4 01 C1 01 04', 'Data access error: Undefined object'],
    ['bad data-access code', 'E6 E7 00 C4 01 C1 01 05', 'Unsupported data received'],
    ['GET body ends early', 'E6 E7 00 C4 01 C1', 'Unsupported data received'],
    ['READ block number', 'E6 E7 00 0C 01 03', 'Unsupported data received'],
    ['READ access error', 'E6 E7 00 0C 01 01 03', 'Data access error: Read/Write denied'],
    ['AARE longer than its bytes', 'E6 E7 00 61 29 A1 09', 'Invalid pdu length'],
    ['AARE without result', 'E6 E7 00 61 0B A1 09 06 07 60 85 74 05 08 01 01', 'Error parsing aare object'],
  ];
  for (const [name, bytes, message] of cases) {
    expectError(() => codec.decode(hex(bytes)), 'Unknown', message, name);
    assert.deepEqual(codec.decode(hex('E6 E7 00 C4 01 C1 00 11 05')).getUnparsedData(), hex('11 05'), name);
  }
  // Nothing of one call reaches the next: the rest of a split APDU is refused.
  assert.deepEqual(codec.decode(hex('E6 E7 00 C4 01 C1 00 09 04 41')).getUnparsedData(), hex('09 04 41'));
  expectError(() => codec.decode(hex('42 43 44')), 'Unknown', 'Bad LLC bytes received');
  // Not a Buffer: nothing is appended.
  expectError(() => codec.decode('E6E700'), 'InvalidArg', 'Failed to create reference from Buffer');
  expectError(() => codec.decode({}), 'InvalidArg', 'Failed to get Buffer pointer and length');
  assert.deepEqual(codec.decode(hex('E6 E7 00 C4 01 C1 00 11 07')).getUnparsedData(), hex('11 07'));
});

test('decode reads the Buffer once: later changes to it change nothing', () => {
  const codec = new CosemCodec();
  const input = hex('E6 E7 00 C4 01 C1 00 11 05');
  const pdu = codec.decode(input);
  input.fill(0);
  assert.deepEqual(pdu.getUnparsedData(), hex('11 05'));
});

test('decodeData: the first value of the bytes; the receive buffer is left alone', () => {
  const codec = new CosemCodec();
  assert.deepEqual(codec.decodeData(hex('11 05 FF')), { type: 17, value: 5 });
  assert.deepEqual(codec.decodeData(hex('09 06 00 00 01 00 00 FF')), { type: 9, value: hex('00 00 01 00 00 FF') });
  assert.deepEqual(codec.decodeData(hex('02 02 12 00 E1 0F FD')),
    { type: 2, value: [{ type: 18, value: 225 }, { type: 15, value: -3 }] });
  expectError(() => codec.decodeData(hex('')), 'Unknown', 'Unexpected end of data [Needed=1, Remaining=0]');
  expectError(() => codec.decodeData(hex('07')), 'Unknown', 'Unknown Data Type code : 7');
  expectError(() => codec.decodeData(hex('0D 01')), 'Unknown', 'Binary Coded Decimal data type not implemented yet');
  expectError(() => codec.decodeData(hex('15 80 00 00 00 00 00 00 00')), 'GenericFailure', 'Invalid value');
  expectError(() => codec.decodeData(5), 'InvalidArg', 'Failed to create reference from Buffer');
  // A decodeData between two decodes changes nothing for the second.
  assert.deepEqual(codec.decode(hex('E6 E7 00 C4 01 C1 00 11 01')).getUnparsedData(), hex('11 01'));
  codec.decodeData(hex('11 02'));
  assert.deepEqual(codec.decode(hex('E6 E7 00 C4 01 C1 00 11 03')).getUnparsedData(), hex('11 03'));
});

test('encode: captured GET requests', () => {
  const codec = new CosemCodec();
  for (const capture of captures.filter((c) => c.area === 'get-request')) {
    const { input } = capture;
    const make = () => {
      const d = input.descriptor;
      const descriptor = d && new CosemAttributeDescriptor(d.classId, d.instanceId, d.attributeId);
      switch (input.factory) {
        case 'GetRequestParameters.newNormalRequest':
          return GetRequestParameters.newNormalRequest(input.highPriority, input.confirmed, input.invokeId, descriptor);
        case 'GetRequestParameters.newNextRequest':
          return GetRequestParameters.newNextRequest(input.highPriority, input.confirmed, input.invokeId, input.blockNumber);
        default: {
          const access = input.accessParameters.createAccessParameters;
          const restricting = data({
            type: access.restricting.type,
            value: access.restricting.value.map((v) => ({ type: v.type, value: v.value.buffer ? hex(v.value.buffer) : v.value })),
          });
          const range = DlmsData.createAccessParameters(restricting, hex(access.from_hex), hex(access.to_hex));
          return GetRequestParameters.newNormalRequestWithAccessSelector(
            input.highPriority, input.confirmed, input.invokeId, descriptor, range);
        }
      }
    };
    assert.deepEqual(codec.encode(codec.getRequestPdu(make())), hex(capture.expected.bytes_hex), capture.id);
  }
});

test('encode: the same PDU twice, two PDUs from one parameters object, PDUs across codecs', () => {
  const a = new CosemCodec();
  const b = new CosemCodec();
  const parameters = GetRequestParameters.newNormalRequest(true, true, 1, clock);
  const first = a.getRequestPdu(parameters);
  const second = a.getRequestPdu(parameters);
  assert.notEqual(first, second);
  const expected = hex('E6 E6 00 C0 01 C1 00 08 00 00 01 00 00 FF 02 00');
  assert.deepEqual(a.encode(first), expected);
  assert.deepEqual(a.encode(first), expected);
  assert.deepEqual(b.encode(second), expected);
  // A returned Buffer is the caller's: changing it changes no later result.
  a.encode(first).fill(0);
  assert.deepEqual(a.encode(first), expected);
});

test('encode: refusals; a failed encode returns nothing and the next one is whole', () => {
  const codec = new CosemCodec();
  const refused = codec.decode(hex('E6 E7 00 C4 01 C1 00 11 05'));
  expectError(() => codec.encode(refused), 'Unknown',
    'Error, invalid pdu request received,[Expected: AARQ, ReadRequest; Received: '
    + 'GetResponse(ResponseData { data: b"\\x11\\x05" })');
  const many = (n) => Array.from({ length: n }, (_, i) => new VariableAccess(i, 0));
  expectError(() => codec.encode(codec.readReqPdu(many(256))), 'Unknown',
    'Unable to read more than 255 variables [Found=256]');
  const read255 = codec.encode(codec.readReqPdu(many(255)));
  assert.equal(read255.length, 3 + 2 + 3 * 255);
  assert.deepEqual(read255.subarray(0, 8), hex('E6 E6 00 05 FF 02 00 00'));
  expectError(() => codec.encode({}), 'InvalidArg', 'Failed to recover `NapiCosemPdu` type from napi value');
  expectError(() => codec.encode(clock), 'InvalidArg', 'Failed to recover `NapiCosemPdu` type from napi value');
  expectError(() => codec.encode(GetRequestParameters.newNextRequest(true, true, 1, 2)), 'InvalidArg',
    'Failed to recover `NapiCosemPdu` type from napi value');
  assert.deepEqual(codec.encode(codec.readReqPdu([])), hex('E6 E6 00 05 00'));
});

test('readReqPdu and readRequestPduFromParameterizedAccess', () => {
  const codec = new CosemCodec();
  // Object names: short name + 8 x index, as 16 bits.
  const pdu = codec.readReqPdu([new VariableAccess(0x100, 1), new VariableAccess(-8, 0)]);
  assert.deepEqual(codec.encode(pdu), hex('E6 E6 00 05 02 02 01 08 02 FF F8'));
  const parameter = data({ type: 17, value: 5 });
  const access = new ParameterizedAccess(new VariableAccess(0x100, 1), 2, parameter);
  const parameterized = codec.readRequestPduFromParameterizedAccess(access);
  assert.deepEqual(codec.encode(parameterized), hex('E6 E6 00 05 01 04 01 08 02 11 05'));
  assert.deepEqual(codec.encode(codec.readRequestPduFromParameterizedAccess(access)), codec.encode(parameterized));

  expectError(() => codec.readReqPdu(new VariableAccess(1, 0)), 'InvalidArg', 'Given napi value is not an array');
  expectError(() => codec.readReqPdu([new VariableAccess(1, 0), access]), 'InvalidArg',
    'Failed to recover `NapiVariableAccess` type from napi value');
  expectError(() => codec.readReqPdu([, new VariableAccess(1, 0)]), 'InvalidArg', // eslint-disable-line no-sparse-arrays
    'Failed to recover `NapiVariableAccess` type from napi value');
  expectError(() => codec.readRequestPduFromParameterizedAccess(new VariableAccess(1, 0)), 'InvalidArg',
    'Failed to recover `NapiParameterizedAccess` type from napi value');
  expectError(() => codec.getRequestPdu(clock), 'InvalidArg',
    'Failed to recover `NapiGetRequestParameters` type from napi value');
  // A getter that throws while the array is read: its own exception.
  const boom = new Error('element getter');
  const hostile = [];
  Object.defineProperty(hostile, 0, { get() { throw boom; } });
  assert.throws(() => codec.readReqPdu(hostile), (error) => error === boom);
});

test('encodeData: A-XDR bytes of a DlmsData value', () => {
  assert.deepEqual(CosemCodec.encodeData(data({ type: 17, value: 5 })), hex('11 05'));
  assert.deepEqual(CosemCodec.encodeData(data({ type: 1, value: [] })), hex('01 00'));
  assert.deepEqual(CosemCodec.encodeData(data({ type: 9, value: hex('') })), hex('09 00'));
  expectError(() => CosemCodec.encodeData(data({ type: 9, value: Buffer.alloc(256) })), 'Unknown',
    'out of range integral type conversion attempted');
  for (const wrong of [{ type: 17, value: 5 }, clock, undefined]) {
    expectError(() => CosemCodec.encodeData(wrong), 'InvalidArg', 'Failed to recover `NapiData` type from napi value');
  }
  // Static: `this` is not read.
  assert.deepEqual(CosemCodec.encodeData.call(undefined, data({ type: 18, value: 0x1234 })), hex('12 12 34'));
});

test('instance methods refuse a foreign this before reading an argument', () => {
  const message = 'Failed to unwrap exclusive reference of `NapiCosemCodec` type from napi value';
  const foreign = [{}, new HdlcCodec(), clock, undefined];
  const methods = ['aarqPdu', 'decode', 'decodeData', 'encode', 'getRequestPdu', 'readReqPdu',
    'readRequestPduFromParameterizedAccess'];
  for (const method of methods) {
    for (const self of foreign) {
      // The arguments are all wrong too: the refusal of `this` comes first.
      expectError(() => CosemCodec.prototype[method].call(self, 'x', 'y'), 'InvalidArg', message,
        `${method} on ${String(self)}`);
    }
  }
});
