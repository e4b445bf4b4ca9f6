'use strict';
// index.d.ts against the real exports: the declared classes, their instance
// and static methods, the functions and the enumeration members are exactly
// those of the module; the getParams shapes list the keys in the order the
// module sets them; DlmsDataObject covers every data type once. The file is
// read with a few regular expressions, enough for the way it is written.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { loadCodec, root, hex } = require('./support');

const exportsObject = loadCodec();
const source = fs.readFileSync(path.join(root, 'index.d.ts'), 'utf8')
  .replace(/\/\*[\s\S]*?\*\//g, '')
  .replace(/\/\/.*$/gm, '');

// The text between the brace that opens at `from` and its partner.
function block(from) {
  const open = source.indexOf('{', from);
  let depth = 0;
  for (let i = open; i < source.length; i += 1) {
    if (source[i] === '{') depth += 1;
    if (source[i] === '}' && --depth === 0) return source.slice(open + 1, i);
  }
  throw new Error('unbalanced braces in index.d.ts');
}

const declarations = (pattern) => [...source.matchAll(pattern)].map((m) => ({ name: m[1], body: block(m.index) }));
const classes = declarations(/^export declare class (\w+)/gm).map(({ name, body }) => ({
  name,
  body,
  instance: [...body.matchAll(/^\s*(?!static\b|private\b|constructor\b)(\w+)\(/gm)].map((m) => m[1]),
  statics: [...body.matchAll(/^\s*static (\w+)\(/gm)].map((m) => m[1]),
  nativeOnly: /^\s*private constructor\(\);/m.test(body),
}));
const enums = declarations(/^export declare enum (\w+)/gm).map(({ name, body }) => ({
  name,
  members: [...body.matchAll(/^\s*(\w+) = (\d+),/gm)].map((m) => [m[1], Number(m[2])]),
}));
const functions = [...source.matchAll(/^export declare function (\w+)\(/gm)].map((m) => m[1]);
const interfaces = Object.fromEntries(declarations(/^export interface (\w+)/gm)
  .map(({ name, body }) => [name, [...body.matchAll(/^\s*(\w+)\??:/gm)].map((m) => m[1])]));

test('the declared names are exactly the exports, each of its kind', () => {
  const declared = [...classes.map((c) => c.name), ...enums.map((e) => e.name), ...functions];
  assert.deepEqual([...declared].sort(), Object.keys(exportsObject).sort());
  assert.equal(declared.length, 23);
  for (const { name } of classes) assert.equal(typeof exportsObject[name].prototype, 'object', name);
  for (const { name } of enums) assert.equal(typeof exportsObject[name], 'object', name);
  for (const name of functions) assert.equal(typeof exportsObject[name], 'function', name);
});

test('each class declares exactly its instance and static methods', () => {
  for (const { name, instance, statics } of classes) {
    const cls = exportsObject[name];
    const own = Object.getOwnPropertyNames(cls.prototype).filter((key) => key !== 'constructor');
    assert.deepEqual([...instance].sort(), own.sort(), `${name} instance methods`);
    // Besides the statics, the own properties that every sloppy-mode function has.
    const ownStatics = Object.getOwnPropertyNames(cls)
      .filter((key) => !['length', 'name', 'prototype', 'arguments', 'caller'].includes(key));
    assert.deepEqual([...statics].sort(), ownStatics.sort(), `${name} static methods`);
  }
});

test('classes with a private constructor are the ones JavaScript cannot construct', () => {
  for (const { name, nativeOnly } of classes) {
    if (nativeOnly) assert.throws(() => new exportsObject[name](), Error, name);
  }
  const native = classes.filter((c) => c.nativeOnly).map((c) => c.name).sort();
  assert.deepEqual(native, ['CosemPduType', 'DlmsData', 'GetRequestParameters', 'HdlcAddress', 'HdlcFrame',
    'NapiBitString']);
  assert.ok(new exportsObject.CosemCodec() instanceof exportsObject.CosemCodec);
  assert.ok(new exportsObject.HdlcCodec() instanceof exportsObject.HdlcCodec);
});

test('each enumeration declares exactly the members and codes of its object', () => {
  assert.equal(enums.length, 9);
  for (const { name, members } of enums) {
    const object = exportsObject[name];
    const names = Object.keys(object).filter((key) => !/^\d+$/.test(key));
    assert.deepEqual(members.map(([member]) => member), names, name);
    for (const [member, code] of members) {
      assert.equal(object[member], code, `${name}.${member}`);
      assert.equal(object[code], member, `${name}[${code}]`);
    }
    assert.equal(Object.keys(object).length, 2 * members.length, name);
  }
});

test('getParams shapes: keys in the order the module sets them, with the odd spellings', () => {
  assert.deepEqual(interfaces.AarqParamsObject, [
    'protocolVersion', 'applicationContextName', 'calledApTitle', 'calledAeQualifier',
    'calledApInvocationId', 'calledAeInvactionId', 'callingApTitle', 'callingAeQualifier',
    'callingApInvocationId', 'callingAeInvocationId', 'senderAcseRequirements', 'mechanismName',
    'callingAuthValue', 'implementationInformation', 'userInformation',
  ]);
  const { CosemCodec } = exportsObject;
  const codec = new CosemCodec();
  const aarq = codec.aarqPdu(0, true, false, { tag: 1, password: 'p' }, 0, false, 0, 1024).getParams();
  const order = Object.keys(aarq).map((key) => interfaces.AarqParamsObject.indexOf(key));
  assert.ok(order.every((at, i) => at >= 0 && (i === 0 || at > order[i - 1])), 'AARQ keys in declared order');

  // An AARE with every field gives every declared key, in the declared order.
  const content = hex(`A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 00
    A4 03 02 01 07 A5 03 04 01 AA A6 03 02 01 03 A7 03 02 01 04 88 02 07 80
    89 07 60 85 74 05 08 02 01 AA 04 80 02 31 32 9D 02 41 42 BE 04 04 02 0E 00`);
  const aare = codec.decode(Buffer.concat([hex('E6 E7 00 61'), Buffer.from([content.length]), content]));
  assert.deepEqual(interfaces.AareParamsObject, Object.keys(aare.getParams()));
  assert.deepEqual(interfaces.AuthenticationObject, ['tag', 'password']);
  assert.deepEqual(interfaces.CodecError, ['code']);
});

// BinaryCodedDesimal and ByRef have no object form: both directions refuse them.
test('DlmsDataObject names every other data type exactly once', () => {
  const start = source.indexOf('export type DlmsDataObject');
  const body = source.slice(start, source.indexOf('export ', start + 1));
  const named = [...body.matchAll(/DlmsDataType\.(\w+)/g)].map((m) => m[1]);
  const all = Object.keys(exportsObject.DlmsDataType)
    .filter((key) => !/^\d+$/.test(key) && key !== 'BinaryCodedDesimal' && key !== 'ByRef');
  assert.deepEqual([...named].sort(), [...all].sort());
});

test('package.json points at the declarations, for require and import alike', () => {
  const pkg = JSON.parse(fs.readFileSync(path.join(root, 'package.json'), 'utf8'));
  assert.equal(pkg.types, 'index.d.ts');
  assert.deepEqual(pkg.exports['.'], { types: './index.d.ts', import: './index.mjs', require: './index.js' });
});

// TypeScript (the dev dependency), run as its command line on a tsconfig.
function tsc(project) {
  const compiler = path.join(root, 'node_modules', 'typescript', 'bin', 'tsc');
  const run = spawnSync(process.execPath, [compiler, '-p', project], { encoding: 'utf8' });
  return { status: run.status, output: `${run.stdout}${run.stderr}` };
}

test('strict TypeScript: every export used as the README does, read-only inputs, from ES and CommonJS modules', () => {
  const { status, output } = tsc(path.join(__dirname, 'typescript'));
  assert.equal(output, '');
  assert.equal(status, 0);
});

// The snippets of "Using the module by task", joined in their order behind the
// few names they leave to the reader, checked as JavaScript under strict.
test('the README snippets type-check under strict as written', (t) => {
  const readme = fs.readFileSync(path.join(root, 'README.md'), 'utf8');
  const start = readme.indexOf('\n## Using the module by task');
  const section = readme.slice(start, readme.indexOf('\n## ', start + 1));
  const snippets = [...section.matchAll(/```js\n([\s\S]*?)```/g)].map((m) => m[1]);
  assert.ok(snippets.length >= 5, 'the snippets are found');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'iec62056-readme-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const preamble = [
    '/** @type {{ write(bytes: Buffer): void }} */',
    'const port = { write() {} };',
    'const chunk = Buffer.alloc(0);',
    'const sendSeq = 0;',
    'const recvSeq = 0;',
    "/** @type {import('iec62056-codec').HdlcFrame} */",
    'const frame = /** @type {any} */ (null);',
  ];
  fs.writeFileSync(path.join(dir, 'readme.cjs'), [...preamble, ...snippets].join('\n'));
  fs.writeFileSync(path.join(dir, 'tsconfig.json'), JSON.stringify({
    compilerOptions: {
      strict: true,
      allowJs: true,
      checkJs: true,
      noEmit: true,
      module: 'nodenext',
      moduleResolution: 'nodenext',
      target: 'es2022',
      types: ['node'],
      typeRoots: [path.join(root, 'node_modules', '@types')],
      paths: { 'iec62056-codec': [path.join(root, 'index.d.ts')] },
    },
    files: ['readme.cjs'],
  }));
  const { status, output } = tsc(dir);
  assert.equal(output, '');
  assert.equal(status, 0);
});
