'use strict';
// Native objects of the binding layer through the test-only probe module:
// construction from JavaScript and by native code, the refusal of foreign
// `this` values and arguments, subclasses, and the registration tables.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadProbe } = require('./support');

const probe = loadProbe();
const { ProbeBox, ProbeOther, ProbeSealed, ProbeBare } = probe;

const unwrapThis = {
  code: 'InvalidArg',
  message: 'Failed to unwrap exclusive reference of `NativeProbeBox` type from napi value',
};
const recoverArgument = {
  code: 'InvalidArg',
  message: 'Failed to recover `NativeProbeBox` type from napi value',
};

test('a JavaScript constructor attaches the value built from its arguments', () => {
  const box = new ProbeBox(5);
  assert.equal(box.value(), 5);
  assert.equal(Object.getPrototypeOf(box), ProbeBox.prototype);
  assert.throws(() => new ProbeBox('5'), {
    code: 'NumberExpected',
    message: 'Expected a number for `u32`, found String',
  });
});

test('a constructor called without new throws a TypeError and attaches nothing', () => {
  const message = "Class constructor ProbeBox cannot be invoked without 'new'";
  assert.throws(() => ProbeBox(5), (error) => error instanceof TypeError && error.message === message);
  const receiver = {};
  assert.throws(() => ProbeBox.call(receiver, 5), TypeError);
  assert.throws(() => ProbeBox.prototype.value.call(receiver), unwrapThis);
  assert.throws(() => ProbeSealed(), TypeError);
});

test('`this` must be an instance of the method\'s own class', () => {
  const value = ProbeBox.prototype.value;
  const foreign = [
    ['instance of another class', new ProbeOther()],
    ['natively made instance of another class', ProbeSealed.make(1)],
    ['plain object', {}],
    ['object with the prototype only', Object.create(ProbeBox.prototype)],
    ['undefined', undefined],
    ['number', 5],
    ['the class itself', ProbeBox],
  ];
  for (const [name, self] of foreign) assert.throws(() => value.call(self), unwrapThis, name);
  // The other class's method refuses a box in the same way, naming its own type.
  assert.throws(() => ProbeOther.prototype.value.call(new ProbeBox(1)), {
    code: 'InvalidArg',
    message: 'Failed to unwrap exclusive reference of `NativeProbeOther` type from napi value',
  });
});

test('a class argument must be an instance of that class; `this` is checked first', () => {
  const box = new ProbeBox(2);
  assert.equal(box.add(new ProbeBox(3)), 5);
  const foreign = [
    ['instance of another class', new ProbeOther()],
    ['plain object', {}],
    ['missing', undefined],
    ['null', null],
    ['string', 'box'],
  ];
  for (const [name, argument] of foreign) {
    assert.throws(() => box.add(argument), recoverArgument, name);
  }
  assert.throws(() => ProbeBox.prototype.add.call({}, {}), unwrapThis);
});

test('a JavaScript subclass makes working instances that carry the base class', () => {
  class Doubled extends ProbeBox {
    constructor(value) {
      super(value * 2);
      this.label = 'doubled';
    }

    half() {
      return this.value() / 2;
    }
  }
  const doubled = new Doubled(4);
  assert.ok(doubled instanceof ProbeBox);
  assert.equal(doubled.value(), 8);
  assert.equal(doubled.half(), 4);
  assert.equal(new ProbeBox(1).add(doubled), 9);
  // An instance built by the ProbeBox constructor under another new.target is
  // still a ProbeBox underneath, whatever its prototype says.
  const disguised = Reflect.construct(ProbeBox, [6], ProbeOther);
  assert.equal(Object.getPrototypeOf(disguised), ProbeOther.prototype);
  assert.throws(() => disguised.value(), {
    code: 'InvalidArg',
    message: 'Failed to unwrap exclusive reference of `NativeProbeOther` type from napi value',
  });
  assert.equal(ProbeBox.prototype.value.call(disguised), 6);
});

test('native construction makes real instances; refusing classes refuse JavaScript', () => {
  const made = ProbeBox.make(3);
  assert.equal(Object.getPrototypeOf(made), ProbeBox.prototype);
  assert.equal(made.value(), 3);
  const sealed = ProbeSealed.make(9);
  assert.ok(sealed instanceof ProbeSealed);
  assert.equal(sealed.value(), 9);
  assert.throws(() => new ProbeSealed(), { code: 'Unknown', message: "Can't construct ProbeSealed directly" });
  // Native construction leaves the flag cleared: JavaScript construction works afterwards.
  assert.equal(new ProbeBox(4).value(), 4);
  assert.throws(() => new ProbeSealed(), { code: 'Unknown' });
  assert.throws(() => new ProbeBare(), (error) =>
    error.message === 'Class contains no `constructor`, can not new it!' && error.code === undefined);
});

test('exports: functions in table order, then classes, then the export steps', () => {
  assert.deepEqual(Object.keys(probe), [
    'echoU8', 'echoU16', 'echoU32', 'echoI8', 'echoI16', 'echoI32', 'echoF64', 'echoBool',
    'echoString', 'copyBuffer', 'echoU8Array', 'pairU8', 'readProperty', 'throwWrapped',
    'statusName', 'emptyBuffer', 'ProbeBox', 'ProbeOther', 'ProbeSealed', 'ProbeBare', 'stepRan',
  ]);
  assert.equal(probe.stepRan, true);
  assert.deepEqual(Object.getOwnPropertyDescriptor(ProbeBox.prototype, 'add'), {
    value: ProbeBox.prototype.add, writable: true, enumerable: true, configurable: true,
  });
  assert.deepEqual(Object.getOwnPropertyDescriptor(ProbeBox, 'make'), {
    value: ProbeBox.make, writable: false, enumerable: false, configurable: false,
  });
});
