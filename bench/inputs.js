'use strict';
// Deterministic benchmark inputs, generated in the process (nothing is read from
// disk), with the figures that every run is checked against.
//
// xorshift32 (Marsaglia: x ^= x << 13; x ^= x >>> 17; x ^= x << 5, unsigned),
// seeded 0x12345678 for every input; each byte of an information field is the
// low byte of one step. The SHA-256 of each input is printed with the results,
// so two runs (or two machines) can be seen to have measured the same bytes.

const crypto = require('node:crypto');

const SEED = 0x12345678;
const FRAME_COUNT = 100000;
const PROFILE_ROWS = 10000;
const BLOCK_ROWS = 250; // the A-XDR encoder refuses more than 255 elements
const DST = 16; // one-byte address 16, written 0x21
const SRC = 1; // one-byte address 1, written 0x03

function xorshift32(seed) {
  let x = seed >>> 0;
  return () => {
    x = (x ^ (x << 13)) >>> 0;
    x = (x ^ (x >>> 17)) >>> 0;
    x = (x ^ (x << 5)) >>> 0;
    return x;
  };
}

function sha256(buf) {
  return crypto.createHash('sha256').update(buf).digest('hex');
}

// CRC-16/X.25 of HDLC frame format type 3 (used here only to build the inputs).
const CRC_TABLE = (() => {
  const t = new Uint16Array(256);
  for (let b = 0; b < 256; b++) {
    let c = b;
    for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0x8408 : c >>> 1;
    t[b] = c;
  }
  return t;
})();

function crc16(buf, start, end) {
  let crc = 0xffff;
  for (let i = start; i < end; i++) crc = (crc >>> 8) ^ CRC_TABLE[(crc ^ buf[i]) & 0xff];
  return ~crc & 0xffff;
}

// The check value of CRC-16/X.25, so that a broken table cannot make inputs
// that every decoder here would then agree on.
if (crc16(Buffer.from('123456789'), 0, 9) !== 0x906e) throw new Error('CRC-16/X.25 check value');

// FRAME_COUNT I-frames, each with both flags: format type 3, destination 0x21,
// source 0x03, N(S) = i % 8, N(R) = (i >> 3) % 8, P/F 1, then HCS, `infoLength`
// information bytes and FCS. Unless `allowFlag`, a 0x7E drawn for the
// information is drawn again, so that the only flags are the frame delimiters;
// with `allowFlag` the information is the raw sequence, flags included (the
// decoder goes by the length field).
function hdlcStream(infoLength, allowFlag) {
  const next = xorshift32(SEED);
  const frameLength = 2 + 1 + 1 + 1 + 2 + infoLength + 2;
  const total = FRAME_COUNT * (frameLength + 2);
  const stream = Buffer.alloc(total);
  const infos = new Array(FRAME_COUNT);
  let infoBytes = 0;
  let xorFirst = 0;
  let flagsInInfo = 0;
  let p = 0;
  for (let i = 0; i < FRAME_COUNT; i++) {
    const start = p;
    stream[p++] = 0x7e;
    stream[p++] = 0xa0 | ((frameLength >> 8) & 0x07);
    stream[p++] = frameLength & 0xff;
    stream[p++] = (DST << 1) | 1;
    stream[p++] = (SRC << 1) | 1;
    stream[p++] = (((i >> 3) % 8) << 5) | 0x10 | ((i % 8) << 1);
    const hcs = crc16(stream, start + 1, p);
    stream[p++] = hcs & 0xff;
    stream[p++] = hcs >>> 8;
    const infoStart = p;
    for (let k = 0; k < infoLength; k++) {
      let b = next() & 0xff;
      while (b === 0x7e && !allowFlag) b = next() & 0xff;
      if (b === 0x7e) flagsInInfo++;
      stream[p++] = b;
    }
    infos[i] = stream.subarray(infoStart, p);
    infoBytes += infoLength;
    xorFirst ^= stream[infoStart];
    const fcs = crc16(stream, start + 1, p);
    stream[p++] = fcs & 0xff;
    stream[p++] = fcs >>> 8;
    stream[p++] = 0x7e;
  }
  return {
    name: `${infoLength}-byte${allowFlag ? ' with 0x7E' : ''}`,
    stream,
    infos,
    frameBytes: frameLength + 2,
    expect: { frames: FRAME_COUNT, infoBytes, xorFirst, bytes: total },
    flagsInInfo,
    sha256: sha256(stream),
  };
}

// One load-profile row: a structure of a 12-byte date-time (2024-01-01 00:00
// plus 15 minutes per row, weekday 1 = Monday, hundredths 0xFF, deviation
// 0x8000, status 0), a u32 register value, an i16 and an enum.
function profileRows() {
  const next = xorshift32(SEED);
  const rows = new Array(PROFILE_ROWS);
  const base = Date.UTC(2024, 0, 1);
  for (let i = 0; i < PROFILE_ROWS; i++) {
    const t = new Date(base + i * 15 * 60 * 1000);
    const weekday = ((t.getUTCDay() + 6) % 7) + 1;
    const year = t.getUTCFullYear();
    const date = Buffer.from([
      year >> 8, year & 0xff, t.getUTCMonth() + 1, t.getUTCDate(), weekday,
      t.getUTCHours(), t.getUTCMinutes(), 0, 0xff, 0x80, 0x00, 0x00,
    ]);
    const u32 = next();
    const i16 = ((next() & 0xffff) << 16) >> 16;
    const en = next() & 0xff;
    rows[i] = { date, u32, i16, en };
  }
  return rows;
}

function rowBytes(r) {
  const b = Buffer.alloc(26);
  b[0] = 0x02; b[1] = 0x04; b[2] = 0x09; b[3] = 0x0c;
  r.date.copy(b, 4);
  b[16] = 0x06; b.writeUInt32BE(r.u32, 17);
  b[21] = 0x10; b.writeInt16BE(r.i16, 22);
  b[24] = 0x16; b[25] = r.en;
  return b;
}

function rowObject(r) {
  return {
    type: 2,
    value: [
      { type: 9, value: r.date },
      { type: 6, value: r.u32 },
      { type: 16, value: r.i16 },
      { type: 22, value: r.en },
    ],
  };
}

// Check figures of a list of rows, the same whichever side produced them.
function rowFigures(rows) {
  let u32Sum = 0;
  let i16Sum = 0;
  let enumXor = 0;
  let dateXor = 0;
  for (const r of rows) {
    u32Sum += r.u32;
    i16Sum += r.i16;
    enumXor ^= r.en;
    dateXor ^= r.date[6] ^ r.date[3];
  }
  return { rows: rows.length, u32Sum, i16Sum, enumXor, dateXor };
}

// The profile `01 82 27 10` + 10,000 rows for decoding; for encoding the same
// rows as 40 arrays of 250 (`01 81 FA` + 250 rows), as DlmsDataObjects, with
// the bytes they must encode to.
function profile() {
  const rows = profileRows();
  const encodedRows = rows.map(rowBytes);
  const decodeInput = Buffer.concat([Buffer.from([0x01, 0x82, PROFILE_ROWS >> 8, PROFILE_ROWS & 0xff]), ...encodedRows]);
  const blocks = [];
  const blockBytes = [];
  for (let i = 0; i < PROFILE_ROWS; i += BLOCK_ROWS) {
    const slice = rows.slice(i, i + BLOCK_ROWS);
    blocks.push({ type: 1, value: slice.map(rowObject) });
    blockBytes.push(Buffer.concat([Buffer.from([0x01, 0x81, BLOCK_ROWS]), ...encodedRows.slice(i, i + BLOCK_ROWS)]));
  }
  const encodeExpected = Buffer.concat(blockBytes);
  return {
    rows,
    decodeInput,
    decodeSha256: sha256(decodeInput),
    blocks,
    encodeExpected,
    encodeSha256: sha256(encodeExpected),
    figures: rowFigures(rows),
    // values: the root array, and per row the structure and its four members
    decodeValues: 1 + rows.length * 5,
    encodeValues: blocks.length + rows.length * 5,
  };
}

module.exports = {
  FRAME_COUNT, PROFILE_ROWS, BLOCK_ROWS, DST, SRC, SEED,
  xorshift32, sha256, crc16, hdlcStream, profile, rowFigures,
};
