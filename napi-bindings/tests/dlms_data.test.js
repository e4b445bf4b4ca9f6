'use strict';
// DlmsData, NapiBitString and the DlmsDataObject conversion in both directions.
// A DlmsData has no accessor: its value is looked at through
// CosemCodec.encodeData, and the output conversion through decodeData.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { loadCodec, hex, expectError } = require('./support');

const { DlmsData, NapiBitString, CosemCodec, CosemAttributeDescriptor, VariableAccess } =
  loadCodec();

const fromObject = (object) => DlmsData.createNapiDataFromObject(object);
const encoded = (data) => CosemCodec.encodeData(data).toString('hex');
const decoded = (bytes) => new CosemCodec().decodeData(hex(bytes));

// A DlmsDataObject of `levels` arrays, each holding the next, around an
// empty innermost one.
function nestedArrays(levels) {
  let object = { type: 1, value: [] };
  for (let level = 1; level < levels; level += 1) object = { type: 1, value: [object] };
  return object;
}

test('JavaScript cannot construct DlmsData or NapiBitString', () => {
  for (const Class of [DlmsData, NapiBitString]) {
    expectError(() => new Class(), 'GenericFailure', "Type can't be constructed directly", Class.name);
    expectError(() => new Class({ type: 17, value: 5 }), 'GenericFailure',
      "Type can't be constructed directly", Class.name);
  }
  class MyData extends DlmsData {}
  expectError(() => new MyData(), 'GenericFailure', "Type can't be constructed directly");
});

test('createNapiDataFromObject: accepted values and their A-XDR bytes', () => {
  const dateTime = hex('07 E4 01 19 06 0E 00 0A FF 80 00 00');
  const rows = [
    ['UInt8 5', { type: 17, value: 5 }, '1105'],
    ['UInt8 255', { type: 17, value: 255 }, '11ff'],
    ['UInt8 255.9, fraction dropped', { type: 17, value: 255.9 }, '11ff'],
    ['Int8 -128', { type: 15, value: -128 }, '0f80'],
    ['Int8 127', { type: 15, value: 127 }, '0f7f'],
    ['Int16 -32768', { type: 16, value: -32768 }, '108000'],
    ['UInt16 65535', { type: 18, value: 65535 }, '12ffff'],
    ['Int32 -1', { type: 5, value: -1 }, '05ffffffff'],
    ['Int32 -1.9 cut to -1', { type: 5, value: -1.9 }, '05ffffffff'],
    ['Int32 2^31 wraps', { type: 5, value: 2147483648 }, '0580000000'],
    ['UInt32 -1, no range error', { type: 6, value: -1 }, '06ffffffff'],
    ['UInt32 2^32 + 5 keeps its low bits', { type: 6, value: 2 ** 32 + 5 }, '0600000005'],
    ['UInt32 NaN gives 0', { type: 6, value: NaN }, '0600000000'],
    // The 64-bit kinds keep the whole value: the host's 64-bit reading for Int64,
    // the integer part (or a negative number's two's-complement bits) for UInt64.
    ['Int64 2^31', { type: 20, value: 2147483648 }, '140000000080000000'],
    ['Int64 -1', { type: 20, value: -1 }, '14ffffffffffffffff'],
    ['Int64 2^40', { type: 20, value: 2 ** 40 }, '140000010000000000'],
    ['Int64 -(2^40)', { type: 20, value: -(2 ** 40) }, '14ffffff0000000000'],
    ['Int64 -3.9 cut to -3', { type: 20, value: -3.9 }, '14fffffffffffffffd'],
    ['Int64 2^53 - 1', { type: 20, value: 2 ** 53 - 1 }, '14001fffffffffffff'],
    ['Int64 2^63 saturates', { type: 20, value: 2 ** 63 }, '147fffffffffffffff'],
    ['Int64 -(2^63)', { type: 20, value: -(2 ** 63) }, '148000000000000000'],
    ['Int64 -1e19 saturates', { type: 20, value: -1e19 }, '148000000000000000'],
    ['Int64 NaN gives 0', { type: 20, value: NaN }, '140000000000000000'],
    ['Int64 -Infinity gives 0', { type: 20, value: -Infinity }, '140000000000000000'],
    ['UInt64 2^32', { type: 21, value: 2 ** 32 }, '150000000100000000'],
    ['UInt64 2^53 + 2', { type: 21, value: 2 ** 53 + 2 }, '150020000000000002'],
    ['UInt64 2^63', { type: 21, value: 2 ** 63 }, '158000000000000000'],
    ['UInt64 the largest double below 2^64', { type: 21, value: 2 ** 64 - 2048 },
      '15fffffffffffff800'],
    ['UInt64 2^64 saturates', { type: 21, value: 2 ** 64 }, '15ffffffffffffffff'],
    ['UInt64 1e30 saturates', { type: 21, value: 1e30 }, '15ffffffffffffffff'],
    ['UInt64 7.9 cut to 7', { type: 21, value: 7.9 }, '150000000000000007'],
    ['UInt64 -1 is 2^64 - 1', { type: 21, value: -1 }, '15ffffffffffffffff'],
    ['UInt64 -(2^40)', { type: 21, value: -(2 ** 40) }, '15ffffff0000000000'],
    ['UInt64 -0.5 gives 0', { type: 21, value: -0.5 }, '150000000000000000'],
    ['UInt64 Infinity gives 0', { type: 21, value: Infinity }, '150000000000000000'],
    ['UInt64 NaN gives 0', { type: 21, value: NaN }, '150000000000000000'],
    ['Enum 7', { type: 22, value: 7 }, '1607'],
    ['Float32 0.1 rounded to single precision', { type: 23, value: 0.1 }, '173dcccccd'],
    ['Float32 1e39 becomes +infinity', { type: 23, value: 1e39 }, '177f800000'],
    ['Float32 -1e39 becomes -infinity', { type: 23, value: -1e39 }, '17ff800000'],
    ['Float64 0.1', { type: 24, value: 0.1 }, '183fb999999999999a'],
    ['OctetString', { type: 9, value: hex('01 02') }, '09020102'],
    ['OctetString empty', { type: 9, value: Buffer.alloc(0) }, '0900'],
    ['OctetString from a Uint8Array', { type: 9, value: new Uint8Array([7]) }, '090107'],
    ['BitString: bytes only, 8 bits each', { type: 4, value: hex('A0 01') }, '0410a001'],
    ['String', { type: 10, value: 'abc' }, '0a03616263'],
    ['StringUTF8', { type: 12, value: '\u00e9' }, '0c02c3a9'],
    ['String empty', { type: 10, value: '' }, '0a00'],
    ['DateTime of 12 bytes', { type: 25, value: dateTime }, `19${dateTime.toString('hex')}`],
    ['Date of 3 bytes, no length check', { type: 26, value: hex('07 E4 01') }, '1a07e401'],
    ['Time of 0 bytes', { type: 27, value: Buffer.alloc(0) }, '1b'],
    ['Array empty', { type: 1, value: [] }, '0100'],
    ['Structure', { type: 2, value: [{ type: 17, value: 1 }, { type: 18, value: 2 }] },
      '0202110112' + '0002'],
    ['nested lists', { type: 1, value: [{ type: 2, value: [{ type: 1, value: [] }] }] },
      '010102010100'],
    ['extra properties ignored', { type: 17, value: 5, name: 'x', unit: 27 }, '1105'],
    ['property order does not matter', { value: 5, type: 17 }, '1105'],
    ['null type of another property', { type: 17, value: 5, scaler: null }, '1105'],
    ['inherited properties are read', Object.create({ type: 17, value: 9 }), '1109'],
    ['getters are read', { get type() { return 18; }, get value() { return 258; } }, '120102'],
    ['64 levels of lists', nestedArrays(64), `${'0101'.repeat(63)}0100`],
  ];
  for (const [name, object, bytes] of rows) {
    const data = fromObject(object);
    assert.ok(data instanceof DlmsData, name);
    assert.equal(encoded(data), bytes, name);
  }
});

test('createNapiDataFromObject: refusals', () => {
  const unknown = (message) => ['Unknown', message];
  const throwingValue = (type) => ({ type, get value() { throw new Error('value was read'); } });
  const rows = [
    ['empty object', {}, ...unknown("Field 'type' not found")],
    ['value without type', { value: 5 }, ...unknown("Field 'type' not found")],
    ['type undefined', { type: undefined, value: 5 }, ...unknown("Field 'type' not found")],
    ['a number in place of the object', 5, ...unknown("Field 'type' not found")],
    ['a string in place of the object', 'x', ...unknown("Field 'type' not found")],
    ['type a string', { type: '17', value: 5 }, 'NumberExpected',
      'Expected a number for `u8`, found String'],
    ['type null', { type: null, value: 5 }, 'NumberExpected',
      'Expected a number for `u8`, found Null'],
    ['type 256', { type: 256, value: 5 }, 'GenericFailure', 'Failed to convert u32 to u8'],
    ['type -1', { type: -1, value: 5 }, 'GenericFailure', 'Failed to convert u32 to u8'],
    ...[7, 8, 11, 14, 28, 127, 130, 253, 254, 255].map((type) =>
      [`type ${type}`, { type, value: 5 }, ...unknown(`Unknown Data Type code : ${type}`)]),
    ['None', { type: 0, value: null }, ...unknown('Unsupported data type')],
    ['Boolean', { type: 3, value: true }, ...unknown('Unsupported data type')],
    ['BinaryCodedDesimal', { type: 13, value: hex('12') }, ...unknown('Unsupported data type')],
    ['CompactArray', { type: 19, value: [] }, ...unknown('Unsupported data type')],
    ['ByRef', { type: 128, value: 1 }, ...unknown('Unsupported data type')],
    ['RawData', { type: 129, value: hex('11 05') }, ...unknown('Unsupported data type')],
    ['unsupported type: value never read', throwingValue(3), ...unknown('Unsupported data type')],
    ['OctetString without value', { type: 9 }, ...unknown("Field 'value' not found")],
    ['OctetString value undefined', { type: 9, value: undefined },
      ...unknown("Field 'value' not found")],
    ['UInt8 256', { type: 17, value: 256 }, 'GenericFailure', 'Failed to convert u32 to u8'],
    ['UInt8 -1', { type: 17, value: -1 }, 'GenericFailure', 'Failed to convert u32 to u8'],
    ['Enum 256', { type: 22, value: 256 }, 'GenericFailure', 'Failed to convert u32 to u8'],
    ['Int8 128', { type: 15, value: 128 }, 'GenericFailure', 'Failed to convert i32 to i8'],
    ['Int8 -129', { type: 15, value: -129 }, 'GenericFailure', 'Failed to convert i32 to i8'],
    ['Int16 32768', { type: 16, value: 32768 }, 'GenericFailure', 'Failed to convert i32 to i16'],
    ['UInt16 65536', { type: 18, value: 65536 }, 'GenericFailure',
      'Failed to convert u32 to u16'],
    ['UInt8 a string', { type: 17, value: '5' }, 'NumberExpected',
      'Expected a number for `u8`, found String'],
    ['Int32 null', { type: 5, value: null }, 'NumberExpected',
      'Expected a number for `i32`, found Null'],
    ['UInt64 a BigInt', { type: 21, value: 5n }, 'NumberExpected',
      'Expected a number for `u32`, found Unknown'],
    ['Float64 a boolean', { type: 24, value: true }, 'NumberExpected',
      'Expected a number for `f64`, found Boolean'],
    ['String a number', { type: 10, value: 5 }, 'StringExpected',
      'Expected a string for `String`, found Number 5'],
    ['StringUTF8 a Buffer', { type: 12, value: hex('61') }, 'StringExpected',
      'Expected a string for `String`, found {"type":"Buffer","data":[97]}'],
    ['OctetString a string', { type: 9, value: 'ab' }, 'InvalidArg',
      'Failed to create reference from Buffer'],
    ['OctetString an array', { type: 9, value: [1, 2] }, 'InvalidArg',
      'Failed to get Buffer pointer and length'],
    ['Date a number', { type: 26, value: 5 }, 'InvalidArg', 'Failed to create reference from Buffer'],
    ['Array a string', { type: 1, value: 'x' }, 'InvalidArg', 'Given napi value is not an array'],
    ['Structure an object', { type: 2, value: { 0: { type: 17, value: 1 }, length: 1 } },
      'InvalidArg', 'Given napi value is not an array'],
    ['Array holding a number', { type: 1, value: [5] }, ...unknown("Field 'type' not found")],
    ['second element refused, no index in the message',
      { type: 2, value: [{ type: 17, value: 1 }, { type: 3, value: true }] },
      ...unknown('Unsupported data type')],
    ['element error kept as it is', { type: 1, value: [{ type: 1, value: [{ type: 17, value: 300 }] }] },
      'GenericFailure', 'Failed to convert u32 to u8'],
    ['65 levels of lists', nestedArrays(65), ...unknown('DLMS data nested too deeply [Max=64]')],
  ];
  for (const [name, object, code, message] of rows) {
    expectError(() => fromObject(object), code, message, name);
  }
  // No property can be read from undefined or null: the host's own TypeError
  // reaches the caller.
  assert.throws(() => fromObject(undefined), TypeError);
  assert.throws(() => fromObject(null), TypeError);
  assert.throws(() => fromObject({ type: 1, value: [null] }), TypeError);
  assert.throws(() => fromObject({ type: 1, value: [, { type: 17, value: 1 }] }), TypeError);
});

test('createNapiDataFromObject: exceptions of getters reach the caller unchanged', () => {
  const failure = new RangeError('from a getter');
  const rows = [
    ['type getter', { get type() { throw failure; }, value: 5 }],
    ['value getter', { type: 17, get value() { throw failure; } }],
    ['element getter', { type: 1, value: [{ type: 17, value: 1 }, { get type() { throw failure; } }] }],
    ['toJSON of a value rendered in a message', { type: 10, value: { toJSON() { throw failure; } } }],
  ];
  for (const [name, object] of rows) {
    assert.throws(() => fromObject(object), (error) => error === failure, name);
  }
});

test('createNapiDataFromObject: cyclic and very deep objects fail cleanly', () => {
  const cyclic = { type: 1, value: [] };
  cyclic.value.push(cyclic);
  expectError(() => fromObject(cyclic), 'Unknown', 'DLMS data nested too deeply [Max=64]');

  const cyclicStructure = { type: 2, value: [{ type: 17, value: 1 }] };
  cyclicStructure.value.push({ type: 1, value: [cyclicStructure] });
  expectError(() => fromObject(cyclicStructure), 'Unknown', 'DLMS data nested too deeply [Max=64]');

  expectError(() => fromObject(nestedArrays(100000)), 'Unknown',
    'DLMS data nested too deeply [Max=64]');

  // A sparse array of the largest length fails at its first hole instead of
  // being fetched whole.
  const sparse = [];
  sparse.length = 2 ** 32 - 1;
  assert.throws(() => fromObject({ type: 1, value: sparse }), TypeError);
});

test('createNapiDataFromObject: the input object is not changed and the value is a copy', () => {
  const bytes = hex('01 02 03');
  const object = { type: 2, value: [{ type: 9, value: bytes }, { type: 10, value: 'ab' }] };
  const snapshot = JSON.stringify(object);
  const data = fromObject(object);
  assert.equal(JSON.stringify(object), snapshot);
  bytes[0] = 0xff;
  object.value.push({ type: 17, value: 1 });
  assert.equal(encoded(data), '0202' + '0903010203' + '0a026162');
});

test('decodeData: DlmsDataObjects written for each kind', () => {
  const rows = [
    ['None', '00', { type: 0, value: null }],
    ['Boolean', '03 01', { type: 3, value: true }],
    ['Boolean false', '03 00', { type: 3, value: false }],
    ['UInt8', '11 FF', { type: 17, value: 255 }],
    ['Int8', '0F FF', { type: 15, value: -1 }],
    ['UInt16', '12 FF FF', { type: 18, value: 65535 }],
    ['Int16', '10 80 00', { type: 16, value: -32768 }],
    ['UInt32', '06 FF FF FF FF', { type: 6, value: 4294967295 }],
    ['Int32', '05 80 00 00 00', { type: 5, value: -2147483648 }],
    ['Int64 -1', '14 FF FF FF FF FF FF FF FF', { type: 20, value: -1 }],
    ['Int64 max as the nearest double', '14 7F FF FF FF FF FF FF FF',
      { type: 20, value: 9223372036854775807 }],
    ['UInt64 2^63 - 1', '15 7F FF FF FF FF FF FF FF', { type: 21, value: 9223372036854775807 }],
    ['UInt64 2^53 + 1', '15 00 20 00 00 00 00 00 01', { type: 21, value: 9007199254740992 }],
    ['Enum', '16 07', { type: 22, value: 7 }],
    ['Float32 widened exactly', '17 3D CC CC CD', { type: 23, value: 0.10000000149011612 }],
    ['Float64', '18 3F B9 99 99 99 99 99 9A', { type: 24, value: 0.1 }],
    ['String', '0A 02 61 62', { type: 10, value: 'ab' }],
    ['StringUTF8', '0C 02 C3 A9', { type: 12, value: '\u00e9' }],
    ['OctetString', '09 02 01 02', { type: 9, value: hex('01 02') }],
    ['OctetString empty', '09 00', { type: 9, value: Buffer.alloc(0) }],
    ['BitString: its bytes only', '04 0C A0 F0', { type: 4, value: hex('A0 F0') }],
    ['DateTime', '19 07 E4 01 19 06 0E 00 0A FF 80 00 00',
      { type: 25, value: hex('07 E4 01 19 06 0E 00 0A FF 80 00 00') }],
    ['Date', '1A 07 E4 01 19 06', { type: 26, value: hex('07 E4 01 19 06') }],
    ['Time', '1B 0E 00 0A FF', { type: 27, value: hex('0E 00 0A FF') }],
    ['Array empty', '01 00', { type: 1, value: [] }],
    ['Structure', '02 02 11 01 03 00',
      { type: 2, value: [{ type: 17, value: 1 }, { type: 3, value: false }] }],
    ['element that failed to decode', '01 02 0C 01 FF 11 05',
      { type: 1, value: [{ type: 254, value: 'Unable to cast data' }, { type: 17, value: 5 }] }],
  ];
  for (const [name, bytes, expected] of rows) {
    const object = decoded(bytes);
    assert.deepEqual(object, expected, name);
    assert.deepEqual(Object.keys(object), ['type', 'value'], name);
    assert.equal(Object.getPrototypeOf(object), Object.prototype, name);
  }
  const buffer = decoded('09 02 01 02').value;
  assert.ok(Buffer.isBuffer(buffer));
});

test('decodeData: plain own properties, and every Buffer a new one holding only its bytes', () => {
  const input = hex('02 04 09 02 01 02 01 02 09 02 01 02 1A 07 E4 01 19 06 09 00 11 05');
  const tree = new CosemCodec().decodeData(input);
  const objects = [];
  const walk = (object) => {
    objects.push(object);
    if (Array.isArray(object.value)) object.value.forEach(walk);
  };
  walk(tree);
  assert.equal(objects.length, 7);
  for (const object of objects) {
    assert.deepEqual(Object.getOwnPropertyDescriptors(object), {
      type: { value: object.type, writable: true, enumerable: true, configurable: true },
      value: { value: object.value, writable: true, enumerable: true, configurable: true },
    });
    assert.deepEqual(Reflect.ownKeys(object), ['type', 'value']);
  }
  const buffers = objects.map((object) => object.value).filter(Buffer.isBuffer);
  assert.deepEqual(buffers.map((buffer) => buffer.toString('hex')),
    ['0102', '0102', '07e4011906', '']);
  for (const buffer of buffers) {
    assert.equal(buffer.byteOffset, 0);
    assert.equal(buffer.buffer.byteLength, buffer.length);
    assert.notEqual(buffer.buffer, input.buffer);
  }
  assert.equal(new Set(buffers.map((buffer) => buffer.buffer)).size, buffers.length);
  buffers[0].fill(0xff);
  assert.deepEqual(buffers[1], hex('01 02'));
  assert.deepEqual(new CosemCodec().decodeData(input), {
    type: 2,
    value: [
      { type: 9, value: hex('01 02') },
      { type: 1, value: [{ type: 9, value: hex('01 02') }, { type: 26, value: hex('07 E4 01 19 06') }] },
      { type: 9, value: Buffer.alloc(0) },
      { type: 17, value: 5 },
    ],
  });
});

test('decodeData: refusals of the output conversion', () => {
  const rows = [
    ['UInt64 2^63', '15 80 00 00 00 00 00 00 00', 'GenericFailure', 'Invalid value'],
    ['UInt64 max', '15 FF FF FF FF FF FF FF FF', 'GenericFailure', 'Invalid value'],
    ['UInt64 2^63 inside a structure', '02 02 11 01 15 80 00 00 00 00 00 00 00',
      'GenericFailure', 'Invalid value'],
  ];
  for (const [name, bytes, code, message] of rows) {
    expectError(() => decoded(bytes), code, message, name);
  }
});

test('decodeData then createNapiDataFromObject gives back the captured bytes', () => {
  // Captures from the test suites of other DLMS/COSEM implementations (each
  // entry names its source); the decoded objects are checked by the CosemCodec tests.
  const fixtures = JSON.parse(fs.readFileSync(
    path.join(__dirname, 'fixtures', 'axdr_captures.json'), 'utf8'));
  const cases = fixtures.filter((entry) => entry.area === 'axdr-decode');
  assert.ok(cases.length > 0);
  const refusesNone = (object) => object.type === 0 ||
    (Array.isArray(object.value) && object.value.some(refusesNone));
  for (const entry of cases) {
    const object = decoded(entry.input_hex);
    if (refusesNone(object)) {
      // Null data is written but not read back.
      expectError(() => fromObject(object), 'Unknown', 'Unsupported data type', entry.id);
      continue;
    }
    const bytes = encoded(fromObject(object));
    assert.ok(entry.input_hex.startsWith(bytes), entry.id);
  }
});

test('Float32 survives a round trip only as its single-precision value', () => {
  const data = fromObject({ type: 23, value: 0.1 });
  assert.deepEqual(decoded(encoded(data)), { type: 23, value: 0.10000000149011612 });
});

test('64-bit integers: every safe integer survives encodeData and decodeData', () => {
  const codec = new CosemCodec();
  const values = [0, 1, 2 ** 31 - 1, 2 ** 31, 2 ** 32 - 1, 2 ** 32, 2 ** 40 + 3, 2 ** 53 - 1];
  let x = 0x2545f491;  // xorshift32: safe integers of every magnitude
  for (let i = 0; i < 200; i += 1) {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    values.push(Math.floor((x / 2 ** 32) * 2 ** (i % 54)));
  }
  for (const value of values) {
    for (const [type, sample] of [[20, value], [20, -value || 0], [21, value]]) {
      const bytes = CosemCodec.encodeData(fromObject({ type, value: sample }));
      assert.deepEqual(codec.decodeData(bytes), { type, value: sample }, `${type} ${sample}`);
    }
  }
});

test('createAccessParameters builds the range selection structure', () => {
  const restricting = fromObject({
    type: 2,
    value: [
      { type: 18, value: 8 },
      { type: 9, value: hex('00 00 01 00 00 FF') },
      { type: 15, value: 2 },
      { type: 18, value: 0 },
    ],
  });
  const restrictingBytes = encoded(restricting);
  const from = hex('07 E2 06 01 FF 00 03 00 FF FF 88 80');
  const to = hex('07 E5 01 06 FF 00 03 00 FF FF C4 00');
  const parameters = DlmsData.createAccessParameters(restricting, from, to);
  assert.ok(parameters instanceof DlmsData);
  const expected = `0204${restrictingBytes}090c${from.toString('hex')}090c${to.toString('hex')}0100`;
  assert.equal(encoded(parameters), expected);

  // The arguments stay as they were, and later changes to them do not reach
  // the result.
  assert.equal(encoded(restricting), restrictingBytes);
  from.fill(0);
  to.fill(0);
  assert.equal(encoded(parameters), expected);

  const empty = DlmsData.createAccessParameters(fromObject({ type: 17, value: 1 }),
    Buffer.alloc(0), Buffer.alloc(0));
  assert.equal(encoded(empty), '0204' + '1101' + '0900' + '0900' + '0100');
});

test('createAccessParameters: refusals', () => {
  const data = fromObject({ type: 17, value: 1 });
  const bytes = hex('01');
  const notData = "Failed to recover `NapiData` type from napi value";
  const rows = [
    ['plain object', [{ type: 17, value: 1 }, bytes, bytes], 'InvalidArg', notData],
    ['VariableAccess', [new VariableAccess(1, 0), bytes, bytes], 'InvalidArg', notData],
    ['CosemAttributeDescriptor', [new CosemAttributeDescriptor(8, [1], 2), bytes, bytes],
      'InvalidArg', notData],
    ['missing arguments', [], 'InvalidArg', notData],
    ['from a string', [data, 'x', bytes], 'InvalidArg', 'Failed to create reference from Buffer'],
    ['to an array', [data, bytes, [1]], 'InvalidArg', 'Failed to get Buffer pointer and length'],
    ['to missing', [data, bytes], 'InvalidArg', 'Failed to create reference from Buffer'],
    // The structure would hold 65 levels of lists.
    ['restricting object of 64 levels', [fromObject(nestedArrays(64)), bytes, bytes], 'Unknown',
      'DLMS data nested too deeply [Max=64]'],
  ];
  for (const [name, args, code, message] of rows) {
    expectError(() => DlmsData.createAccessParameters(...args), code, message, name);
  }
  const deepest = DlmsData.createAccessParameters(fromObject(nestedArrays(63)), bytes, bytes);
  assert.equal(encoded(deepest), `0204${'0101'.repeat(62)}0100` + '090101' + '090101' + '0100');
});

test('NapiBitString.getBit on the bit strings of an AARE', () => {
  // AARE accepting high-level security (peer capture "aare-no-ciher-hls-ok" of
  // the oracle): responder ACSE requirements 88 02 07 80 (one bit), and a
  // responding authentication value whose unused-bit count (0x80) exceeds its
  // nine data bytes, so its bit count wraps far beyond them.
  const aare = hex('e6e7006142a109060760857405080101a203020100a305a10302010e880207808907608574' +
    '05080205aa0a8008503677524a323146be10040e0800065f1f040000501f01f40007');
  const params = new CosemCodec().decode(aare).getParams();
  const requirements = params.responderAcseRequirements;
  const authentication = params.respondingAuthenticationValue;
  assert.ok(requirements instanceof NapiBitString);
  assert.ok(authentication instanceof NapiBitString);

  const outOfBounds = ['GenericFailure', 'index out of bounds'];
  const rows = [
    ['requirements bit 0', requirements, 0, true],
    ['requirements bit 0.9', requirements, 0.9, true],
    ['requirements bit 1', requirements, 1, outOfBounds],
    ['requirements bit 7', requirements, 7, outOfBounds],
    ['requirements bit 2^32 - 1', requirements, 2 ** 32 - 1, outOfBounds],
    ['requirements bit 2^32 wraps to 0', requirements, 2 ** 32, true],
    ['authentication bit 0 of 08', authentication, 0, false],
    ['authentication bit 4 of 08', authentication, 4, true],
    ['authentication bit 9 of 50', authentication, 9, true],
    ['authentication last stored bit', authentication, 71, false],
    ['authentication bit past the bytes', authentication, 72, outOfBounds],
    ['authentication bit far past the bytes', authentication, 1e6, outOfBounds],
  ];
  for (const [name, bits, index, expected] of rows) {
    if (Array.isArray(expected)) expectError(() => bits.getBit(index), ...expected, name);
    else assert.equal(bits.getBit(index), expected, name);
  }
  expectError(() => requirements.getBit('0'), 'NumberExpected',
    'Expected a number for `u32`, found String');
  expectError(() => requirements.getBit(), 'NumberExpected',
    'Expected a number for `u32`, found Undefined');
  expectError(() => NapiBitString.prototype.getBit.call(fromObject({ type: 17, value: 1 }), 0),
    'InvalidArg', 'Failed to unwrap exclusive reference of `NapiBitString` type from napi value');
  // Each call of getParams makes new instances.
  assert.notEqual(new CosemCodec().decode(aare).getParams().responderAcseRequirements,
    requirements);
});
