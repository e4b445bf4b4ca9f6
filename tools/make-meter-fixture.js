'use strict';
// Writes examples/fixtures/meter-session.json: the bytes of one client session
// with an electricity meter over HDLC, both directions, as a serial-port
// recording would hold them. The meter is a lab meter of our own design; every
// byte is built here to IEC 62056-46 (HDLC frame format type 3, CRC-16/X.25
// check sequences, LLC header) and IEC 62056-5-3 / 62056-6-2 (AARQ and AARE in
// BER, GET requests and responses, A-XDR data), with a small writer that shares
// no code with the module, so that the example and its test check the module
// against an independent encoding.
//
//   node tools/make-meter-fixture.js          rewrites the fixture
//   node tools/make-meter-fixture.js --check  fails if the fixture is stale
//
// The session: SNRM and the meter's UA; AARQ (low-level security) and AARE;
// GET of the clock; GET of a register's value and of its scaler and unit; a GET
// that the meter refuses (object undefined); GET of a load profile by range,
// which the meter sends in two data blocks (the client asks for the second with
// GET-Request-Next); DISC and the meter's UA.
const fs = require('node:fs');
const path = require('node:path');

const output = path.join(__dirname, '..', 'examples', 'fixtures', 'meter-session.json');

// ------------------------------------------------------------------ bytes

const bytes = (...parts) => parts.flat(Infinity);
const hexText = (list) => list.map((b) => b.toString(16).padStart(2, '0').toUpperCase()).join(' ');
const ascii = (text) => [...Buffer.from(text, 'latin1')];
const u16be = (n) => [(n >> 8) & 0xff, n & 0xff];
const u32be = (n) => [(n >>> 24) & 0xff, (n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff];

// ------------------------------------------------------------------- HDLC

// CRC-16/X.25: reflected polynomial 0x8408, initial value 0xFFFF, complemented.
function crc16(list) {
  let crc = 0xffff;
  for (const byte of list) {
    crc ^= byte;
    for (let bit = 0; bit < 8; bit += 1) crc = crc & 1 ? (crc >>> 1) ^ 0x8408 : crc >>> 1;
  }
  return ~crc & 0xffff;
}

// HDLC addresses: each byte carries 7 bits, the low bit marks the last byte.
const oneByteAddress = (value) => [(value << 1) | 1];
const twoByteAddress = (upper, lower) => [upper << 1, (lower << 1) | 1];

// A frame of format type 3: flag, format (type 3, length of format..FCS),
// destination, source, control, HCS and information when there is any, FCS,
// flag. Check sequences go low byte first.
function frame({ dst, src, control, information = null }) {
  const header = [...dst, ...src, control];
  const length = 2 + header.length + 2 + (information === null ? 0 : 2 + information.length);
  const body = [...u16be(0xa000 | length), ...header];
  if (information !== null) {
    const hcs = crc16(body);
    body.push(hcs & 0xff, hcs >> 8, ...information);
  }
  const fcs = crc16(body);
  body.push(fcs & 0xff, fcs >> 8);
  return [0x7e, ...body, 0x7e];
}

// Control bytes (the P/F bit, 0x10, is set on every frame of this session).
const kSnrm = 0x93;
const kDisc = 0x53;
const kUa = 0x73;
const information = (recvSeq, sendSeq) => (recvSeq << 5) | 0x10 | (sendSeq << 1);

// ------------------------------------------------------------ COSEM APDUs

const kLlcRequest = [0xe6, 0xe6, 0x00];
const kLlcResponse = [0xe6, 0xe7, 0x00];

// BER: tag, one-byte length, content (every element here is shorter than 128).
const ber = (tag, ...content) => {
  const body = bytes(content);
  if (body.length > 0x7f) throw new Error('element too long for the short length form');
  return [tag, body.length, ...body];
};

// The object identifiers of the DLMS application context and mechanism names
// (2.16.756.5.8.1.1 logical names without ciphering, 2.16.756.5.8.2.1 low-level
// security), as their content bytes.
const kLogicalNameContext = [0x60, 0x85, 0x74, 0x05, 0x08, 0x01, 0x01];
const kLowLevelSecurity = [0x60, 0x85, 0x74, 0x05, 0x08, 0x02, 0x01];

// The 24-bit conformance block; bit 0 is the top bit of its first byte.
function conformanceBlock(bits) {
  let value = 0;
  for (const bit of bits) value |= 1 << (23 - bit);
  return [(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff];
}

// The client's proposal: what the module's DlmsSettings proposes for logical
// names (0xBA7846, bit i of the number being bit i of the block).
const kProposedConformance = [1, 2, 6, 11, 12, 13, 14, 17, 19, 20, 21, 23];
// The meter grants block transfer with GET, SET and ACTION, multiple
// references, GET, SET, selective access and ACTION.
const kNegotiatedConformance = [11, 12, 13, 14, 19, 20, 21, 23];

function aarq(password, clientMaxReceivePdu) {
  // xDLMS InitiateRequest: tag 01, no dedicated key, response-allowed default,
  // no quality of service, DLMS version 6, conformance [APPLICATION 31],
  // client max receive PDU size.
  const initiate = bytes(0x01, 0x00, 0x00, 0x00, 0x06,
    0x5f, 0x1f, 0x04, 0x00, conformanceBlock(kProposedConformance), u16be(clientMaxReceivePdu));
  return bytes(kLlcRequest, ber(0x60,
    ber(0xa1, ber(0x06, kLogicalNameContext)), // application-context-name
    ber(0x8a, 0x07, 0x80), // sender-acse-requirements: authentication
    ber(0x8b, kLowLevelSecurity), // mechanism-name
    ber(0xac, ber(0x80, ascii(password))), // calling-authentication-value
    ber(0xbe, ber(0x04, initiate)))); // user-information
}

function aare(serverMaxReceivePdu) {
  // xDLMS InitiateResponse: tag 08, no quality of service, DLMS version 6,
  // negotiated conformance, server max receive PDU size, VAA name 0x0007.
  const initiate = bytes(0x08, 0x00, 0x06, 0x5f, 0x1f, 0x04, 0x00,
    conformanceBlock(kNegotiatedConformance), u16be(serverMaxReceivePdu), 0x00, 0x07);
  return bytes(kLlcResponse, ber(0x61,
    ber(0xa1, ber(0x06, kLogicalNameContext)),
    ber(0xa2, ber(0x02, 0x00)), // result: accepted
    ber(0xa3, ber(0xa1, ber(0x02, 0x00))), // acse-service-user: null
    ber(0x88, 0x07, 0x80), // responder-acse-requirements
    ber(0x89, kLowLevelSecurity),
    ber(0xbe, ber(0x04, initiate))));
}

// A-XDR data (IEC 62056-6-2): tag byte, then the content.
const axdr = {
  array: (...items) => bytes(0x01, items.length, items),
  structure: (...items) => bytes(0x02, items.length, items),
  u32: (n) => bytes(0x06, u32be(n)),
  octets: (list) => bytes(0x09, list.length, list),
  i8: (n) => [0x0f, n & 0xff],
  u8: (n) => [0x11, n],
  u16: (n) => bytes(0x12, u16be(n)),
  enumeration: (n) => [0x16, n],
};

// A COSEM date-time: year, month, day, weekday (Monday 1), hour, minute,
// second, hundredths, deviation (minutes, signed), clock status.
function dateTime(year, month, day, hour, minute, second = 0) {
  const weekday = ((new Date(Date.UTC(year, month - 1, day)).getUTCDay() + 6) % 7) + 1;
  return bytes(u16be(year), month, day, weekday, hour, minute, second, 0x00, u16be(0xffc4), 0x00);
}

const obis = (a, b, c, d, e, f) => [a, b, c, d, e, f];
const kClock = obis(0, 0, 1, 0, 0, 255);
const kActiveEnergyImport = obis(1, 0, 1, 8, 0, 255);
const kUnknownObject = obis(0, 0, 96, 1, 10, 255);
const kLoadProfile = obis(1, 0, 99, 1, 0, 255);

// GET-Request-Normal: C0 01, invoke-id-and-priority, class id, logical name,
// attribute id, then 00 (no selective access) or 01 and the selection.
const getNormal = (invoke, classId, name, attribute, selection = null) =>
  bytes(kLlcRequest, 0xc0, 0x01, invoke, u16be(classId), name, attribute,
    selection === null ? 0x00 : [0x01, selection]);
const getNext = (invoke, block) => bytes(kLlcRequest, 0xc0, 0x02, invoke, u32be(block));
const getResponse = (invoke, data) => bytes(kLlcResponse, 0xc4, 0x01, invoke, 0x00, data);
const getRefused = (invoke, result) => bytes(kLlcResponse, 0xc4, 0x01, invoke, 0x01, result);
// GET-Response-With-Datablock: last-block flag, block number, raw-data choice,
// the raw data as an A-XDR octet string (length, bytes).
const getBlock = (invoke, last, block, raw) =>
  bytes(kLlcResponse, 0xc4, 0x02, invoke, last ? 1 : 0, u32be(block), 0x00, raw.length, raw);

// --------------------------------------------------------------- session

const client = { address: 16, server: { upper: 1, lower: 17 }, password: 'L0wLevel' };
const kClientMaxReceivePdu = 0x0400;
const kServerMaxReceivePdu = 0x0400;

const meterAddress = twoByteAddress(client.server.upper, client.server.lower);
const clientAddress = oneByteAddress(client.address);
const toMeter = (control, info = null) =>
  frame({ dst: meterAddress, src: clientAddress, control, information: info });
const toClient = (control, info = null) =>
  frame({ dst: clientAddress, src: meterAddress, control, information: info });

// The meter's UA carries the negotiated HDLC parameters (format 81, group 80):
// max information field length transmit and receive 128, window size 1 each.
const kUaParameters = bytes(0x81, 0x80, 0x14,
  0x05, 0x02, u16be(128), 0x06, 0x02, u16be(128), 0x07, 0x04, u32be(1), 0x08, 0x04, u32be(1));

// Load profile rows: capture time, status, active energy import (Wh).
const profileRows = [
  [4, 12340000, 0x00], [5, 12340512, 0x00], [6, 12341270, 0x00],
  [7, 12342805, 0x08], [8, 12344410, 0x00], [9, 12345678, 0x00],
].map(([hour, energy, status]) =>
  axdr.structure(axdr.octets(dateTime(2025, 3, 14, hour, 0)), axdr.u8(status), axdr.u32(energy)));
const profileData = axdr.array(...profileRows);
// The meter cuts the encoded buffer where its block size ends, inside a row.
const kBlockSize = 70;
const profileBlocks = [profileData.slice(0, kBlockSize), profileData.slice(kBlockSize)];

// Selective access by range (selector 1): the restricting object (the clock's
// attribute 2: class 8, logical name, attribute 2, data index 0), from, to,
// and all columns (an empty array).
const byRange = bytes(0x01, axdr.structure(
  axdr.structure(axdr.u16(8), axdr.octets(kClock), axdr.i8(2), axdr.u16(0)),
  axdr.octets(dateTime(2025, 3, 14, 4, 0)), axdr.octets(dateTime(2025, 3, 14, 9, 0)),
  axdr.array()));

const steps = [
  { name: 'SNRM', client: toMeter(kSnrm), meter: toClient(kUa, kUaParameters) },
  {
    name: 'AARQ',
    client: toMeter(information(0, 0), aarq(client.password, kClientMaxReceivePdu)),
    meter: toClient(information(1, 0), aare(kServerMaxReceivePdu)),
  },
  {
    name: 'GET clock',
    client: toMeter(information(1, 1), getNormal(0xc1, 8, kClock, 2)),
    meter: toClient(information(2, 1),
      getResponse(0xc1, axdr.octets(dateTime(2025, 3, 14, 10, 30, 15)))),
  },
  {
    name: 'GET register value',
    client: toMeter(information(2, 2), getNormal(0xc2, 3, kActiveEnergyImport, 2)),
    meter: toClient(information(3, 2), getResponse(0xc2, axdr.u32(12345678))),
  },
  {
    name: 'GET register scaler and unit',
    client: toMeter(information(3, 3), getNormal(0xc3, 3, kActiveEnergyImport, 3)),
    // Scaler 0 (10^0), unit 30 (Wh).
    meter: toClient(information(4, 3), getResponse(0xc3, axdr.structure(axdr.i8(0), axdr.enumeration(30)))),
  },
  {
    name: 'GET unknown object',
    client: toMeter(information(4, 4), getNormal(0xc4, 1, kUnknownObject, 2)),
    // Data-access result 4: object-undefined.
    meter: toClient(information(5, 4), getRefused(0xc4, 4)),
  },
  {
    name: 'GET load profile, block 1',
    client: toMeter(information(5, 5), getNormal(0xc5, 7, kLoadProfile, 2, byRange)),
    meter: toClient(information(6, 5), getBlock(0xc5, false, 1, profileBlocks[0])),
  },
  {
    name: 'GET load profile, block 2',
    client: toMeter(information(6, 6), getNext(0xc5, 1)),
    meter: toClient(information(7, 6), getBlock(0xc5, true, 2, profileBlocks[1])),
  },
  { name: 'DISC', client: toMeter(kDisc), meter: toClient(kUa) },
];

// A serial port hands over what has arrived: the meter's frames come in pieces
// of at most 32 bytes, cut without regard to frame boundaries.
const chunks = (list, size = 32) => {
  const out = [];
  for (let i = 0; i < list.length; i += size) out.push(hexText(list.slice(i, i + size)));
  return out;
};

const session = {
  description: 'One client session with a lab electricity meter over HDLC: link set-up, '
    + 'association with low-level security, GET of the clock, of a register and of a load '
    + 'profile in two data blocks, a refused GET, disconnection. Built to IEC 62056-46 and '
    + 'IEC 62056-5-3 by tools/make-meter-fixture.js.',
  client,
  steps: steps.map((step) => ({
    name: step.name,
    client_hex: hexText(step.client),
    meter_chunks_hex: chunks(step.meter),
  })),
};

const text = `${JSON.stringify(session, null, 1)}\n`;
if (process.argv.includes('--check')) {
  const current = fs.existsSync(output) ? fs.readFileSync(output, 'utf8') : '';
  if (current !== text) {
    console.error(`${path.relative(process.cwd(), output)} is stale: run node tools/make-meter-fixture.js`);
    process.exit(1);
  }
  console.log('meter fixture: up to date');
} else {
  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(output, text);
  console.log(`wrote ${path.relative(process.cwd(), output)} (${steps.length} steps)`);
}

module.exports = { crc16, frame };
