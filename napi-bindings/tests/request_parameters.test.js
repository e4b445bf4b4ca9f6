'use strict';
// The request parameter classes: CosemAttributeDescriptor, GetRequestParameters,
// VariableAccess and ParameterizedAccess. They have no getters; what they hold
// is looked at through the requests that CosemCodec encodes from them.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCodec, hex, expectError } = require('./support');

const {
  CosemAttributeDescriptor, GetRequestParameters, VariableAccess, ParameterizedAccess,
  DlmsData, CosemCodec,
} = loadCodec();

const codec = new CosemCodec();
const getRequestBytes = (parameters) =>
  codec.encode(codec.getRequestPdu(parameters)).toString('hex');
const readRequestBytes = (accesses) => codec.encode(codec.readReqPdu(accesses)).toString('hex');
const parameterizedBytes = (access) =>
  codec.encode(codec.readRequestPduFromParameterizedAccess(access)).toString('hex');
const dataOf = (object) => DlmsData.createNapiDataFromObject(object);

const notDescriptor = 'Failed to recover `NapiCosemAttributeDescriptor` type from napi value';
const notVariableAccess = 'Failed to recover `NapiVariableAccess` type from napi value';
const notData = 'Failed to recover `NapiData` type from napi value';

test('CosemAttributeDescriptor.encodeToBuffer: class id, instance id as given, attribute id', () => {
  const rows = [
    ['clock time', [8, [0, 0, 1, 0, 0, 255], 2], '0008' + '0000010000ff' + '02'],
    ['empty instance id', [8, [], 2], '000802'],
    ['largest class id, attribute -1', [0xffff, [1], -1], 'ffff01ff'],
    ['attribute -128', [1, [1], -128], '00010180'],
    ['attribute 127', [1, [1], 127], '0001017f'],
    ['fractions dropped', [8.7, [255.9], 2.2], '0008ff02'],
    ['instance id of 9 bytes', [3, [1, 2, 3, 4, 5, 6, 7, 8, 9], 0], '0003' + '010203040506070809' + '00'],
    ['extra arguments ignored', [8, [1], 2, 'extra'], '00080102'],
  ];
  for (const [name, args, bytes] of rows) {
    const descriptor = new CosemAttributeDescriptor(...args);
    const buffer = descriptor.encodeToBuffer();
    assert.ok(Buffer.isBuffer(buffer), name);
    assert.equal(buffer.toString('hex'), bytes, name);
  }
  // Every call returns a new Buffer; changing one changes nothing else.
  const descriptor = new CosemAttributeDescriptor(8, [1, 2], 2);
  const first = descriptor.encodeToBuffer();
  first.fill(0);
  assert.equal(descriptor.encodeToBuffer().toString('hex'), '0008010202');
  // The instance id array is copied at construction.
  const instance = [1, 2];
  const copied = new CosemAttributeDescriptor(8, instance, 2);
  instance[0] = 9;
  assert.equal(copied.encodeToBuffer().toString('hex'), '0008010202');
});

test('CosemAttributeDescriptor: refused arguments', () => {
  const rows = [
    ['class id 65536', [65536, [1], 2], 'GenericFailure', 'Failed to convert u32 to u16'],
    ['class id -1', [-1, [1], 2], 'GenericFailure', 'Failed to convert u32 to u16'],
    ['class id a string', ['8', [1], 2], 'NumberExpected', 'Expected a number for `u16`, found String'],
    ['class id refused before a bad instance id', [65536, 'x', 200], 'GenericFailure',
      'Failed to convert u32 to u16'],
    ['instance id element 256', [8, [0, 256], 2], 'GenericFailure', 'Failed to convert u32 to u8'],
    ['instance id element -1', [8, [-1], 2], 'GenericFailure', 'Failed to convert u32 to u8'],
    ['instance id element a string', [8, [1, '2'], 2], 'NumberExpected',
      'Expected a number for `u8`, found String'],
    ['instance id with a hole', [8, [1, , 3], 2], 'NumberExpected',
      'Expected a number for `u8`, found Undefined'],
    ['instance id a Buffer', [8, hex('01 02'), 2], 'InvalidArg', 'Given napi value is not an array'],
    ['instance id a string', [8, '010203', 2], 'InvalidArg', 'Given napi value is not an array'],
    ['attribute id 128', [8, [1], 128], 'GenericFailure', 'Failed to convert i32 to i8'],
    ['attribute id -129', [8, [1], -129], 'GenericFailure', 'Failed to convert i32 to i8'],
    ['attribute id missing', [8, [1]], 'NumberExpected', 'Expected a number for `i8`, found Undefined'],
    ['no arguments', [], 'NumberExpected', 'Expected a number for `u16`, found Undefined'],
  ];
  for (const [name, args, code, message] of rows) {
    expectError(() => new CosemAttributeDescriptor(...args), code, message, name);
  }
  const failure = new RangeError('from a getter');
  const instance = [1];
  Object.defineProperty(instance, 1, { get() { throw failure; }, enumerable: true });
  assert.throws(() => new CosemAttributeDescriptor(8, instance, 2), (error) => error === failure);
});

test('encodeToBuffer refuses a foreign this', () => {
  const { encodeToBuffer } = CosemAttributeDescriptor.prototype;
  const message =
    'Failed to unwrap exclusive reference of `NapiCosemAttributeDescriptor` type from napi value';
  for (const [name, self] of [['VariableAccess', new VariableAccess(1, 0)], ['plain object', {}],
    ['undefined', undefined]]) {
    expectError(() => encodeToBuffer.call(self), 'InvalidArg', message, name);
  }
  class Named extends CosemAttributeDescriptor {}
  assert.equal(new Named(8, [1], 2).encodeToBuffer().toString('hex'), '00080102');
});

test('GetRequestParameters cannot be constructed from JavaScript', () => {
  expectError(() => new GetRequestParameters(), 'Unknown', "Can't construct CosemPdu directly");
  expectError(() => new GetRequestParameters(true, true, 1, 1), 'Unknown',
    "Can't construct CosemPdu directly");
});

test('GetRequestParameters factories and the requests encoded from them', () => {
  const clock = new CosemAttributeDescriptor(8, [0, 0, 1, 0, 0, 255], 2);
  // Captures from another implementation's test suite (fixtures/cosem_captures.json):
  // the invocation counter 0.0.43.1.0.255 attribute 2, and the next blocks 1 and 3.
  const counter = new CosemAttributeDescriptor(1, [0, 0, 43, 1, 0, 255], 2);
  // The invoke-id-and-priority byte combines the flags and the invoke id with OR,
  // so an invoke id never clears a flag.
  const rows = [
    ['normal, captured', GetRequestParameters.newNormalRequest(true, true, 1, counter),
      'e6e600c001c1000100002b0100ff0200'],
    ['next block 1, captured', GetRequestParameters.newNextRequest(true, true, 1, 1),
      'e6e600c002c100000001'],
    ['next block 3, captured', GetRequestParameters.newNextRequest(true, true, 1, 3),
      'e6e600c002c100000003'],
    ['next, both flags, invoke id 0', GetRequestParameters.newNextRequest(true, true, 0, 5),
      'e6e600c002c000000005'],
    ['next, confirmed, invoke id 64', GetRequestParameters.newNextRequest(false, true, 64, 0),
      'e6e600c0024000000000'],
    ['next, both flags, invoke id 255', GetRequestParameters.newNextRequest(true, true, 255, 0),
      'e6e600c002ff00000000'],
    ['next, no flags, largest block', GetRequestParameters.newNextRequest(false, false, 7, 2 ** 32 - 1),
      'e6e600c00207ffffffff'],
    ['next, block -1 taken as u32', GetRequestParameters.newNextRequest(false, false, 0, -1),
      'e6e600c00200ffffffff'],
    ['normal, high priority only', GetRequestParameters.newNormalRequest(true, false, 2, clock),
      'e6e600c00182' + '00080000010000ff02' + '00'],
  ];
  for (const [name, parameters, bytes] of rows) {
    assert.ok(parameters instanceof GetRequestParameters, name);
    assert.equal(getRequestBytes(parameters), bytes, name);
  }
  // The descriptor stays usable, and the parameters can be encoded again.
  const parameters = GetRequestParameters.newNormalRequest(true, true, 1, clock);
  assert.equal(clock.encodeToBuffer().toString('hex'), '00080000010000ff02');
  assert.equal(getRequestBytes(parameters), getRequestBytes(parameters));
});

test('newNormalRequestWithAccessSelector: selector 1 and a copy of the access parameters', () => {
  // Capture from another implementation's test suite (fixtures/cosem_captures.json):
  // profile generic 1.0.99.1.0.255 buffer, range from the clock 0.0.1.0.0.255
  // attribute 2.
  const restricting = dataOf({
    type: 2,
    value: [
      { type: 18, value: 8 },
      { type: 9, value: hex('00 00 01 00 00 FF') },
      { type: 15, value: 2 },
      { type: 18, value: 0 },
    ],
  });
  const access = DlmsData.createAccessParameters(restricting,
    hex('07 e2 06 01 ff 00 03 00 ff ff 88 80'), hex('07 e5 01 06 ff 00 03 00 ff ff c4 00'));
  const profile = new CosemAttributeDescriptor(7, [1, 0, 99, 1, 0, 255], 2);
  const parameters =
    GetRequestParameters.newNormalRequestWithAccessSelector(true, true, 1, profile, access);
  assert.ok(parameters instanceof GetRequestParameters);
  const expected = 'e6e600c001c100070100630100ff0201010204020412000809060000010000ff0f021200' +
    '00090c07e20601ff000300ffff8880090c07e50106ff000300ffffc4000100';
  assert.equal(getRequestBytes(parameters), expected);
  // The DlmsData argument is unchanged and usable.
  assert.equal(CosemCodec.encodeData(access).toString('hex'), expected.slice(34));

  const small = GetRequestParameters.newNormalRequestWithAccessSelector(false, true, 3,
    new CosemAttributeDescriptor(1, [1], 2), dataOf({ type: 17, value: 5 }));
  assert.equal(getRequestBytes(small), 'e6e600c00143' + '00010102' + '01' + '01' + '1105');
});

test('GET factories: refused arguments', () => {
  const descriptor = new CosemAttributeDescriptor(8, [1], 2);
  const data = dataOf({ type: 17, value: 5 });
  const { newNextRequest, newNormalRequest, newNormalRequestWithAccessSelector } =
    GetRequestParameters;
  const rows = [
    ['next: high priority a number', () => newNextRequest(1, true, 0, 0), 'BooleanExpected',
      'Expected a boolean for `bool`'],
    ['next: confirmed missing', () => newNextRequest(true), 'BooleanExpected',
      'Expected a boolean for `bool`'],
    ['next: invoke id 256', () => newNextRequest(true, true, 256, 0), 'GenericFailure',
      'Failed to convert u32 to u8'],
    ['next: invoke id -1', () => newNextRequest(true, true, -1, 0), 'GenericFailure',
      'Failed to convert u32 to u8'],
    ['next: block a string', () => newNextRequest(true, true, 1, '1'), 'NumberExpected',
      'Expected a number for `u32`, found String'],
    ['normal: descriptor a VariableAccess', () => newNormalRequest(true, true, 1, new VariableAccess(1, 0)),
      'InvalidArg', notDescriptor],
    ['normal: descriptor a plain object', () => newNormalRequest(true, true, 1, { classId: 8 }),
      'InvalidArg', notDescriptor],
    ['normal: invoke id refused before the descriptor', () => newNormalRequest(true, true, 300, {}),
      'GenericFailure', 'Failed to convert u32 to u8'],
    ['selector: descriptor a DlmsData', () => newNormalRequestWithAccessSelector(true, true, 1, data, data),
      'InvalidArg', notDescriptor],
    ['selector: access parameters a descriptor',
      () => newNormalRequestWithAccessSelector(true, true, 1, descriptor, descriptor),
      'InvalidArg', notData],
    ['selector: access parameters a DlmsDataObject',
      () => newNormalRequestWithAccessSelector(true, true, 1, descriptor, { type: 17, value: 5 }),
      'InvalidArg', notData],
  ];
  for (const [name, call, code, message] of rows) expectError(call, code, message, name);
});

test('VariableAccess: short name and index, as a READ request names them', () => {
  const rows = [
    ['smallest short name, largest index', [-32768, 65535], 'fff8'],
    ['largest short name, index 0', [32767, 0], '7fff'],
    ['base name plus 8 per index', [0x1000, 2], '1010'],
    ['fractions dropped', [4096.8, 1.5], '1008'],
  ];
  for (const [name, args, objectName] of rows) {
    const access = new VariableAccess(...args);
    assert.ok(access instanceof VariableAccess, name);
    assert.equal(readRequestBytes([access]), `e6e600050102${objectName}`, name);
  }
  const refused = [
    ['short name 32768', [32768, 0], 'GenericFailure', 'Failed to convert i32 to i16'],
    ['short name -32769', [-32769, 0], 'GenericFailure', 'Failed to convert i32 to i16'],
    ['index 65536', [0, 65536], 'GenericFailure', 'Failed to convert u32 to u16'],
    ['index -1', [0, -1], 'GenericFailure', 'Failed to convert u32 to u16'],
    ['short name a string', ['1', 0], 'NumberExpected', 'Expected a number for `i16`, found String'],
    ['index missing', [1], 'NumberExpected', 'Expected a number for `u16`, found Undefined'],
  ];
  for (const [name, args, code, message] of refused) {
    expectError(() => new VariableAccess(...args), code, message, name);
  }
});

test('ParameterizedAccess: a copy of the variable, the selector and a copy of the value', () => {
  const variable = new VariableAccess(0x1000, 2);
  const parameter = dataOf({ type: 2, value: [{ type: 17, value: 5 }, { type: 9, value: hex('AB') }] });
  const access = new ParameterizedAccess(variable, 4, parameter);
  assert.ok(access instanceof ParameterizedAccess);
  assert.equal(parameterizedBytes(access), 'e6e60005010410100402021105' + '0901ab');
  // Both arguments stay usable.
  assert.equal(readRequestBytes([variable]), 'e6e6000501021010');
  assert.equal(CosemCodec.encodeData(parameter).toString('hex'), '020211050901ab');
  assert.equal(parameterizedBytes(new ParameterizedAccess(variable, 255, parameter)),
    'e6e6000501041010ff02021105' + '0901ab');

  const refused = [
    ['variable a descriptor', [new CosemAttributeDescriptor(8, [1], 2), 1, parameter], 'InvalidArg',
      notVariableAccess],
    ['variable a plain object', [{ shortName: 1, index: 0 }, 1, parameter], 'InvalidArg',
      notVariableAccess],
    ['variable refused before a bad selector', [{}, 256, parameter], 'InvalidArg', notVariableAccess],
    ['selector 256', [variable, 256, parameter], 'GenericFailure', 'Failed to convert u32 to u8'],
    ['selector a string', [variable, '1', parameter], 'NumberExpected',
      'Expected a number for `u8`, found String'],
    ['parameter a VariableAccess', [variable, 1, variable], 'InvalidArg', notData],
    ['parameter a DlmsDataObject', [variable, 1, { type: 17, value: 5 }], 'InvalidArg', notData],
    ['parameter missing', [variable, 1], 'InvalidArg', notData],
  ];
  for (const [name, args, code, message] of refused) {
    expectError(() => new ParameterizedAccess(...args), code, message, name);
  }
});
