'use strict';
// The module functions getServerAddressFromSerialNumber and getServerAddress.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCodec, expectError } = require('./support');

const codec = loadCodec();
const { getServerAddressFromSerialNumber, getServerAddress } = codec;

test('the two functions come first on exports', () => {
  assert.deepEqual(Object.keys(codec).slice(0, 2),
    ['getServerAddressFromSerialNumber', 'getServerAddress']);
  assert.equal(typeof getServerAddressFromSerialNumber, 'function');
  assert.equal(typeof getServerAddress, 'function');
});

test('getServerAddressFromSerialNumber: logical address above the formula value', () => {
  const rows = [
    ['empty formula: the default one', [12345678, 1, ''], 23062],
    ['the default formula written out', [12345678, 1, 'SN % 10000 + 1000'], 23062],
    ['logical address 0', [12345678, 0, ''], 6678],
    ['largest logical address, a positive number', [0, 0x3ffff, '+ 1'], 4294950913],
    ['logical address bits above bit 17 lost', [0, 0x40001, '+ 1'], 0x4001],
    ['SN and a number: the number plus 10 per digit', [5, 0, 'SN 123'], 153],
    ['serial number -1 taken as u32', [-1, 0, 'SN % 4294967295'], 0],
    ['fractions dropped', [12345678.9, 1.9, ''], 23062],
    ['extra arguments ignored', [12345678, 1, '', 'extra'], 23062],
  ];
  for (const [name, args, address] of rows) {
    assert.equal(getServerAddressFromSerialNumber(...args), address, name);
  }
});

test('getServerAddressFromSerialNumber: refusals', () => {
  const rows = [
    ['formula missing', [12345678, 1], 'StringExpected',
      'Expected a string for `String`, found Undefined'],
    ['formula a number', [12345678, 1, 5], 'StringExpected',
      'Expected a string for `String`, found Number 5'],
    ['formula null', [12345678, 1, null], 'StringExpected',
      'Expected a string for `String`, found Null'],
    ['serial number a string', ['1', 1, ''], 'NumberExpected',
      'Expected a number for `u32`, found String'],
    ['logical address missing', [1], 'NumberExpected',
      'Expected a number for `u32`, found Undefined'],
    ['serial number refused before the formula', [null, 1, 5], 'NumberExpected',
      'Expected a number for `u32`, found Null'],
    ['plus zero', [1, 1, '+ 0'], 'Unknown', "After '+' symbol, this expect a number"],
    ['plus at the end', [1, 1, 'SN % 7 +'], 'Unknown', "After '+' symbol, this expect a number"],
    ['SN alone', [1, 0, 'SN'], 'Unknown', 'Invalid formula given'],
    ['the default formula and one blank', [12345678, 1, 'SN % 10000 + 1000 '], 'Unknown',
      'Unexpected token in formula [Index=5, Token=""]'],
    ['long token cut in the message', [1, 0, 'x'.repeat(100)], 'Unknown',
      `Unexpected token in formula [Index=0, Token="${'x'.repeat(32)}..."]`],
  ];
  for (const [name, args, code, message] of rows) {
    expectError(() => getServerAddressFromSerialNumber(...args), code, message, name);
  }
});

test('getServerAddressFromSerialNumber: a long formula ends promptly', () => {
  const formula = `SN % 10${' + 1'.repeat(100000)}`;
  assert.equal(getServerAddressFromSerialNumber(7, 0, formula), 100007);
  expectError(() => getServerAddressFromSerialNumber(7, 0, `${formula} x`), 'Unknown',
    'Unexpected token in formula [Index=200003, Token="x"]');
});

test('getServerAddress packs the upper and lower address', () => {
  const rows = [
    ['one-byte parts', [1, 17], 145],
    ['largest 7-bit parts', [0x7f, 0x7f], 0x3fff],
    ['an upper part of 8 bits: 14 + 14 bits', [0x80, 1], 0x200001],
    ['largest 14-bit parts', [0x3fff, 0x3fff], 0xfffffff],
    ['upper too large: 0, no error', [0x4000, 0], 0],
    ['lower too large: 0, no error', [1, 0x4000], 0],
    ['-1 taken as u32', [-1, 1], 0],
  ];
  for (const [name, args, address] of rows) assert.equal(getServerAddress(...args), address, name);
  expectError(() => getServerAddress(1), 'NumberExpected',
    'Expected a number for `u32`, found Undefined');
  expectError(() => getServerAddress('1', 1), 'NumberExpected',
    'Expected a number for `u32`, found String');
});
