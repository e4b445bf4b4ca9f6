'use strict';
// HdlcFrame and HdlcAddress: getters, the address factories and isEqual.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCodec, hex, frameBytes, expectError } = require('./support');

const { HdlcCodec, HdlcFrame, HdlcAddress } = loadCodec();

const client = HdlcAddress.createOneByteAddress(16);
const server = HdlcAddress.createOneByteAddress(1);

function decodeOne(bytes) {
  const codec = new HdlcCodec();
  codec.appendBuffer(bytes);
  return codec.decode();
}

// The address bytes that an address takes on the wire: its place as the
// destination of an encoded Snrm.
function wireBytes(address) {
  const bytes = new HdlcCodec().encode(HdlcCodec.snrm(address, client));
  return bytes.subarray(3, bytes.length - 5).toString('hex');
}

test('JavaScript cannot construct frames or addresses', () => {
  expectError(() => new HdlcFrame(), 'Unknown', "Can't construct HdlcFrame directly");
  expectError(() => new HdlcAddress(), 'Unknown', "Can't construct HdlcAddress directly");
  expectError(() => new HdlcAddress(5), 'Unknown', "Can't construct HdlcAddress directly");
  class MyFrame extends HdlcFrame {}
  expectError(() => new MyFrame(), 'Unknown', "Can't construct HdlcFrame directly");
});

test('getters by frame kind', () => {
  const noPdu = ['Unknown', 'Trying to extract data from void frame type'];
  const noRecv = ['Unknown', "This frame doesn't include receiver sequence"];
  const noSend = ['Unknown', "This frame doesn't include send sequence"];
  const rows = [
    { name: 'Snrm', frame: decodeOne(frameBytes('03 21 93')), type: 3, pdu: noPdu, recv: noRecv, send: noSend },
    { name: 'ReceiveReady 4', frame: HdlcCodec.receiverReady(server, client, 4), type: 1, pdu: noPdu, recv: 4, send: noSend },
    { name: 'ReceiveNotReady 2', frame: HdlcCodec.receiverNotReady(server, client, 2), type: 2, pdu: noPdu, recv: 2, send: noSend },
    { name: 'Disconnect', frame: HdlcCodec.disconnect(server, client), type: 4, pdu: noPdu, recv: noRecv, send: noSend },
    { name: 'Information 3/5', frame: HdlcCodec.information(server, client, hex('01 02'), 3, 5), type: 0, pdu: '0102', recv: 5, send: 3 },
    { name: 'UnnumberedAck', frame: decodeOne(frameBytes('21 03 73')), type: 5, pdu: noPdu, recv: noRecv, send: noSend },
    { name: 'UnnumberedAckWithInformation, empty', frame: decodeOne(frameBytes('21 03 73', '')), type: 6, pdu: '', recv: noRecv, send: noSend },
    { name: 'UnnumberedAckWithInformation', frame: decodeOne(frameBytes('21 03 73', '81 80')), type: 6, pdu: '8180', recv: noRecv, send: noSend },
    { name: 'DisconnectedMode', frame: decodeOne(frameBytes('21 03 1F')), type: 7, pdu: noPdu, recv: noRecv, send: noSend },
    { name: 'FrameRejected', frame: decodeOne(frameBytes('21 03 97', 'AA')), type: 8, pdu: 'aa', recv: noRecv, send: noSend },
    { name: 'UnnumberedInformation', frame: decodeOne(frameBytes('21 03 13', 'BB')), type: 9, pdu: 'bb', recv: noRecv, send: noSend },
  ];
  for (const row of rows) {
    const { frame, name } = row;
    assert.ok(frame instanceof HdlcFrame, name);
    assert.equal(frame.getFrameType(), row.type, name);
    assert.equal(frame.isSegmented(), false, name);
    if (Array.isArray(row.pdu)) {
      expectError(() => frame.getPdu(), ...row.pdu, name);
    } else {
      const pdu = frame.getPdu();
      assert.ok(Buffer.isBuffer(pdu), name);
      assert.equal(pdu.toString('hex'), row.pdu, name);
    }
    if (Array.isArray(row.recv)) expectError(() => frame.getRecvSeq(), ...row.recv, name);
    else assert.equal(frame.getRecvSeq(), row.recv, name);
    if (Array.isArray(row.send)) expectError(() => frame.getSendSeq(), ...row.send, name);
    else assert.equal(frame.getSendSeq(), row.send, name);
  }
  assert.equal(decodeOne(frameBytes('03 21 93', null, { segmented: true })).isSegmented(), true);
});

test('getters return independent copies', () => {
  const frame = HdlcCodec.information(server, client, hex('E6 E6 00'), 0, 0);
  const pdu = frame.getPdu();
  pdu.fill(0);
  assert.deepEqual(frame.getPdu(), hex('E6 E6 00'));
  const first = frame.getDstAddress();
  const second = frame.getDstAddress();
  assert.notEqual(first, second);
  assert.ok(first instanceof HdlcAddress);
  assert.equal(first.isEqual(second), true);
  assert.equal(first.rawValue(), second.rawValue());
  assert.equal(frame.getSrcAddress().rawValue(), 16);
});

test('address factories keep their form and refuse values above its range', () => {
  const rows = [
    { name: 'one byte 0x7F', fn: () => HdlcAddress.createOneByteAddress(0x7f), raw: 0x7f, wire: 'ff' },
    { name: 'one byte 0', fn: () => HdlcAddress.createOneByteAddress(0), raw: 0, wire: '01' },
    { name: 'two bytes 0x3FFF', fn: () => HdlcAddress.createTwoBytesAddress(0x3fff), raw: 0x3fff, wire: 'feff' },
    { name: 'two bytes 1', fn: () => HdlcAddress.createTwoBytesAddress(1), raw: 1, wire: '0003' },
    { name: 'four bytes 0x0FFFFFFF', fn: () => HdlcAddress.createFourBytesAddress(0x0fffffff), raw: 0x0fffffff, wire: 'fefefeff' },
    { name: 'four bytes 1', fn: () => HdlcAddress.createFourBytesAddress(1), raw: 1, wire: '00000003' },
    { name: 'four bytes 0x4000', fn: () => HdlcAddress.createFourBytesAddress(0x4000), raw: 0x4000, wire: '00020001' },
    { name: 'auto 0x7F', fn: () => HdlcAddress.createAutoSizeAddress(0x7f), raw: 0x7f, wire: 'ff' },
    { name: 'auto 0x80', fn: () => HdlcAddress.createAutoSizeAddress(0x80), raw: 128, wire: '0201' },
    { name: 'auto 0x3FFF', fn: () => HdlcAddress.createAutoSizeAddress(0x3fff), raw: 0x3fff, wire: 'feff' },
    { name: 'auto 0x4000', fn: () => HdlcAddress.createAutoSizeAddress(0x4000), raw: 0x4000, wire: '00020001' },
    { name: 'the value is an unsigned 32-bit number', fn: () => HdlcAddress.createOneByteAddress(2 ** 32 + 5), raw: 5, wire: '0b' },
    { name: 'one byte 0x80', fn: () => HdlcAddress.createOneByteAddress(0x80), error: ['Unknown', "Can't create one byte address with the given value"] },
    { name: 'one byte -1', fn: () => HdlcAddress.createOneByteAddress(-1), error: ['Unknown', "Can't create one byte address with the given value"] },
    { name: 'two bytes 0x4000', fn: () => HdlcAddress.createTwoBytesAddress(0x4000), error: ['Unknown', "Can't create two bytes address with the given value"] },
    { name: 'four bytes 0x10000000', fn: () => HdlcAddress.createFourBytesAddress(0x10000000), error: ['Unknown', "Can't create four bytes address with the given value"] },
    { name: 'auto 0x10000000', fn: () => HdlcAddress.createAutoSizeAddress(0x10000000), error: ['Unknown', 'Invalid address: 268435456'] },
    { name: 'auto -1', fn: () => HdlcAddress.createAutoSizeAddress(-1), error: ['Unknown', 'Invalid address: 4294967295'] },
    { name: 'a string', fn: () => HdlcAddress.createAutoSizeAddress('1'), error: ['NumberExpected', 'Expected a number for `u32`, found String'] },
    { name: 'missing', fn: () => HdlcAddress.createTwoBytesAddress(), error: ['NumberExpected', 'Expected a number for `u32`, found Undefined'] },
  ];
  for (const row of rows) {
    if (row.error) {
      expectError(row.fn, ...row.error, row.name);
    } else {
      const address = row.fn();
      assert.equal(Object.getPrototypeOf(address), HdlcAddress.prototype, row.name);
      assert.equal(address.rawValue(), row.raw, row.name);
      assert.equal(wireBytes(address), row.wire, row.name);
    }
  }
});

test('isEqual compares upper and lower addresses, not forms', () => {
  const { createOneByteAddress: one, createTwoBytesAddress: two, createFourBytesAddress: four } = HdlcAddress;
  const rows = [
    ['one 5, four 5', one(5), four(5), true],
    ['two 0x80, four 0x4000', two(0x80), four(0x4000), true],
    ['two 0x85, four 0x4005', two(0x85), four(0x4005), true],
    ['two 0x80, two 0x81', two(0x80), two(0x81), false],
    ['one 1, one 16', one(1), one(16), false],
    ['four 0x4000, four 0x8000', four(0x4000), four(0x8000), false],
  ];
  for (const [name, a, b, equal] of rows) {
    assert.equal(a.isEqual(b), equal, name);
    assert.equal(b.isEqual(a), equal, name);
  }
});

test('a foreign `this` or argument is refused', () => {
  const frame = HdlcCodec.snrm(server, client);
  const recoverAddress = ['InvalidArg', 'Failed to recover `NapiHdlcAddress` type from napi value'];
  const rows = [
    { name: 'isEqual of a plain object', fn: () => server.isEqual({}), error: recoverAddress },
    { name: 'isEqual of a frame', fn: () => server.isEqual(frame), error: recoverAddress },
    { name: 'isEqual of nothing', fn: () => server.isEqual(), error: recoverAddress },
    {
      name: 'rawValue on a frame',
      fn: () => HdlcAddress.prototype.rawValue.call(frame),
      error: ['InvalidArg', 'Failed to unwrap exclusive reference of `NapiHdlcAddress` type from napi value'],
    },
    {
      name: 'getPdu on an address',
      fn: () => HdlcFrame.prototype.getPdu.call(server),
      error: ['InvalidArg', 'Failed to unwrap exclusive reference of `NapiHdlcFrame` type from napi value'],
    },
    {
      name: 'getFrameType on a codec',
      fn: () => HdlcFrame.prototype.getFrameType.call(new HdlcCodec()),
      error: ['InvalidArg', 'Failed to unwrap exclusive reference of `NapiHdlcFrame` type from napi value'],
    },
    {
      name: 'getDstAddress on the prototype',
      fn: () => HdlcFrame.prototype.getDstAddress(),
      error: ['InvalidArg', 'Failed to unwrap exclusive reference of `NapiHdlcFrame` type from napi value'],
    },
  ];
  for (const row of rows) expectError(row.fn, ...row.error, row.name);
});
