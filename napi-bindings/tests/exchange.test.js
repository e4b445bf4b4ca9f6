'use strict';
// End to end: the recorded client session of examples/fixtures/meter-session.json
// (made by tools/make-meter-fixture.js with an HDLC and COSEM writer of its own)
// driven through the public API only: every request the module builds must be
// the recorded byte for byte, and every meter reply must decode to what the
// meter sent. Then the example itself, as `npm start` runs it.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadCodec, hex, root } = require('./support');

const session = require('../../examples/fixtures/meter-session.json');

const {
  HdlcCodec, HdlcAddress, CosemCodec, CosemPduType, DlmsData, DlmsSettings, GetRequestParameters,
  CosemAttributeDescriptor, ControlFrameTypes, DlmsDataType, getServerAddress,
} = loadCodec();

const steps = session.steps.map((step) => ({
  name: step.name,
  request: hex(step.client_hex),
  chunks: step.meter_chunks_hex.map(hex),
}));

// A COSEM date-time of the lab meter (deviation -60 min, status 0).
function dateTime(year, month, day, weekday, hour, minute, second = 0) {
  return Buffer.from([year >> 8, year & 0xff, month, day, weekday, hour, minute, second, 0, 0xff, 0xc4, 0]);
}

test('fixture: the recording is what tools/make-meter-fixture.js writes', () => {
  const out = execFileSync(process.execPath, [path.join(root, 'tools', 'make-meter-fixture.js'), '--check'],
    { encoding: 'utf8' });
  assert.match(out, /up to date/);
});

test('the whole session through the public API: requests byte for byte, replies decoded', () => {
  const client = HdlcAddress.createOneByteAddress(session.client.address);
  const server = HdlcAddress.createAutoSizeAddress(
    getServerAddress(session.client.server.upper, session.client.server.lower));
  const hdlc = new HdlcCodec();
  const cosem = new CosemCodec();
  let step = 0;

  // Sends `frame` (checked against the recording) and returns the meter's reply.
  const exchange = (frame) => {
    const { name, request, chunks } = steps[step];
    step += 1;
    assert.deepEqual(hdlc.encode(frame), request, `${name}: request`);
    let reply = null;
    for (const chunk of chunks) {
      assert.equal(reply, null, `${name}: one frame per reply`);
      hdlc.appendBuffer(chunk);
      reply = hdlc.decode();
    }
    assert.notEqual(reply, null, `${name}: a complete reply`);
    assert.equal(hdlc.decode(), null, `${name}: nothing after the reply`);
    assert.ok(reply.getSrcAddress().isEqual(server) && reply.getDstAddress().isEqual(client), name);
    return reply;
  };
  // One I-frame each way per request: N(S) and N(R) advance together.
  let sendSeq = 0;
  const transfer = (apdu) => {
    const reply = exchange(HdlcCodec.information(server, client, apdu, sendSeq, sendSeq));
    assert.equal(reply.getFrameType(), ControlFrameTypes.Information);
    assert.equal(reply.getSendSeq(), sendSeq);
    sendSeq += 1;
    assert.equal(reply.getRecvSeq(), sendSeq);
    return cosem.decode(reply.getPdu());
  };
  const get = (invokeId, classId, name, attribute, access) => {
    const descriptor = new CosemAttributeDescriptor(classId, name, attribute);
    const parameters = access
      ? GetRequestParameters.newNormalRequestWithAccessSelector(true, true, invokeId, descriptor, access)
      : GetRequestParameters.newNormalRequest(true, true, invokeId, descriptor);
    return transfer(cosem.encode(cosem.getRequestPdu(parameters)));
  };

  // 1. Link set-up: the UA carries the meter's HDLC parameters.
  const ua = exchange(HdlcCodec.snrm(server, client));
  assert.equal(ua.getFrameType(), ControlFrameTypes.UnnumberedAckWithInformation);
  assert.deepEqual(ua.getPdu(), hex('81 80 14 05 02 00 80 06 02 00 80 07 04 00 00 00 01 08 04 00 00 00 01'));

  // 2. Association with low-level security.
  const authentication = { tag: 1, password: session.client.password };
  const conformance = new DlmsSettings(true, authentication, 0).getConformance();
  const aare = transfer(cosem.encode(cosem.aarqPdu(0, true, false, authentication, conformance, false, 0, 1024)));
  assert.ok(aare instanceof CosemPduType);
  const params = aare.getParams();
  assert.deepEqual(Object.keys(params), ['protocolVersion', 'applicationContextName', 'result',
    'resultSrcDiagnostic', 'responderAcseRequirements', 'mechanismName', 'UserInformation']);
  assert.equal(params.result, 0);
  assert.equal(params.resultSrcDiagnostic, 0);
  assert.deepEqual(params.applicationContextName, hex('60 85 74 05 08 01 01'));
  assert.deepEqual(params.mechanismName, [0x60, 0x85, 0x74, 0x05, 0x08, 0x02, 0x01]);
  assert.equal(params.responderAcseRequirements.getBit(0), true);
  assert.deepEqual(params.UserInformation, hex('08 00 06 5F 1F 04 00 00 1E 1D 04 00 00 07'));

  // 3. The clock.
  const clock = get(1, 8, [0, 0, 1, 0, 0, 255], 2);
  assert.deepEqual(cosem.decodeData(clock.getUnparsedData()),
    { type: DlmsDataType.OctetString, value: dateTime(2025, 3, 14, 5, 10, 30, 15) });

  // 4. A register: value, then scaler and unit.
  assert.deepEqual(cosem.decodeData(get(2, 3, [1, 0, 1, 8, 0, 255], 2).getUnparsedData()),
    { type: DlmsDataType.UInt32, value: 12345678 });
  assert.deepEqual(cosem.decodeData(get(3, 3, [1, 0, 1, 8, 0, 255], 3).getUnparsedData()), {
    type: DlmsDataType.Structure,
    value: [{ type: DlmsDataType.Int8, value: 0 }, { type: DlmsDataType.Enum, value: 30 }],
  });

  // 5. A refused GET: the data-access result is thrown.
  assert.throws(() => get(4, 1, [0, 0, 96, 1, 10, 255], 2), (error) =>
    error.message === 'Data access error: Undefined object' && error.code === 'Unknown');

  // 6. The load profile by range, in two data blocks joined by the caller.
  const restricting = DlmsData.createNapiDataFromObject({
    type: DlmsDataType.Structure,
    value: [{ type: 18, value: 8 }, { type: 9, value: hex('00 00 01 00 00 FF') },
      { type: 15, value: 2 }, { type: 18, value: 0 }],
  });
  const range = DlmsData.createAccessParameters(restricting, dateTime(2025, 3, 14, 5, 4, 0),
    dateTime(2025, 3, 14, 5, 9, 0));
  const first = get(5, 7, [1, 0, 99, 1, 0, 255], 2, range);
  assert.equal(first.getLastBlock(), false);
  assert.equal(first.getBlockNumber(), 1);
  const next = GetRequestParameters.newNextRequest(true, true, 5, first.getBlockNumber());
  const second = transfer(cosem.encode(cosem.getRequestPdu(next)));
  assert.equal(second.getLastBlock(), true);
  assert.equal(second.getBlockNumber(), 2);
  const whole = Buffer.concat([first.getUnparsedData(), second.getUnparsedData()]);
  // Each block alone is a cut A-XDR value; only the joined bytes decode.
  assert.throws(() => cosem.decodeData(first.getUnparsedData()));
  const profile = cosem.decodeData(whole);
  assert.equal(profile.type, DlmsDataType.Array);
  const rows = profile.value.map((row) => {
    assert.equal(row.type, DlmsDataType.Structure);
    return row.value.map((column) => column.value);
  });
  assert.deepEqual(rows, [
    [dateTime(2025, 3, 14, 5, 4, 0), 0x00, 12340000],
    [dateTime(2025, 3, 14, 5, 5, 0), 0x00, 12340512],
    [dateTime(2025, 3, 14, 5, 6, 0), 0x00, 12341270],
    [dateTime(2025, 3, 14, 5, 7, 0), 0x08, 12342805],
    [dateTime(2025, 3, 14, 5, 8, 0), 0x00, 12344410],
    [dateTime(2025, 3, 14, 5, 9, 0), 0x00, 12345678],
  ]);

  // 7. Release.
  assert.equal(exchange(HdlcCodec.disconnect(server, client)).getFrameType(), ControlFrameTypes.UnnumberedAck);
  assert.equal(step, steps.length);
});

test('the meter bytes decode to the same frames whole, in the recorded pieces and byte by byte', () => {
  const all = Buffer.concat(steps.flatMap((step) => step.chunks));
  const frames = (feeds) => {
    const codec = new HdlcCodec();
    const out = [];
    for (const piece of feeds) {
      codec.appendBuffer(piece);
      for (let frame = codec.decode(); frame !== null; frame = codec.decode()) out.push(codec.encode(frame));
    }
    return out;
  };
  const whole = frames([all]);
  assert.equal(whole.length, steps.length);
  assert.deepEqual(Buffer.concat(whole), all);
  assert.deepEqual(frames(steps.flatMap((step) => step.chunks)), whole);
  assert.deepEqual(frames([...all].map((byte) => Buffer.from([byte]))), whole);
});

test('examples/read-meter.js: the exchange, and `npm start` output', async () => {
  const { readMeter } = require('../../examples/read-meter.js');
  const { RecordedLink } = require('../../examples/recorded-link.js');
  const link = new RecordedLink(session);
  const lines = [];
  const result = await readMeter(link, session, { log: (line) => lines.push(line) });
  assert.ok(link.finished);
  assert.equal(result.association, 'Accepted');
  assert.equal(result.clock, '2025-03-14 10:30:15, deviation -60 min');
  assert.deepEqual(result.energy, { value: 12345678, scaler: 0, unit: 'Wh' });
  assert.equal(result.refused, 'Data access error: Undefined object');
  assert.equal(result.profile.length, 6);
  assert.deepEqual(result.profile[3], { time: '2025-03-14 07:00:00', status: 8, energy: 12342805 });
  assert.equal(result.closed, 'UnnumberedAck');

  // As a program, with the frames in hex: the password is never shown.
  const out = execFileSync(process.execPath, [path.join(root, 'examples', 'read-meter.js'), '--hex'],
    { encoding: 'utf8', env: process.env });
  for (const expected of ['UnnumberedAckWithInformation', 'result: Accepted, diagnostic: None',
    'OctetString: 2025-03-14 10:30:15', 'UInt32 12345678', 'Data access error: Undefined object',
    'reassembled 140 bytes from 2 blocks', 'UnnumberedAck ', 'Done: every request matched the recording.']) {
    assert.ok(out.includes(expected), expected);
  }
  const password = Buffer.from(session.client.password);
  assert.equal(out.includes(session.client.password), false);
  assert.equal(out.includes([...password].map((b) => b.toString(16).toUpperCase()).join(' ')), false);
});

test('a request that differs from the recording stops the example', async () => {
  const { readMeter } = require('../../examples/read-meter.js');
  const { RecordedLink } = require('../../examples/recorded-link.js');
  // Byte 42 of the AARQ frame is the first byte of the password.
  const wrongPassword = { ...session, client: { ...session.client, password: 'another1' } };
  await assert.rejects(readMeter(new RecordedLink(session), wrongPassword, { log: () => {} }),
    /request for step "AARQ" differs from the recording from byte 42 on/);
});
