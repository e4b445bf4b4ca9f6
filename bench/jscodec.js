'use strict';
// J: a compact pure-JavaScript codec of the benchmark workloads, with the same
// class and method names as the module, as a Node.js user without the module
// would write it: HDLC frame format type 3 (length-delimited frames, CRC-16/X.25
// HCS and FCS, 1-, 2- and 4-byte addresses, all frame kinds) and A-XDR values as
// {type, value} objects. Like the module, every Buffer it returns owns its
// bytes (a copy, never a view of the caller's or of the codec's buffer).

const CRC_TABLE = (() => {
  const t = new Uint16Array(256);
  for (let b = 0; b < 256; b++) {
    let c = b;
    for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0x8408 : c >>> 1;
    t[b] = c;
  }
  return t;
})();

function crc16(b, start, end) {
  let crc = 0xffff;
  for (let i = start; i < end; i++) crc = (crc >>> 8) ^ CRC_TABLE[(crc ^ b[i]) & 0xff];
  return ~crc & 0xffff;
}

// ---------------------------------------------------------------- HDLC

class HdlcAddress {
  constructor(value, size) {
    this.value = value;
    this.size = size;
  }
  static createOneByteAddress(v) {
    if (typeof v !== 'number' || v >>> 0 > 0x7f) throw new RangeError('Can\'t create one byte address with the given value');
    return new HdlcAddress(v >>> 0, 1);
  }
  rawValue() { return this.value; }
}

// Frame kinds (the ControlFrameTypes codes).
const I = 0; const RR = 1; const RNR = 2; const SNRM = 3; const DISC = 4; const UA = 5;
const UA_INFO = 6; const DM = 7; const FRMR = 8; const UI = 9;

class HdlcFrame {
  constructor(dst, src, type, control, pdu, segmented) {
    this.dst = dst;
    this.src = src;
    this.type = type;
    this.control = control;
    this.pdu = pdu;
    this.segmented = segmented;
  }
  getFrameType() { return this.type; }
  getPdu() {
    if (this.pdu === null) throw new Error('Trying to extract data from void frame type');
    return Buffer.from(this.pdu);
  }
  getSendSeq() { return (this.control >>> 1) & 7; }
  getRecvSeq() { return this.control >>> 5; }
  isSegmented() { return this.segmented; }
}

// Kind of a control byte, or -1; `withInfo` tells 0x63 with an information field.
function kindOf(c, withInfo) {
  if ((c & 1) === 0) return I;
  if ((c & 0x0f) === 0x01) return RR;
  if ((c & 0x0f) === 0x05) return RNR;
  switch (c & 0xef) {
    case 0x83: return SNRM;
    case 0x43: return DISC;
    case 0x63: return withInfo ? UA_INFO : UA;
    case 0x0f: return DM;
    case 0x87: return FRMR;
    case 0x03: return UI;
    default: return -1;
  }
}

function hasInfo(kind) { return kind === I || kind === UA_INFO || kind === FRMR || kind === UI; }

// Reads an address at st.p; returns an HdlcAddress or null.
function readAddress(b, st, end) {
  let v = 0;
  for (let n = 1; n <= 4 && st.p < end; n++) {
    const x = b[st.p++];
    v = v * 128 + (x >>> 1);
    if (x & 1) return n === 3 ? null : new HdlcAddress(v, n);
  }
  return null;
}

function writeAddress(out, p, a) {
  for (let g = a.size - 1; g >= 0; g--) out[p++] = (((a.value >>> (7 * g)) & 0x7f) << 1) | (g === 0 ? 1 : 0);
  return p;
}

class HdlcCodec {
  constructor() {
    this.buf = Buffer.allocUnsafe(16384);
    this.head = 0;
    this.tail = 0;
  }

  appendBuffer(chunk) {
    if (!(chunk instanceof Uint8Array)) throw new TypeError('Buffer expected');
    const n = chunk.length;
    if (this.head === this.tail) this.head = this.tail = 0;
    if (this.tail + n > this.buf.length) {
      const live = this.tail - this.head;
      let target = this.buf;
      if (live + n > this.buf.length) target = Buffer.allocUnsafe(Math.max(this.buf.length * 2, live + n));
      this.buf.copy(target, 0, this.head, this.tail);
      this.buf = target;
      this.head = 0;
      this.tail = live;
    }
    this.buf.set(chunk, this.tail);
    this.tail += n;
  }

  clearBuffer() { this.head = this.tail = 0; }

  decode() {
    const b = this.buf;
    const end = this.tail;
    let i = this.head;
    if (end - i < 2) return null;
    while (i + 1 < end && !(b[i] === 0x7e && (b[i + 1] & 0xf0) === 0xa0)) i++;
    if (i + 1 >= end) {
      this.head = end - 1;
      return null;
    }
    this.head = i;
    const m = end - i;
    if (m < 9) return null;
    const len = ((b[i + 1] & 7) << 8) | b[i + 2];
    if (len + 2 > m) {
      if (m >= 14) this.checkHeader(i);
      return null;
    }
    this.head = i + len + 1; // consumed whatever follows
    const s = i + 1;
    const e = s + len;
    if (len < 2) throw new Error('Frame too short');
    const fcs = b[e - 2] | (b[e - 1] << 8);
    if (crc16(b, s, e - 2) !== fcs) throw new Error('Mismatched FCS');
    const st = { p: s + 2 };
    const dst = readAddress(b, st, e);
    if (dst === null) throw new Error('Invalid destination address');
    const src = readAddress(b, st, e);
    if (src === null) throw new Error('Invalid source address');
    if (st.p >= e) throw new Error('Frame too short');
    const c = b[st.p++];
    const r = e - st.p;
    const kind = kindOf(c, r > 2);
    if (kind < 0) throw new Error('Unknown control byte');
    let pdu = null;
    if (hasInfo(kind)) {
      if (r < 4) throw new Error('Frame too short');
      if (crc16(b, s, st.p) !== (b[st.p] | (b[st.p + 1] << 8))) throw new Error('Mismatched HCS');
      pdu = Buffer.from(b.subarray(st.p + 2, e - 2));
    } else if (r < 2) {
      throw new Error('Frame too short');
    }
    return new HdlcFrame(dst, src, kind, c, pdu, (b[s] & 0x08) !== 0);
  }

  // Header check of a frame that is not complete yet: a bad header costs one byte.
  checkHeader(i) {
    const b = this.buf;
    const s = i + 1;
    const st = { p: s + 2 };
    const fail = (msg) => {
      this.head = i + 1;
      throw new Error(msg);
    };
    if (readAddress(b, st, s + 11) === null) fail('Invalid destination address');
    if (readAddress(b, st, s + 11) === null) fail('Invalid source address');
    const c = b[st.p++];
    const kind = kindOf(c, true);
    if (kind < 0) fail('Unknown control byte');
    if ((kind === I || kind === UI || kind === FRMR) && crc16(b, s, st.p) !== (b[st.p] | (b[st.p + 1] << 8))) {
      fail('Mismatched HCS');
    }
  }

  static information(dst, src, info, sendSeq, recvSeq) {
    if (!(dst instanceof HdlcAddress) || !(src instanceof HdlcAddress)) throw new TypeError('HdlcAddress expected');
    if (!(info instanceof Uint8Array)) throw new TypeError('Buffer expected');
    if (sendSeq >>> 0 > 7) throw new RangeError('Send sequence out of range');
    if (recvSeq >>> 0 > 7) throw new RangeError('Receive sequence out of range');
    const c = ((recvSeq & 7) << 5) | 0x10 | ((sendSeq & 7) << 1);
    return new HdlcFrame(dst, src, I, c, Buffer.from(info), false);
  }

  encode(frame) {
    if (!(frame instanceof HdlcFrame)) throw new TypeError('HdlcFrame expected');
    const info = hasInfo(frame.type);
    const header = 2 + frame.dst.size + frame.src.size + 1;
    const len = header + 2 + (info ? 2 + frame.pdu.length : 0);
    if (len > 2047) throw new RangeError(`Packet too large [Max=2047, Found=${len}]`);
    const out = Buffer.allocUnsafe(len + 2);
    out[0] = 0x7e;
    out[1] = 0xa0 | (frame.segmented ? 0x08 : 0) | (len >> 8);
    out[2] = len & 0xff;
    let p = writeAddress(out, 3, frame.dst);
    p = writeAddress(out, p, frame.src);
    out[p++] = frame.control;
    if (info) {
      const hcs = crc16(out, 1, p);
      out[p++] = hcs & 0xff;
      out[p++] = hcs >>> 8;
      out.set(frame.pdu, p);
      p += frame.pdu.length;
    }
    const fcs = crc16(out, 1, p);
    out[p++] = fcs & 0xff;
    out[p++] = fcs >>> 8;
    out[p] = 0x7e;
    return out;
  }
}

// ---------------------------------------------------------------- A-XDR

// Fixed sizes of the date and time kinds.
const FIXED = { 25: 12, 26: 5, 27: 4 };

class Reader {
  constructor(b) {
    this.b = b;
    this.p = 0;
  }
  need(n) {
    if (this.b.length - this.p < n) throw new RangeError('Unexpected end of data');
  }
  u8() {
    this.need(1);
    return this.b[this.p++];
  }
  length() {
    const first = this.u8();
    if (first < 0x80) return first;
    const n = first & 0x7f;
    if (n === 0 || n > 4) throw new RangeError('Bad length');
    this.need(n);
    let v = 0;
    for (let k = 0; k < n; k++) v = v * 256 + this.b[this.p++];
    return v;
  }
  bytes(n) {
    this.need(n);
    const out = Buffer.from(this.b.subarray(this.p, this.p + n));
    this.p += n;
    return out;
  }
}

function readValue(r, depth) {
  if (depth > 64) throw new RangeError('Too deep');
  const type = r.u8();
  const b = r.b;
  let value;
  switch (type) {
    case 0: value = null; break;
    case 1:
    case 2: {
      const n = r.length();
      if (n > b.length - r.p) throw new RangeError('Unexpected end of data');
      value = new Array(n);
      for (let i = 0; i < n; i++) value[i] = readValue(r, depth + 1);
      break;
    }
    case 3: value = r.u8() !== 0; break;
    case 4: value = r.bytes((r.length() + 7) >>> 3); break;
    case 5: r.need(4); value = b.readInt32BE(r.p); r.p += 4; break;
    case 6: r.need(4); value = b.readUInt32BE(r.p); r.p += 4; break;
    case 9: value = r.bytes(r.length()); break;
    case 10: { const n = r.length(); r.need(n); value = b.latin1Slice(r.p, r.p + n); r.p += n; break; }
    case 12: { const n = r.length(); r.need(n); value = b.utf8Slice(r.p, r.p + n); r.p += n; break; }
    case 15: r.need(1); value = b.readInt8(r.p++); break;
    case 16: r.need(2); value = b.readInt16BE(r.p); r.p += 2; break;
    case 17: case 22: value = r.u8(); break;
    case 18: r.need(2); value = b.readUInt16BE(r.p); r.p += 2; break;
    case 20: r.need(8); value = Number(b.readBigInt64BE(r.p)); r.p += 8; break;
    case 21: r.need(8); value = Number(b.readBigUInt64BE(r.p)); r.p += 8; break;
    case 23: r.need(4); value = b.readFloatBE(r.p); r.p += 4; break;
    case 24: r.need(8); value = b.readDoubleBE(r.p); r.p += 8; break;
    case 25: case 26: case 27: value = r.bytes(FIXED[type]); break;
    default: throw new Error(`Unknown Data Type code : ${type}`);
  }
  return { type, value };
}

class Writer {
  constructor() {
    this.b = Buffer.allocUnsafe(1024);
    this.n = 0;
  }
  room(k) {
    if (this.n + k <= this.b.length) return;
    const nb = Buffer.allocUnsafe(Math.max(this.b.length * 2, this.n + k));
    this.b.copy(nb, 0, 0, this.n);
    this.b = nb;
  }
  u8(v) { this.room(1); this.b[this.n++] = v; }
  length(v) {
    if (v < 0x80) return this.u8(v);
    if (v <= 0xff) { this.u8(0x81); return this.u8(v); }
    this.room(3);
    this.b[this.n++] = 0x82;
    this.b[this.n++] = v >>> 8;
    this.b[this.n++] = v & 0xff;
  }
  bytes(buf) { this.room(buf.length); this.b.set(buf, this.n); this.n += buf.length; }
}

function writeValue(w, obj, depth) {
  if (depth > 64) throw new RangeError('Too deep');
  const type = obj.type;
  if (type === undefined) throw new Error('Field \'type\' not found');
  if (typeof type !== 'number' || type >>> 0 > 255) throw new TypeError('Bad type');
  const value = obj.value;
  if (value === undefined) throw new Error('Field \'value\' not found');
  switch (type) {
    case 1:
    case 2:
      if (!Array.isArray(value)) throw new TypeError('Given napi value is not an array');
      w.u8(type);
      w.length(value.length);
      for (let i = 0; i < value.length; i++) writeValue(w, value[i], depth + 1);
      return;
    case 4:
    case 9:
      if (!(value instanceof Uint8Array)) throw new TypeError('Buffer expected');
      w.u8(type);
      w.length(type === 4 ? value.length * 8 : value.length);
      w.bytes(value);
      return;
    case 25: case 26: case 27:
      if (!(value instanceof Uint8Array)) throw new TypeError('Buffer expected');
      w.u8(type);
      w.bytes(value);
      return;
    case 10:
    case 12: {
      if (typeof value !== 'string') throw new TypeError('String expected');
      const bytes = Buffer.from(value, type === 10 ? 'latin1' : 'utf8');
      w.u8(type); w.length(bytes.length); w.bytes(bytes);
      return;
    }
    default: break;
  }
  if (typeof value !== 'number') throw new TypeError('Number expected');
  w.room(9);
  const b = w.b;
  const p = w.n + 1;
  b[w.n] = type;
  switch (type) {
    case 5: b.writeInt32BE(value | 0, p); w.n = p + 4; return;
    case 20: b.writeBigInt64BE(BigInt(value | 0), p); w.n = p + 8; return;
    case 6: b.writeUInt32BE(value >>> 0, p); w.n = p + 4; return;
    case 21: b.writeBigUInt64BE(BigInt(value >>> 0), p); w.n = p + 8; return;
    case 15: if (value < -128 || value > 127) break; b[p] = value & 0xff; w.n = p + 1; return;
    case 16: if ((value | 0) < -32768 || (value | 0) > 32767) break; b.writeInt16BE(value | 0, p); w.n = p + 2; return;
    case 17: case 22: if (value >>> 0 > 255) break; b[p] = value >>> 0; w.n = p + 1; return;
    case 18: if (value >>> 0 > 65535) break; b.writeUInt16BE(value >>> 0, p); w.n = p + 2; return;
    case 23: b.writeFloatBE(value, p); w.n = p + 4; return;
    case 24: b.writeDoubleBE(value, p); w.n = p + 8; return;
    default: throw new Error(type === 0 || type === 3 || type === 13 || type === 19 || type === 128 || type === 129
      ? 'Unsupported data type' : `Unknown Data Type code : ${type}`);
  }
  throw new RangeError('Number out of range');
}

class DlmsData {
  constructor(bytes) { this.bytes = bytes; }
  // Takes a snapshot of the object: its A-XDR bytes.
  static createNapiDataFromObject(obj) {
    const w = new Writer();
    writeValue(w, obj, 0);
    return new DlmsData(w.b.subarray(0, w.n));
  }
}

class CosemCodec {
  decodeData(buf) {
    if (!(buf instanceof Uint8Array)) throw new TypeError('Buffer expected');
    return readValue(new Reader(buf), 0);
  }
  static encodeData(data) {
    if (!(data instanceof DlmsData)) throw new TypeError('DlmsData expected');
    return Buffer.from(data.bytes);
  }
}

module.exports = { HdlcAddress, HdlcFrame, HdlcCodec, CosemCodec, DlmsData, crc16 };
