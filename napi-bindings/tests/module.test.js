'use strict';
// The exports object: its properties and their order, the attributes of
// methods, and environments of their own for worker threads.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Worker } = require('node:worker_threads');
const { loadCodec, addonPath, codecEntry, hex } = require('./support');

const codec = loadCodec();

const kFunctions = ['getServerAddressFromSerialNumber', 'getServerAddress'];
const kClasses = ['HdlcCodec', 'HdlcFrame', 'HdlcAddress', 'CosemCodec', 'CosemPduType',
  'GetRequestParameters', 'VariableAccess', 'ParameterizedAccess', 'CosemAttributeDescriptor',
  'DlmsData', 'NapiBitString', 'DlmsSettings'];
const kEnums = ['DlmsAuthentication', 'DlmsInterfaceType', 'DlmsDataType',
  'DlmsAssociationResult', 'DlmsSourceDiagnostic', 'VariableAccessSpecification',
  'DlmsObjectType', 'DlmsDataAccessResult', 'ControlFrameTypes'];

// Instance methods (on the prototype) and static methods of each class.
const kMembers = {
  HdlcCodec: {
    instance: ['appendBuffer', 'clearBuffer', 'decode', 'encode'],
    static: ['disconnect', 'information', 'receiverNotReady', 'receiverReady', 'snrm'],
  },
  HdlcFrame: {
    instance: ['getDstAddress', 'getFrameType', 'getPdu', 'getRecvSeq', 'getSendSeq',
      'getSrcAddress', 'isSegmented'],
    static: [],
  },
  HdlcAddress: {
    instance: ['isEqual', 'rawValue'],
    static: ['createAutoSizeAddress', 'createFourBytesAddress', 'createOneByteAddress',
      'createTwoBytesAddress'],
  },
  CosemCodec: {
    instance: ['aarqPdu', 'decode', 'decodeData', 'encode', 'getRequestPdu', 'readReqPdu',
      'readRequestPduFromParameterizedAccess'],
    static: ['encodeData'],
  },
  CosemPduType: {
    instance: ['getBlockNumber', 'getLastBlock', 'getParams', 'getUnparsedData'],
    static: [],
  },
  GetRequestParameters: {
    instance: [],
    static: ['newNextRequest', 'newNormalRequest', 'newNormalRequestWithAccessSelector'],
  },
  VariableAccess: { instance: [], static: [] },
  ParameterizedAccess: { instance: [], static: [] },
  CosemAttributeDescriptor: { instance: ['encodeToBuffer'], static: [] },
  DlmsData: { instance: [], static: ['createAccessParameters', 'createNapiDataFromObject'] },
  NapiBitString: { instance: ['getBit'], static: [] },
  DlmsSettings: { instance: ['getConformance', 'resetMaxPduSize'], static: [] },
};

test('exports: the two functions first, then the twelve classes, then the nine enumeration objects', () => {
  const keys = Object.keys(codec);
  assert.equal(keys.length, 23);
  assert.deepEqual(keys.slice(0, 2), kFunctions);
  assert.deepEqual(new Set(keys.slice(2, 14)), new Set(kClasses));
  assert.deepEqual(keys.slice(14), kEnums);
  for (const name of kFunctions) assert.equal(typeof codec[name], 'function', name);
  for (const name of kClasses) assert.equal(typeof codec[name], 'function', name);
  for (const name of kEnums) assert.equal(typeof codec[name], 'object', name);
  // The same object on every require of the environment.
  assert.equal(loadCodec(), codec);
});

test('instance methods live on the prototype; static methods are fixed on the class', () => {
  for (const [name, members] of Object.entries(kMembers)) {
    const cls = codec[name];
    assert.equal(cls.name, name);
    assert.deepEqual(Object.getOwnPropertyNames(cls.prototype), ['constructor', ...members.instance], name);
    for (const method of members.instance) {
      const descriptor = Object.getOwnPropertyDescriptor(cls.prototype, method);
      assert.equal(typeof descriptor.value, 'function', `${name}.prototype.${method}`);
      assert.equal(descriptor.value.name, method);
      assert.equal(descriptor.writable, true);
      assert.equal(descriptor.enumerable, true);
      assert.equal(descriptor.configurable, true);
    }
    const ownStatics = Object.getOwnPropertyNames(cls)
      .filter((key) => !['length', 'name', 'prototype', 'arguments', 'caller'].includes(key));
    assert.deepEqual(ownStatics, members.static, name);
    for (const method of members.static) {
      const descriptor = Object.getOwnPropertyDescriptor(cls, method);
      assert.equal(typeof descriptor.value, 'function', `${name}.${method}`);
      assert.equal(descriptor.writable, false);
      assert.equal(descriptor.enumerable, false);
      assert.equal(descriptor.configurable, false);
    }
  }
  const { HdlcCodec } = codec;
  const snrm = HdlcCodec.snrm;
  assert.throws(() => { HdlcCodec.snrm = () => null; }, TypeError);
  assert.throws(() => { delete HdlcCodec.snrm; }, TypeError);
  assert.equal(HdlcCodec.snrm, snrm);
});

test('a constructor called without new throws a TypeError', () => {
  assert.throws(() => codec.HdlcCodec(), (error) =>
    error instanceof TypeError && error.message === "Class constructor HdlcCodec cannot be invoked without 'new'");
  assert.throws(() => codec.HdlcCodec.call(codec), TypeError);
  assert.throws(() => codec.HdlcFrame(), TypeError);
});

test('natively made instances belong to the classes of the same environment', () => {
  const hdlcCodec = new codec.HdlcCodec();
  hdlcCodec.appendBuffer(hex('7E A0 07 03 21 93 0F 01 7E'));
  const frame = hdlcCodec.decode();
  assert.equal(Object.getPrototypeOf(frame), codec.HdlcFrame.prototype);
  assert.equal(Object.getPrototypeOf(frame.getDstAddress()), codec.HdlcAddress.prototype);
});

test('a second load of the file in the same thread is an environment of its own', () => {
  const second = { exports: {} };
  process.dlopen(second, addonPath);
  assert.notEqual(second.exports.HdlcCodec, codec.HdlcCodec);
  const secondCodec = new second.exports.HdlcCodec();
  secondCodec.appendBuffer(hex('7E A0 07 03 21 93 0F 01 7E'));
  const frame = secondCodec.decode();
  assert.equal(Object.getPrototypeOf(frame), second.exports.HdlcFrame.prototype);
  const address = codec.HdlcAddress.createOneByteAddress(1);
  assert.equal(Object.getPrototypeOf(address), codec.HdlcAddress.prototype);
});

// Loads the module in a worker and reports what that environment sees.
function runWorker() {
  const source = `
    const { parentPort, workerData } = require('node:worker_threads');
    const codec = require(workerData.root);
    const hdlcCodec = new codec.HdlcCodec();
    hdlcCodec.appendBuffer(Buffer.from('7ea0070321930f017e', 'hex'));
    const frame = hdlcCodec.decode();
    const made = [];
    for (let i = 0; i < 200; i += 1) made.push(codec.HdlcAddress.createAutoSizeAddress(i));
    parentPort.postMessage({
      keys: Object.keys(codec),
      frameIsLocal: frame instanceof codec.HdlcFrame,
      frameType: frame.getFrameType(),
      addressIsLocal: frame.getSrcAddress() instanceof codec.HdlcAddress,
      made: made.filter((address) => address instanceof codec.HdlcAddress).length,
      low: codec.DlmsAuthentication.Low,
    });
  `;
  return new Promise((resolve, reject) => {
    const worker = new Worker(source, {
      eval: true,
      workerData: { root: codecEntry },
    });
    let message;
    worker.once('message', (value) => { message = value; });
    worker.once('error', reject);
    worker.once('exit', (code) => (code === 0 ? resolve(message) : reject(new Error(`worker exit ${code}`))));
  });
}

test('worker threads get their own classes, functions and enumeration objects', async () => {
  const results = await Promise.all([runWorker(), runWorker(), runWorker(), runWorker()]);
  for (const result of results) {
    assert.deepEqual(result.keys, Object.keys(codec));
    assert.equal(result.frameIsLocal, true);
    assert.equal(result.frameType, 3);
    assert.equal(result.addressIsLocal, true);
    assert.equal(result.made, 200);
    assert.equal(result.low, 1);
  }
  // The main thread's exports are untouched.
  const frame = codec.HdlcCodec.snrm(codec.HdlcAddress.createOneByteAddress(1),
    codec.HdlcAddress.createOneByteAddress(16));
  assert.ok(frame instanceof codec.HdlcFrame);
});

// The package entries go through index.js, which loads build/ (not a file named
// by IEC62056_CODEC_ADDON).
const kThroughIndex = process.env.IEC62056_CODEC_ADDON ? 'the package entries load build/, not the named file' : false;

test('the package name: require gives the exports object, import the same 23 names and it as default',
  { skip: kThroughIndex }, async () => {
    assert.equal(require('iec62056-codec'), codec);
    const namespace = await import('iec62056-codec');
    assert.equal(namespace.default, codec);
    assert.deepEqual(Object.keys(namespace).sort(), [...Object.keys(codec), 'default'].sort());
    for (const name of Object.keys(codec)) assert.equal(namespace[name], codec[name], name);
    assert.equal(require('iec62056-codec/package.json').name, 'iec62056-codec');
  });
