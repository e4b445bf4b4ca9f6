'use strict';
// DlmsSettings and the reading of its authentication object { tag, password }.
const test = require('node:test');
const assert = require('node:assert/strict');
const util = require('node:util');
const { loadCodec, expectError } = require('./support');

const { DlmsSettings, CosemCodec } = loadCodec();

const none = { tag: 0 };

test('getConformance: the block proposed for each referencing mode', () => {
  const logical = new DlmsSettings(true, none, 0);
  const short = new DlmsSettings(false, none, 0);
  assert.equal(logical.getConformance(), 12220486);
  assert.equal(logical.getConformance(), 0xba7846);
  assert.equal(short.getConformance(), 311352);
  assert.equal(short.getConformance(), 0x4c038);
  assert.equal(logical.resetMaxPduSize(), undefined);
  assert.equal(logical.getConformance(), 12220486);
  assert.deepEqual(Object.keys(logical), []);
});

test('accepted authentication objects and interface types', () => {
  const throwingPassword = { tag: 2, get password() { throw new Error('password was read'); } };
  const rows = [
    ['None', { tag: 0 }],
    ['Low with a password', { tag: 1, password: 'secret' }],
    ['Low with an empty password', { tag: 1, password: '' }],
    ['High with a numeric password, never read', { tag: 2, password: 1234 }],
    ['High: password getter never called', throwingPassword],
    ['HighMd5', { tag: 3 }],
    ['HighSha1', { tag: 4 }],
    ['HighGmac', { tag: 5 }],
    ['HighSha256', { tag: 6 }],
    ['HighEcdsa', { tag: 7 }],
    ['tag 7.5 read as 7', { tag: 7.5 }],
    ['tag 2^32 + 2 read as 2', { tag: 2 ** 32 + 2 }],
    ['extra properties ignored', { tag: 0, password: null, level: 'x' }],
    ['inherited tag', Object.create({ tag: 0 })],
  ];
  for (const [name, authentication] of rows) {
    assert.ok(new DlmsSettings(true, authentication, 0) instanceof DlmsSettings, name);
  }
  for (const interfaceType of [0, 1, 8, 9, 9.9]) {
    assert.ok(new DlmsSettings(false, none, interfaceType), `interface type ${interfaceType}`);
  }
});

test('refused constructor arguments', () => {
  const failures = [
    ['first argument a number', [1, none, 0], 'BooleanExpected', 'Expected a boolean for `bool`'],
    ['first argument refused before the others', ['x', 5, 300], 'BooleanExpected',
      'Expected a boolean for `bool`'],
    ['interface type 10', [true, none, 10], 'Unknown', 'Type not supported'],
    ['interface type 255', [true, none, 255], 'Unknown', 'Type not supported'],
    ['interface type 256', [true, none, 256], 'GenericFailure', 'Failed to convert u32 to u8'],
    ['interface type -1', [true, none, -1], 'GenericFailure', 'Failed to convert u32 to u8'],
    ['interface type a string', [true, none, '0'], 'NumberExpected',
      'Expected a number for `u8`, found String'],
    ['interface type missing', [true, none], 'NumberExpected',
      'Expected a number for `u8`, found Undefined'],
    ['interface type tested before the authentication object', [true, { tag: 99 }, 10], 'Unknown',
      'Type not supported'],
    ['tag missing', [true, {}, 0], 'Unknown', 'Field tag not found'],
    ['password without tag', [true, { password: 'secret' }, 0], 'Unknown', 'Field tag not found'],
    ['tag undefined', [true, { tag: undefined }, 0], 'Unknown', 'Field tag not found'],
    ['a number in place of the object', [true, 5, 0], 'Unknown', 'Field tag not found'],
    ['a string in place of the object', [true, 'secret', 0], 'Unknown', 'Field tag not found'],
    ['tag a string', [true, { tag: '1' }, 0], 'NumberExpected',
      'Expected a number for `i32`, found String'],
    ['tag null', [true, { tag: null }, 0], 'NumberExpected', 'Expected a number for `i32`, found Null'],
    ['tag a boolean', [true, { tag: true }, 0], 'NumberExpected',
      'Expected a number for `i32`, found Boolean'],
    ['tag 8', [true, { tag: 8 }, 0], 'Unknown', 'Invalid authentication tag received'],
    ['tag -1', [true, { tag: -1 }, 0], 'Unknown', 'Invalid authentication tag received'],
    ['tag 2^31 wraps negative', [true, { tag: 2 ** 31 }, 0], 'Unknown',
      'Invalid authentication tag received'],
    ['Low without password', [true, { tag: 1 }, 0], 'GenericFailure', 'Password field not found'],
    ['Low with password undefined', [true, { tag: 1, password: undefined }, 0], 'GenericFailure',
      'Password field not found'],
    ['Low with password null', [true, { tag: 1, password: null }, 0], 'StringExpected',
      'Expected a string for `String`, found Null'],
    ['Low with a numeric password', [true, { tag: 1, password: 123456 }, 0], 'StringExpected',
      'Expected a string for `String`, found Number'],
    ['Low with a Buffer password', [true, { tag: 1, password: Buffer.from('hunter2') }, 0],
      'StringExpected', 'Expected a string for `String`, found Object'],
    ['Low with an object password', [true, { tag: 1, password: { secret: 'hunter2' } }, 0],
      'StringExpected', 'Expected a string for `String`, found Object'],
    ['tag 2^32 + 1 is Low', [true, { tag: 2 ** 32 + 1 }, 0], 'GenericFailure',
      'Password field not found'],
  ];
  for (const [name, args, code, message] of failures) {
    expectError(() => new DlmsSettings(...args), code, message, name);
  }
  // No property can be read from undefined or null: the host's TypeError.
  assert.throws(() => new DlmsSettings(true, undefined, 0), TypeError);
  assert.throws(() => new DlmsSettings(true, null, 0), TypeError);
});

test('a refused password never shows in the error, and its toJSON never runs', () => {
  const secret = 'hunter2-7f3a';
  let rendered = false;
  const candidates = [
    Buffer.from(secret),
    { secret },
    [secret],
    { toJSON() { rendered = true; return secret; } },
    73519,
  ];
  for (const password of candidates) {
    assert.throws(() => new DlmsSettings(true, { tag: 1, password }, 0), (error) => {
      assert.equal(error.code, 'StringExpected');
      assert.ok(!error.message.includes(secret), error.message);
      assert.ok(!error.message.includes('73519'), error.message);
      assert.ok(!util.inspect(error).includes(secret));
      return true;
    });
  }
  assert.equal(rendered, false);
  // An accepted password stays inside the native value.
  const settings = new DlmsSettings(true, { tag: 1, password: secret }, 0);
  assert.ok(!util.inspect(settings, { showHidden: true, depth: 5 }).includes(secret));
  assert.ok(!JSON.stringify(settings).includes(secret));
});

test('exceptions of getters on the authentication object reach the caller unchanged', () => {
  const failure = new RangeError('from a getter');
  const rows = [
    ['tag getter', { get tag() { throw failure; } }],
    ['password getter', { tag: 1, get password() { throw failure; } }],
  ];
  for (const [name, authentication] of rows) {
    assert.throws(() => new DlmsSettings(true, authentication, 0), (error) => error === failure, name);
  }
  // A tag that is an object fails its conversion without calling valueOf.
  let called = false;
  expectError(() => new DlmsSettings(true, { tag: { valueOf() { called = true; return 0; } } }, 0),
    'NumberExpected', 'Expected a number for `i32`, found Object');
  assert.equal(called, false);
});

test('methods refuse a foreign this', () => {
  const message = 'Failed to unwrap exclusive reference of `NapiDlmsSettings` type from napi value';
  const { getConformance, resetMaxPduSize } = DlmsSettings.prototype;
  for (const method of [getConformance, resetMaxPduSize]) {
    expectError(() => method.call(new CosemCodec()), 'InvalidArg', message, method.name);
    expectError(() => method.call({}), 'InvalidArg', message, method.name);
  }
  class Custom extends DlmsSettings {}
  assert.equal(new Custom(false, none, 0).getConformance(), 311352);
});
