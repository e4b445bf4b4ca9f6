'use strict';
// Argument and result conversions of the binding layer, each behind a function
// of the test-only probe module: tables of argument -> result or {code, message}.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadProbe } = require('./support');

const probe = loadProbe();

// Runs one row: `expected` is either {value} or {error: {code, message}} or
// {throws: predicate} for exceptions that must pass through unchanged.
function check(fn, row) {
  const { name, args } = row;
  if ('value' in row) {
    assert.deepEqual(fn(...args), row.value, name);
  } else if ('error' in row) {
    assert.throws(() => fn(...args), (error) => {
      assert.ok(error instanceof Error, name);
      assert.equal(error.code, row.error.code, name);
      assert.equal(error.message, row.error.message, name);
      return true;
    }, name);
  } else {
    assert.throws(() => fn(...args), row.throws, name);
  }
}

const numberExpected = (type, kind) => ({
  code: 'NumberExpected',
  message: `Expected a number for \`${type}\`, found ${kind}`,
});
const rangeError = (message) => ({ code: 'GenericFailure', message });

test('unsigned 8- and 16-bit numbers: host u32 value, then range test', () => {
  const rows = [
    { name: '255', args: [255], value: 255 },
    { name: '0', args: [0], value: 0 },
    { name: 'fraction dropped', args: [255.9], value: 255 },
    { name: 'modulo 2^32', args: [2 ** 32 + 5], value: 5 },
    { name: 'NaN', args: [NaN], value: 0 },
    { name: 'Infinity', args: [Infinity], value: 0 },
    { name: '256', args: [256], error: rangeError('Failed to convert u32 to u8') },
    { name: '-1', args: [-1], error: rangeError('Failed to convert u32 to u8') },
    { name: 'string', args: ['5'], error: numberExpected('u8', 'String') },
    { name: 'missing', args: [], error: numberExpected('u8', 'Undefined') },
    { name: 'null', args: [null], error: numberExpected('u8', 'Null') },
    { name: 'boolean', args: [true], error: numberExpected('u8', 'Boolean') },
    { name: 'object', args: [{}], error: numberExpected('u8', 'Object') },
    { name: 'function', args: [() => 1], error: numberExpected('u8', 'Function') },
    { name: 'symbol', args: [Symbol('s')], error: numberExpected('u8', 'Symbol') },
    { name: 'bigint', args: [5n], error: numberExpected('u8', 'Unknown') },
  ];
  for (const row of rows) check(probe.echoU8, row);
  const rows16 = [
    { name: '65535', args: [65535], value: 65535 },
    { name: '65536', args: [65536], error: rangeError('Failed to convert u32 to u16') },
    { name: '-1', args: [-1], error: rangeError('Failed to convert u32 to u16') },
    { name: 'string', args: ['1'], error: numberExpected('u16', 'String') },
  ];
  for (const row of rows16) check(probe.echoU16, row);
});

test('signed 8- and 16-bit numbers: host i32 value, then range test', () => {
  const rows8 = [
    { name: '-128', args: [-128], value: -128 },
    { name: '127', args: [127], value: 127 },
    { name: '-129', args: [-129], error: rangeError('Failed to convert i32 to i8') },
    { name: '128', args: [128], error: rangeError('Failed to convert i32 to i8') },
    { name: '2^32 - 1 wraps to -1', args: [2 ** 32 - 1], value: -1 },
    { name: '-1.9 truncates', args: [-1.9], value: -1 },
    { name: 'undefined', args: [undefined], error: numberExpected('i8', 'Undefined') },
  ];
  for (const row of rows8) check(probe.echoI8, row);
  const rows16 = [
    { name: '-32768', args: [-32768], value: -32768 },
    { name: '32767', args: [32767], value: 32767 },
    { name: '32768', args: [32768], error: rangeError('Failed to convert i32 to i16') },
    { name: '-32769', args: [-32769], error: rangeError('Failed to convert i32 to i16') },
  ];
  for (const row of rows16) check(probe.echoI16, row);
});

test('32-bit numbers and doubles are taken as the host converts them', () => {
  const rowsU32 = [
    { name: '-1', args: [-1], value: 4294967295 },
    { name: '2^32 + 5', args: [2 ** 32 + 5], value: 5 },
    { name: 'string', args: ['x'], error: numberExpected('u32', 'String') },
  ];
  for (const row of rowsU32) check(probe.echoU32, row);
  const rowsI32 = [
    { name: '2^31 wraps', args: [2 ** 31], value: -2147483648 },
    { name: '-5', args: [-5], value: -5 },
    { name: 'null', args: [null], error: numberExpected('i32', 'Null') },
  ];
  for (const row of rowsI32) check(probe.echoI32, row);
  const rowsF64 = [
    { name: '0.1', args: [0.1], value: 0.1 },
    { name: '-Infinity', args: [-Infinity], value: -Infinity },
    { name: 'string', args: ['1'], error: numberExpected('f64', 'String') },
  ];
  for (const row of rowsF64) check(probe.echoF64, row);
});

test('booleans are not coerced', () => {
  const error = { code: 'BooleanExpected', message: 'Expected a boolean for `bool`' };
  const rows = [
    { name: 'true', args: [true], value: true },
    { name: 'false', args: [false], value: false },
    { name: 'number', args: [1], error },
    { name: 'missing', args: [], error },
    { name: 'string', args: ['true'], error },
  ];
  for (const row of rows) check(probe.echoBool, row);
});

test('strings: the StringExpected message renders the value received', () => {
  const expected = (found) => ({
    code: 'StringExpected',
    message: `Expected a string for \`String\`, found ${found}`,
  });
  const cyclic = {};
  cyclic.self = cyclic;
  const rows = [
    { name: 'utf-8 text', args: ['h\u00e9llo \u20ac'], value: 'h\u00e9llo \u20ac' },
    { name: 'empty', args: [''], value: '' },
    { name: 'embedded NUL', args: ['a\u0000b'], value: 'a\u0000b' },
    { name: 'number', args: [5], error: expected('Number 5') },
    { name: 'boolean', args: [true], error: expected('Boolean true') },
    { name: 'object as JSON', args: [{ a: 1, b: [2] }], error: expected('{"a":1,"b":[2]}') },
    { name: 'array as JSON', args: [[1, 'x']], error: expected('[1,"x"]') },
    { name: 'named function', args: [function foo() {}], error: expected('Function `foo`') },
    { name: 'undefined', args: [undefined], error: expected('Undefined') },
    { name: 'null', args: [null], error: expected('Null') },
    { name: 'symbol', args: [Symbol('s')], error: expected('Symbol') },
    { name: 'toJSON giving undefined', args: [{ toJSON() { return undefined; } }], error: expected('Object') },
    {
      name: 'a throwing toJSON reaches the caller unchanged',
      args: [{ toJSON() { throw new RangeError('from toJSON'); } }],
      throws: (error) => error instanceof RangeError && error.message === 'from toJSON' &&
        error.code === undefined,
    },
    {
      name: 'JSON.stringify of a cycle throws its own TypeError',
      args: [cyclic],
      throws: (error) => error instanceof TypeError && error.code === undefined,
    },
  ];
  for (const row of rows) check(probe.echoString, row);
});

test('Buffers are read in place and results own a copy', () => {
  const input = Buffer.from([1, 2, 3]);
  const output = probe.copyBuffer(input);
  assert.ok(Buffer.isBuffer(output));
  assert.deepEqual([...output], [1, 2, 3]);
  input[0] = 99;
  assert.equal(output[0], 1);
  assert.deepEqual([...probe.copyBuffer(new Uint8Array([7, 8]))], [7, 8]);
  const empty = probe.copyBuffer(Buffer.alloc(0));
  assert.ok(Buffer.isBuffer(empty));
  assert.equal(empty.length, 0);
  const notReferenced = { code: 'InvalidArg', message: 'Failed to create reference from Buffer' };
  const notBuffer = { code: 'InvalidArg', message: 'Failed to get Buffer pointer and length' };
  const rows = [
    { name: 'number', args: [5], error: notReferenced },
    { name: 'missing', args: [], error: notReferenced },
    { name: 'string', args: ['abc'], error: notReferenced },
    { name: 'plain object', args: [{}], error: notBuffer },
    { name: 'array', args: [[1, 2]], error: notBuffer },
  ];
  for (const row of rows) check(probe.copyBuffer, row);
});

test('an empty result is a Buffer of length 0', () => {
  const empty = probe.emptyBuffer();
  assert.ok(Buffer.isBuffer(empty));
  assert.equal(empty.length, 0);
});

test('arrays: each element by its rule, holes read as undefined', () => {
  let reads = 0;
  const counted = [1, 2, 3];
  Object.defineProperty(counted, 1, { get() { reads += 1; return 2; } });
  const throwing = [1];
  Object.defineProperty(throwing, 1, { get() { throw new SyntaxError('from getter'); } });
  const huge = [];
  huge.length = 2 ** 32 - 1;
  const rows = [
    { name: 'three numbers', args: [[1, 2, 3]], value: [1, 2, 3] },
    { name: 'empty', args: [[]], value: [] },
    { name: 'getter element', args: [counted], value: [1, 2, 3] },
    { name: 'hole', args: [[1, , 3]], error: numberExpected('u8', 'Undefined') }, // eslint-disable-line no-sparse-arrays
    { name: 'element out of range', args: [[1, 256]], error: rangeError('Failed to convert u32 to u8') },
    { name: 'string', args: ['abc'], error: { code: 'InvalidArg', message: 'Given napi value is not an array' } },
    { name: 'array-like object', args: [{ length: 1, 0: 1 }], error: { code: 'InvalidArg', message: 'Given napi value is not an array' } },
    { name: 'huge sparse array fails at its first hole', args: [huge], error: numberExpected('u8', 'Undefined') },
    {
      name: 'a throwing element getter reaches the caller unchanged',
      args: [throwing],
      throws: (error) => error instanceof SyntaxError && error.message === 'from getter',
    },
  ];
  for (const row of rows) check(probe.echoU8Array, row);
  assert.equal(reads, 1);
});

test('named properties: undefined counts as missing, null does not', () => {
  const proto = { inherited: 4 };
  const rows = [
    { name: 'present', args: [{ a: 1 }, 'a'], value: { present: true, value: 1 } },
    { name: 'missing', args: [{}, 'a'], value: { present: false } },
    { name: 'undefined', args: [{ a: undefined }, 'a'], value: { present: false } },
    { name: 'null', args: [{ a: null }, 'a'], value: { present: true, value: null } },
    { name: 'inherited', args: [Object.create(proto), 'inherited'], value: { present: true, value: 4 } },
    {
      // The host's own TypeError is pending already, and it is what the caller gets.
      name: 'not an object',
      args: [undefined, 'a'],
      throws: (error) => error instanceof TypeError && error.code === undefined,
    },
    {
      name: 'a throwing getter reaches the caller unchanged',
      args: [{ get a() { throw new EvalError('from getter'); } }, 'a'],
      throws: (error) => error instanceof EvalError && error.message === 'from getter',
    },
  ];
  for (const row of rows) check(probe.readProperty, row);
});

test('a fixed number of arguments: missing ones are undefined, extra ones ignored, first failure ends', () => {
  const rows = [
    { name: 'two', args: [1, 2], value: [1, 2] },
    { name: 'extra ignored', args: [1, 2, 'x', {}], value: [1, 2] },
    { name: 'second missing', args: [1], error: numberExpected('u8', 'Undefined') },
    { name: 'first failure wins', args: [256, 'x'], error: rangeError('Failed to convert u32 to u8') },
    { name: 'second fails', args: [1, 'x'], error: numberExpected('u8', 'String') },
  ];
  for (const row of rows) check(probe.pairU8, row);
});

test('a core failure wrapped in a context shows only the context, with code "Unknown"', () => {
  check(probe.throwWrapped, {
    name: 'wrapped',
    args: ['Invalid destination address'],
    error: { code: 'Unknown', message: 'Invalid destination address' },
  });
});

test('status names: Node-API statuses 0 to 22, "Unknown" otherwise', () => {
  const names = ['Ok', 'InvalidArg', 'ObjectExpected', 'StringExpected', 'NameExpected',
    'FunctionExpected', 'NumberExpected', 'BooleanExpected', 'ArrayExpected', 'GenericFailure',
    'PendingException', 'Cancelled', 'EscapeCalledTwice', 'HandleScopeMismatch',
    'CallbackScopeMismatch', 'QueueFull', 'Closing', 'BigintExpected', 'DateExpected',
    'ArrayBufferExpected', 'DetachableArraybufferExpected', 'WouldDeadlock',
    'NoExternalBuffersAllowed'];
  names.forEach((name, status) => assert.equal(probe.statusName(status), name, `${status}`));
  for (const status of [23, 1024, -1]) assert.equal(probe.statusName(status), 'Unknown');
});
