'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');

test('require() returns the exports object', () => {
  const codec = require('../..');
  assert.equal(typeof codec, 'object');
  assert.notEqual(codec, null);
});
