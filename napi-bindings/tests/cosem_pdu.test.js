'use strict';
// CosemPduType: the four accessors over every PDU kind, the AARQ and AARE
// parameter objects (key order, kinds of values, the odd keys), fresh results,
// refused construction and a foreign `this`.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCodec, hex, expectError } = require('./support');
const captures = require('./fixtures/cosem_captures.json');

const {
  CosemCodec, CosemPduType, NapiBitString, HdlcCodec, HdlcAddress,
  GetRequestParameters, CosemAttributeDescriptor, VariableAccess,
} = loadCodec();

const codec = new CosemCodec();

// A response APDU behind the LLC header E6 E7 00.
const response = (apdu) => codec.decode(hex(`E6 E7 00 ${apdu}`));

// An AARE from its content elements (BER, hex): 61, the length, the content.
function aare(...elements) {
  const content = hex(elements.join(''));
  return Buffer.concat([hex('E6 E7 00 61'), Buffer.from([content.length]), content]);
}

// Usual elements of an accepted DLMS association (IEC 62056-53 AARE).
const contextName = 'A1 09 06 07 60 85 74 05 08 01 01';
const accepted = 'A2 03 02 01 00';
const noDiagnostic = 'A3 05 A1 03 02 01 00';
const initiateResponse = 'BE 10 04 0E 08 00 06 5F 1F 04 00 00 50 1F 01 F4 00 07';

const aarqNone = () => codec.aarqPdu(0, true, false, { tag: 0 }, 0xf87e00, false, 0, 1200);
const aarqLow = () =>
  codec.aarqPdu(0, true, false, { tag: 1, password: '12345678' }, 0xf87e00, false, 0, 1200);
const descriptor = new CosemAttributeDescriptor(8, [0, 0, 1, 0, 0, 255], 2);

// One PDU of every kind, with what each accessor gives for it.
const noBlock = { error: "This CosemPdu doesn't contain block number" };
const noParams = { error: "This CosemPdu doesn't contain params" };
const noData = { error: "This CosemPdu doesn't contain data" };
const kinds = [
  { name: 'Aarq', make: aarqNone, block: noBlock, last: true, params: 'object', data: noData },
  {
    name: 'Aare',
    make: () => codec.decode(aare(contextName, accepted, noDiagnostic, initiateResponse)),
    block: noBlock, last: true, params: 'object', data: noData,
  },
  {
    name: 'ReadRequest',
    make: () => codec.readReqPdu([new VariableAccess(0x100, 1)]),
    block: noBlock, last: true, params: noParams, data: noData,
  },
  {
    name: 'ReadResponse',
    make: () => response('0C 01 00 11 05'),
    block: noBlock, last: true, params: noParams, data: '11 05',
  },
  {
    name: 'GetRequest',
    make: () => codec.getRequestPdu(GetRequestParameters.newNormalRequest(true, true, 1, descriptor)),
    block: noBlock, last: true, params: noParams, data: noData,
  },
  {
    name: 'GetResponse',
    make: () => response('C4 01 C1 00 09 02 12 34'),
    block: noBlock, last: true, params: noParams, data: '09 02 12 34',
  },
  {
    name: 'GetResponseWithDataBlock, not last',
    make: () => response('C4 02 C1 00 00 00 00 01 00 04 31 32 33 34'),
    block: 1, last: false, params: noParams, data: '31 32 33 34',
  },
  {
    name: 'GetResponseWithDataBlock, last, highest block number',
    make: () => response('C4 02 C1 01 FF FF FF FF 00 82 00 02 AA BB'),
    block: 4294967295, last: true, params: noParams, data: 'AA BB',
  },
];

test('each accessor answers by the PDU kind', () => {
  for (const kind of kinds) {
    const pdu = kind.make();
    assert.ok(pdu instanceof CosemPduType, kind.name);
    if (kind.block.error) {
      expectError(() => pdu.getBlockNumber(), 'Unknown', kind.block.error, kind.name);
    } else {
      assert.equal(pdu.getBlockNumber(), kind.block, kind.name);
    }
    assert.equal(pdu.getLastBlock(), kind.last, kind.name);
    if (kind.params.error) {
      expectError(() => pdu.getParams(), 'Unknown', kind.params.error, kind.name);
    } else {
      assert.equal(typeof pdu.getParams(), 'object', kind.name);
    }
    if (kind.data.error) {
      expectError(() => pdu.getUnparsedData(), 'Unknown', kind.data.error, kind.name);
    } else {
      assert.deepEqual(pdu.getUnparsedData(), hex(kind.data), kind.name);
    }
  }
});

test('a failed accessor leaves the PDU usable', () => {
  const pdu = response('C4 01 C1 00 11 05');
  expectError(() => pdu.getParams(), 'Unknown', "This CosemPdu doesn't contain params");
  assert.deepEqual(pdu.getUnparsedData(), hex('11 05'));
});

test('AARQ parameters: key order for no and for low-level authentication', () => {
  const none = aarqNone().getParams();
  assert.deepEqual(Object.keys(none), ['protocolVersion', 'applicationContextName', 'userInformation']);
  assert.equal(none.protocolVersion, 0);
  assert.deepEqual(none.applicationContextName, hex('60 85 74 05 08 01 01'));
  assert.ok(Buffer.isBuffer(none.userInformation));

  const low = aarqLow().getParams();
  assert.deepEqual(Object.keys(low), [
    'protocolVersion', 'applicationContextName', 'senderAcseRequirements', 'mechanismName',
    'callingAuthValue', 'userInformation',
  ]);
  // The AARQ shows the mechanism name as a Buffer (the AARE as an array).
  assert.ok(Buffer.isBuffer(low.mechanismName));
  assert.deepEqual(low.mechanismName, hex('60 85 74 05 08 02 01'));
  assert.deepEqual(low.callingAuthValue, hex('AC 0A 80 08 31 32 33 34 35 36 37 38'));
  const requirements = low.senderAcseRequirements;
  assert.ok(requirements instanceof NapiBitString);
  assert.equal(requirements.getBit(0), true);
  expectError(() => requirements.getBit(1), 'GenericFailure', 'index out of bounds');
  // Absent fields leave their keys out; they are not set to undefined.
  assert.equal('calledAeInvactionId' in low, false);
  assert.equal('implementationInformation' in low, false);
});

test('AARE parameters: every key in order, with the kinds that differ from the AARQ', () => {
  const bytes = aare(
    contextName, accepted, noDiagnostic,
    'A4 03 02 01 07', // responding AP title: an INTEGER 7
    'A5 03 04 01 AA', // responding AE qualifier
    'A6 03 02 01 03', // responding AP invocation id
    'A7 03 02 01 04', // responding AE invocation id
    '88 02 07 80', // responder ACSE requirements
    '89 07 60 85 74 05 08 02 01', // mechanism name
    'AA 0A 80 08 31 32 33 34 35 36 37 38', // responding authentication value
    '9D 02 41 42', // implementation information "AB"
    initiateResponse,
  );
  const params = codec.decode(bytes).getParams();
  assert.deepEqual(Object.keys(params), [
    'protocolVersion', 'applicationContextName', 'result', 'resultSrcDiagnostic',
    'respondingApTitle', 'respondingAeQualifier', 'respondingApInvocationId',
    'respondingAeInvocationId', 'responderAcseRequirements', 'mechanismName',
    'respondingAuthenticationValue', 'implementationInformation', 'UserInformation',
  ]);
  assert.equal(params.result, 0);
  assert.equal(params.resultSrcDiagnostic, 0);
  assert.equal(params.respondingApTitle, 7);
  assert.deepEqual(params.respondingAeQualifier, hex('04 01 AA'));
  assert.equal(params.respondingApInvocationId, 3);
  assert.equal(params.respondingAeInvocationId, 4);
  assert.ok(params.responderAcseRequirements instanceof NapiBitString);
  assert.equal(params.responderAcseRequirements.getBit(0), true);
  expectError(() => params.responderAcseRequirements.getBit(1), 'GenericFailure',
    'index out of bounds');
  // Plain arrays of byte values, neither Buffers nor strings.
  assert.ok(Array.isArray(params.mechanismName));
  assert.deepEqual(params.mechanismName, [0x60, 0x85, 0x74, 0x05, 0x08, 0x02, 0x01]);
  assert.ok(Array.isArray(params.implementationInformation));
  assert.deepEqual(params.implementationInformation, [65, 66]);
  // The authentication value is a bit string over the bytes after the first
  // (taken as the unused-bit count): the bits end with the eight stored bytes.
  const value = params.respondingAuthenticationValue;
  assert.ok(value instanceof NapiBitString);
  assert.equal(value.getBit(4), true); // 0x08 = 0000 1000
  expectError(() => value.getBit(72), 'GenericFailure', 'index out of bounds');
  assert.deepEqual(params.UserInformation, hex('08 00 06 5F 1F 04 00 00 50 1F 01 F4 00 07'));
  assert.equal('userInformation' in params, false);
});

test('results are new values: no sharing between calls, no way back into the PDU', () => {
  const pdu = response('C4 01 C1 00 09 02 12 34');
  const first = pdu.getUnparsedData();
  const second = pdu.getUnparsedData();
  assert.notEqual(first, second);
  first.fill(0);
  assert.deepEqual(pdu.getUnparsedData(), hex('09 02 12 34'));

  const association = codec.decode(aare(contextName, accepted, noDiagnostic,
    '89 07 60 85 74 05 08 02 01', '88 02 07 80', initiateResponse));
  const a = association.getParams();
  const b = association.getParams();
  assert.notEqual(a.mechanismName, b.mechanismName);
  assert.notEqual(a.responderAcseRequirements, b.responderAcseRequirements);
  a.mechanismName.length = 0;
  a.UserInformation.fill(0);
  assert.deepEqual(association.getParams().mechanismName, b.mechanismName);
  assert.deepEqual(association.getParams().UserInformation, b.UserInformation);
});

test('CosemPduType cannot be constructed from JavaScript', () => {
  expectError(() => new CosemPduType(), 'Unknown', "Can't construct CosemPdu directly");
});

test('a foreign this is refused before anything is read', () => {
  const frame = HdlcCodec.snrm(HdlcAddress.createOneByteAddress(1),
    HdlcAddress.createOneByteAddress(16));
  const foreign = [{}, frame, codec, new VariableAccess(1, 0), undefined, 5];
  const message = 'Failed to unwrap exclusive reference of `NapiCosemPdu` type from napi value';
  for (const method of ['getBlockNumber', 'getLastBlock', 'getParams', 'getUnparsedData']) {
    for (const self of foreign) {
      expectError(() => CosemPduType.prototype[method].call(self), 'InvalidArg', message,
        `${method} on ${String(self)}`);
    }
  }
});

// The oracle's association responses and GET responses, decoded and read
// through the accessors.
const fromBuffer = (value) => {
  if (value === null || typeof value !== 'object') return value;
  if ('buffer' in value) return hex(value.buffer);
  return value;
};

test('captured AAREs: getParams', () => {
  for (const capture of captures.filter((c) => c.area === 'aare')) {
    const pdu = codec.decode(hex(capture.input_hex));
    const params = pdu.getParams();
    const expected = capture.expected.params;
    const optional = capture.expected.implementation_defined_keys ?? [];
    assert.deepEqual(Object.keys(params).filter((key) => !optional.includes(key)),
      Object.keys(expected), capture.id);
    for (const [key, want] of Object.entries(expected)) {
      if (want && typeof want === 'object' && 'NapiBitString' in want) {
        assert.ok(params[key] instanceof NapiBitString, `${capture.id} ${key}`);
        const { num_bits: bits, data } = want.NapiBitString;
        if (typeof bits === 'number') {
          // Every stored bit reads, the next one is out of bounds.
          const stored = hex(data);
          for (let i = 0; i < bits; i += 1) {
            const bit = (stored[i >> 3] & (0x80 >> (i & 7))) !== 0;
            assert.equal(params[key].getBit(i), bit, `${capture.id} ${key} bit ${i}`);
          }
          expectError(() => params[key].getBit(bits), 'GenericFailure', 'index out of bounds');
        }
      } else {
        assert.deepEqual(params[key], fromBuffer(want), `${capture.id} ${key}`);
      }
    }
    assert.equal(pdu.getLastBlock(), true, capture.id);
  }
});

test('captured GET responses: data, block number, last block', () => {
  for (const capture of captures.filter((c) => c.area === 'get-response')) {
    const { expected } = capture;
    if ('error' in expected) {
      expectError(() => codec.decode(hex(capture.input_hex)), 'Unknown', expected.error, capture.id);
      continue;
    }
    const pdu = codec.decode(hex(capture.input_hex));
    const data = pdu.getUnparsedData();
    assert.equal(data.length, expected.unparsedData_length, capture.id);
    if (expected.unparsedData_hex) assert.deepEqual(data, hex(expected.unparsedData_hex), capture.id);
    if (expected.unparsedData_prefix_hex) {
      const prefix = hex(expected.unparsedData_prefix_hex);
      assert.deepEqual(data.subarray(0, prefix.length), prefix, capture.id);
    }
    assert.equal(pdu.getLastBlock(), expected.lastBlock, capture.id);
    if (typeof expected.blockNumber === 'number') {
      assert.equal(pdu.getBlockNumber(), expected.blockNumber, capture.id);
    } else {
      expectError(() => pdu.getBlockNumber(), 'Unknown', expected.blockNumber.error, capture.id);
    }
    if (expected.decodeData) assert.deepEqual(codec.decodeData(data), expected.decodeData, capture.id);
  }
});
