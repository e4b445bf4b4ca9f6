// Compiled (not run) by typings.test.js under strict: the package from a
// CommonJS TypeScript file, both ways of writing the require.
import codec = require('iec62056-codec');
import { HdlcCodec, HdlcAddress } from 'iec62056-codec';

const hdlc = new codec.HdlcCodec();
const frame = HdlcCodec.snrm(HdlcAddress.createOneByteAddress(1), HdlcAddress.createOneByteAddress(16));
const bytes: Buffer = hdlc.encode(frame);
const same: typeof HdlcCodec = codec.HdlcCodec;
console.log(bytes, same, codec.DlmsDataType.UInt16);
