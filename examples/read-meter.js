'use strict';
// A complete DLMS/COSEM client exchange over HDLC, replayed against recorded
// meter bytes (examples/fixtures/meter-session.json):
//
//   1. open the HDLC link (SNRM, the meter's UA with its link parameters);
//   2. associate (AARQ with low-level security in an I-frame, the AARE);
//   3. read the clock;
//   4. read a register's value and its scaler and unit;
//   5. read an object the meter does not have (a thrown error);
//   6. read a load profile by range, which comes in data blocks that the
//      client asks for one by one (GET-Request-Next) and reassembles;
//   7. close the link (DISC, UA).
//
//   node examples/read-meter.js        (npm start)
//   node examples/read-meter.js --hex  also prints every frame in full
//
// The module is a pure codec: this file keeps the link state (addresses,
// sequence numbers) and moves the bytes; RecordedLink stands in for the serial
// port. In a project of your own, require('iec62056-codec').
const path = require('node:path');
const {
  HdlcCodec, HdlcAddress, CosemCodec, DlmsSettings, DlmsData, GetRequestParameters,
  CosemAttributeDescriptor, getServerAddress, ControlFrameTypes, DlmsAuthentication,
  DlmsInterfaceType, DlmsDataType, DlmsAssociationResult, DlmsSourceDiagnostic,
} = require('..');
const { RecordedLink } = require('./recorded-link');

const kFixture = path.join(__dirname, 'fixtures', 'meter-session.json');

// ------------------------------------------------------------ presentation

const hexOf = (bytes) => [...bytes].map((b) => b.toString(16).padStart(2, '0').toUpperCase()).join(' ');
const obisText = (name) => `${name[0]}-${name[1]}:${name[2]}.${name[3]}.${name[4]}*${name[5]}`;
const pad2 = (n) => String(n).padStart(2, '0');

// A COSEM date-time (12 bytes, IEC 62056-6-2): fields of 0xFF (0xFFFF for the
// year) are "not specified"; the deviation (minutes, 0x8000 when not given) is
// shown on request.
function dateTimeText(bytes, { deviation: showDeviation = false } = {}) {
  if (bytes.length !== 12) return `(${bytes.length}-byte octet string ${hexOf(bytes)})`;
  const year = bytes.readUInt16BE(0);
  const part = (value, width = 2) => (value === 0xff ? '*'.repeat(width) : String(value).padStart(width, '0'));
  const date = `${year === 0xffff ? '****' : year}-${part(bytes[2])}-${part(bytes[3])}`;
  const time = `${part(bytes[5])}:${part(bytes[6])}:${part(bytes[7])}`;
  const deviation = bytes.readInt16BE(9);
  const extra = !showDeviation || deviation === -0x8000 ? '' : `, deviation ${deviation} min`;
  return `${date} ${time}${extra}`;
}

// An object identifier from its BER content bytes (first byte 40 x X + Y,
// then base-128 arcs).
function oidText(bytes) {
  const arcs = [];
  let arc = 0;
  for (const byte of bytes) {
    arc = arc * 128 + (byte & 0x7f);
    if (!(byte & 0x80)) {
      arcs.push(arc);
      arc = 0;
    }
  }
  if (arcs.length === 0) return '(empty)';
  const first = arcs[0] < 80 ? Math.floor(arcs[0] / 40) : 2;
  return [first, arcs[0] - 40 * first, ...arcs.slice(1)].join('.');
}

const kLowLevelSecurity = '2.16.756.5.8.2.1';

// The conformance bits of IEC 62056-5-3, bit 0 being the top bit of the block.
const kConformanceNames = [
  'reserved-zero', 'general-protection', 'general-block-transfer', 'read', 'write',
  'unconfirmed-write', 'reserved-six', 'reserved-seven', 'attribute0-supported-with-set',
  'priority-mgmt-supported', 'attribute0-supported-with-get', 'block-transfer-with-get-or-read',
  'block-transfer-with-set-or-write', 'block-transfer-with-action', 'multiple-references',
  'information-report', 'data-notification', 'access', 'parameterized-access', 'get', 'set',
  'selective-access', 'event-notification', 'action',
];

function conformanceText(block) {
  const names = [];
  for (let bit = 0; bit < 24; bit += 1) {
    if (block[bit >> 3] & (0x80 >> (bit & 7))) names.push(kConformanceNames[bit]);
  }
  return names.join(', ');
}

// The meter's xDLMS InitiateResponse, which the AARE carries as its user
// information: 08, optional quality of service, DLMS version, conformance
// (5F 1F 04 00 and three bytes), server max receive PDU size, VAA name.
function initiateResponseText(bytes) {
  let at = 0;
  if (bytes[at++] !== 0x08) return `no InitiateResponse (${hexOf(bytes)})`;
  if (bytes[at++] === 0x01) at += 1;
  const version = bytes[at++];
  if (bytes.length < at + 9 || bytes.readUInt32BE(at) !== 0x5f1f0400) return `unexpected InitiateResponse (${hexOf(bytes)})`;
  const conformance = bytes.subarray(at + 4, at + 7);
  const maxPdu = bytes.readUInt16BE(at + 7);
  return [`DLMS version ${version}, server max receive PDU size ${maxPdu}`,
    `negotiated conformance: ${conformanceText(conformance)}`];
}

// The HDLC parameters of the meter's UA (format identifier 81, group 80, then
// parameter id, length, big-endian value).
function linkParametersText(info) {
  if (info.length < 3 || info[0] !== 0x81 || info[1] !== 0x80) return `(${hexOf(info)})`;
  const names = { 5: 'max information transmit', 6: 'max information receive', 7: 'window transmit', 8: 'window receive' };
  const parts = [];
  for (let at = 3; at + 2 <= info.length;) {
    const id = info[at];
    const length = info[at + 1];
    const value = info.subarray(at + 2, at + 2 + length).reduce((n, b) => n * 256 + b, 0);
    parts.push(`${names[id] ?? `parameter ${id}`} ${value}`);
    at += 2 + length;
  }
  return parts.join(', ');
}

// A DlmsDataObject in one line: its type name and value.
function valueText(object) {
  const type = DlmsDataType[object.type];
  if (Array.isArray(object.value)) return `${type} [${object.value.map(valueText).join(', ')}]`;
  if (Buffer.isBuffer(object.value)) return `${type} ${hexOf(object.value)}`;
  return `${type} ${object.value}`;
}

// ------------------------------------------------------------------ client

// The client side of one HDLC link and one association. The module keeps no
// link state, so the sequence numbers are counted here: N(S) of the next
// I-frame we send, and N(R), the N(S) that we expect from the meter next.
class MeterClient {
  constructor(link, { clientAddress, serverAddress }, log, showHex) {
    this.link = link;
    this.client = HdlcAddress.createOneByteAddress(clientAddress);
    this.server = HdlcAddress.createAutoSizeAddress(serverAddress);
    this.hdlc = new HdlcCodec();
    this.cosem = new CosemCodec();
    this.sendSeq = 0;
    this.recvSeq = 0;
    this.invokeId = 0;
    this.log = log;
    this.showHex = showHex;
  }

  trace(arrow, frame, bytes, what) {
    const kind = ControlFrameTypes[frame.getFrameType()];
    const sequence = kind === 'Information' ? ` N(S)=${frame.getSendSeq()} N(R)=${frame.getRecvSeq()}` : '';
    this.log(`   ${arrow} ${`${kind}${sequence}`.padEnd(29)} ${what.padEnd(28)} ${bytes.length} bytes`);
    if (this.showHex) this.log(`       ${this.redacted(bytes)}`);
  }

  // The hex of a frame with the password's bytes (in the AARQ) masked.
  redacted(bytes) {
    const text = hexOf(bytes);
    if (!this.secret || this.secret.length === 0) return text;
    const at = bytes.indexOf(this.secret);
    if (at < 0) return text;
    const masked = [...text.split(' ')];
    masked.fill('**', at, at + this.secret.length);
    return masked.join(' ');
  }

  // Sends one frame and returns the meter's next complete frame, feeding the
  // decoder with whatever pieces the link delivers.
  async exchange(frame, what, replyWhat) {
    const bytes = this.hdlc.encode(frame);
    this.trace('->', frame, bytes, what);
    await this.link.send(bytes);
    for (;;) {
      const reply = this.hdlc.decode();
      if (reply !== null) {
        if (!reply.getSrcAddress().isEqual(this.server) || !reply.getDstAddress().isEqual(this.client)) {
          throw new Error('a frame of another link');
        }
        // Encoding a decoded frame gives back the bytes it was decoded from.
        this.trace('<-', reply, this.hdlc.encode(reply), replyWhat);
        return reply;
      }
      const chunk = await this.link.receive();
      if (chunk === null) throw new Error('the meter sent no complete frame');
      this.hdlc.appendBuffer(chunk);
    }
  }

  // SNRM: the meter answers UA, with its link parameters as information.
  async open() {
    const ua = await this.exchange(HdlcCodec.snrm(this.server, this.client), 'set up the link', 'link accepted');
    const kind = ua.getFrameType();
    if (kind === ControlFrameTypes.UnnumberedAckWithInformation) {
      this.log(`      link parameters: ${linkParametersText(ua.getPdu())}`);
    } else if (kind !== ControlFrameTypes.UnnumberedAck) {
      throw new Error(`link refused: ${ControlFrameTypes[kind]}`);
    }
  }

  // One APDU in an I-frame; returns the APDU of the meter's I-frame.
  async transfer(apdu, what, replyWhat) {
    const frame = HdlcCodec.information(this.server, this.client, apdu, this.sendSeq, this.recvSeq);
    const reply = await this.exchange(frame, what, replyWhat);
    if (reply.getFrameType() !== ControlFrameTypes.Information) {
      throw new Error(`expected an I-frame, got ${ControlFrameTypes[reply.getFrameType()]}`);
    }
    this.sendSeq = (this.sendSeq + 1) % 8;
    if (reply.getSendSeq() !== this.recvSeq || reply.getRecvSeq() !== this.sendSeq) {
      throw new Error('sequence numbers out of step');
    }
    this.recvSeq = (this.recvSeq + 1) % 8;
    return reply.getPdu();
  }

  // AARQ with low-level security; returns the AARE's parameters.
  async associate(password, maxReceivePduSize) {
    const authentication = { tag: DlmsAuthentication.Low, password };
    this.secret = Buffer.from(password);
    const settings = new DlmsSettings(true, authentication, DlmsInterfaceType.Hdlc);
    const aarq = this.cosem.aarqPdu(0, true, false, authentication, settings.getConformance(),
      false, 0, maxReceivePduSize);
    const apdu = await this.transfer(this.cosem.encode(aarq), 'AARQ', 'AARE');
    const aare = this.cosem.decode(apdu).getParams();
    this.log(`      result: ${DlmsAssociationResult[aare.result]}, `
      + `diagnostic: ${DlmsSourceDiagnostic[aare.resultSrcDiagnostic]}`);
    if (aare.mechanismName) {
      const name = oidText(aare.mechanismName);
      this.log(`      mechanism name: ${name}${name === kLowLevelSecurity ? ' (low-level security)' : ''}`);
    }
    if (aare.UserInformation) {
      for (const line of [].concat(initiateResponseText(aare.UserInformation))) this.log(`      ${line}`);
    }
    if (aare.result !== DlmsAssociationResult.Accepted) throw new Error('association refused');
    return aare;
  }

  nextInvokeId() {
    this.invokeId = (this.invokeId % 15) + 1;
    return this.invokeId;
  }

  // GET of one attribute, with an optional selective access (a DlmsData of
  // range parameters); data blocks are asked for one by one and joined. Returns
  // the decoded value as a DlmsDataObject. The meter's refusals are thrown.
  async get(classId, logicalName, attributeId, accessParameters = null) {
    const descriptor = new CosemAttributeDescriptor(classId, logicalName, attributeId);
    const invokeId = this.nextInvokeId();
    let request = accessParameters === null
      ? GetRequestParameters.newNormalRequest(true, true, invokeId, descriptor)
      : GetRequestParameters.newNormalRequestWithAccessSelector(true, true, invokeId, descriptor, accessParameters);
    let what = `GET ${obisText(logicalName)}/${attributeId}`;
    const blocks = [];
    for (;;) {
      const apdu = await this.transfer(this.cosem.encode(this.cosem.getRequestPdu(request)), what, 'GET response');
      const response = this.cosem.decode(apdu);
      if (response.getLastBlock() && blocks.length === 0) {
        return this.cosem.decodeData(response.getUnparsedData());
      }
      // A data block: its raw data is a piece of the encoded value.
      const block = response.getBlockNumber();
      blocks.push(response.getUnparsedData());
      const last = response.getLastBlock();
      this.log(`      block ${block}: ${blocks[blocks.length - 1].length} bytes${last ? ', the last' : ''}`);
      if (last) break;
      request = GetRequestParameters.newNextRequest(true, true, invokeId, block);
      what = `GET next (after block ${block})`;
    }
    const whole = Buffer.concat(blocks);
    this.log(`      reassembled ${whole.length} bytes from ${blocks.length} blocks`);
    return this.cosem.decodeData(whole);
  }

  // DISC: the meter answers UA (or DM when the link was already down).
  async close() {
    const reply = await this.exchange(HdlcCodec.disconnect(this.server, this.client), 'release the link',
      'link released');
    return ControlFrameTypes[reply.getFrameType()];
  }
}

// --------------------------------------------------------------- exchange

const kClock = [0, 0, 1, 0, 0, 255];
const kActiveEnergyImport = [1, 0, 1, 8, 0, 255];
const kUnknownObject = [0, 0, 96, 1, 10, 255];
const kLoadProfile = [1, 0, 99, 1, 0, 255];

// A COSEM date-time as 12 bytes (weekday and deviation as the meter keeps them).
function dateTime(year, month, day, hour, minute) {
  const weekday = ((new Date(Date.UTC(year, month - 1, day)).getUTCDay() + 6) % 7) + 1;
  return Buffer.from([year >> 8, year & 0xff, month, day, weekday, hour, minute, 0, 0, 0xff, 0xc4, 0]);
}

// The selective access by range of a profile (selector 1): the restricting
// object is the capture-time column (the clock's attribute 2).
function byRange(from, to) {
  const { Structure, UInt16, OctetString, Int8 } = DlmsDataType;
  const restricting = DlmsData.createNapiDataFromObject({
    type: Structure,
    value: [
      { type: UInt16, value: 8 },
      { type: OctetString, value: Buffer.from(kClock) },
      { type: Int8, value: 2 },
      { type: UInt16, value: 0 },
    ],
  });
  return DlmsData.createAccessParameters(restricting, from, to);
}

// Runs the whole exchange over `link` and returns what was read.
async function readMeter(link, session, { log = console.log, showHex = false } = {}) {
  const { upper, lower } = session.client.server;
  const serverAddress = getServerAddress(upper, lower);
  const meter = new MeterClient(link, { clientAddress: session.client.address, serverAddress }, log, showHex);
  const result = {};

  log(`1. Open the HDLC link to server ${upper}/${lower} (address ${serverAddress}) as client ${session.client.address}`);
  await meter.open();

  log('2. Associate: logical names, low-level security (the password is not shown)');
  const aare = await meter.associate(session.client.password, 1024);
  result.association = DlmsAssociationResult[aare.result];

  log(`3. Read the clock (class 8, ${obisText(kClock)}, attribute 2)`);
  const clock = await meter.get(8, kClock, 2);
  result.clock = dateTimeText(clock.value, { deviation: true });
  log(`      ${DlmsDataType[clock.type]}: ${result.clock}`);

  log(`4. Read active energy import (class 3, ${obisText(kActiveEnergyImport)}, attributes 2 and 3)`);
  const value = await meter.get(3, kActiveEnergyImport, 2);
  const [scaler, unit] = (await meter.get(3, kActiveEnergyImport, 3)).value.map((item) => item.value);
  const unitName = { 27: 'W', 30: 'Wh', 32: 'varh', 33: 'A', 35: 'V' }[unit] ?? `unit ${unit}`;
  result.energy = { value: value.value, scaler, unit: unitName };
  log(`      value: ${valueText(value)}; scaler ${scaler}, unit ${unit} (${unitName}): `
    + `${value.value * 10 ** scaler} ${unitName}`);

  log(`5. Read an object the meter does not have (class 1, ${obisText(kUnknownObject)}, attribute 2)`);
  try {
    await meter.get(1, kUnknownObject, 2);
  } catch (error) {
    result.refused = error.message;
    log(`      the meter refused: ${error.message} (code ${error.code})`);
  }

  const from = dateTime(2025, 3, 14, 4, 0);
  const to = dateTime(2025, 3, 14, 9, 0);
  log(`6. Read the load profile (class 7, ${obisText(kLoadProfile)}, attribute 2) `
    + `from ${dateTimeText(from)} to ${dateTimeText(to)}`);
  const profile = await meter.get(7, kLoadProfile, 2, byRange(from, to));
  result.profile = profile.value.map((row) => {
    const [time, status, energy] = row.value.map((column) => column.value);
    return { time: dateTimeText(time), status, energy };
  });
  log(`      ${DlmsDataType[profile.type]} of ${result.profile.length} rows (capture time, status, energy):`);
  for (const row of result.profile) {
    log(`        ${row.time}  status 0x${row.status.toString(16).padStart(2, '0')}  ${row.energy} ${unitName}`);
  }

  log('7. Close the link');
  result.closed = await meter.close();
  return result;
}

async function main() {
  const session = require(kFixture);
  const link = new RecordedLink(session);
  console.log(`Replaying ${path.relative(process.cwd(), kFixture)}: ${session.steps.length} requests, `
    + 'each checked against the recorded bytes\n');
  await readMeter(link, session, { showHex: process.argv.includes('--hex') });
  if (!link.finished) throw new Error('the recording holds more than the exchange used');
  console.log('\nDone: every request matched the recording.');
}

if (require.main === module) {
  main().catch((error) => {
    console.error(`read-meter: ${error.message}${error.code ? ` (code ${error.code})` : ''}`);
    process.exitCode = 1;
  });
}

module.exports = { readMeter, MeterClient, dateTimeText };
