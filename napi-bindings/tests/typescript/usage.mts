// Compiled (not run) by typings.test.js under strict: every export of the
// package used from an ES module as the README uses it, with read-only inputs
// (`as const` objects and arrays). The package is imported by its own name, so
// that the `exports` map and its `types` condition are what is checked.
import codec, {
  ControlFrameTypes,
  CosemAttributeDescriptor,
  CosemCodec,
  type CosemPduType,
  DlmsAssociationResult,
  DlmsAuthentication,
  DlmsData,
  DlmsDataAccessResult,
  type DlmsDataObject,
  DlmsDataType,
  DlmsInterfaceType,
  DlmsObjectType,
  DlmsSettings,
  DlmsSourceDiagnostic,
  GetRequestParameters,
  HdlcAddress,
  HdlcCodec,
  type HdlcFrame,
  type NapiBitString,
  ParameterizedAccess,
  VariableAccess,
  VariableAccessSpecification,
  getServerAddress,
  getServerAddressFromSerialNumber,
} from 'iec62056-codec';

declare const port: { write(bytes: Buffer): void };
declare const chunk: Buffer;

// The default export is the exports object.
const same: typeof HdlcCodec = codec.HdlcCodec;

// Open the link.
const client = HdlcAddress.createOneByteAddress(16);
const server = HdlcAddress.createAutoSizeAddress(getServerAddress(1, 17));
const bySerial: number = getServerAddressFromSerialNumber(12345678, 1, '');
const hdlc = new same();
port.write(hdlc.encode(HdlcCodec.snrm(server, client)));
hdlc.appendBuffer(chunk);
for (;;) {
  let frame: HdlcFrame | null;
  try {
    frame = hdlc.decode();
  } catch (error) {
    console.error((error as Error).message);
    continue;
  }
  if (frame === null) break;
  const kind: ControlFrameTypes = frame.getFrameType();
  if (kind === ControlFrameTypes.Information) {
    const pdu: Buffer = frame.getPdu();
    console.log(pdu, frame.getSendSeq(), frame.getRecvSeq(), frame.isSegmented());
  }
  const dst: HdlcAddress = frame.getDstAddress();
  console.log(dst.isEqual(frame.getSrcAddress()), dst.rawValue());
}
hdlc.clearBuffer();
const others: HdlcFrame[] = [
  HdlcCodec.disconnect(server, client),
  HdlcCodec.receiverReady(server, client, 0),
  HdlcCodec.receiverNotReady(server, client, 0),
  HdlcCodec.information(server, client, Buffer.from([0xe6, 0xe6, 0x00]), 0, 0),
];
console.log(others, HdlcAddress.createTwoBytesAddress(0x1234), HdlcAddress.createFourBytesAddress(0x12345));

// Associate: the authentication object may be read-only, and the conformance
// proposed leaves out what the module does not decode.
const authentication = { tag: DlmsAuthentication.Low, password: 'secret' } as const;
const settings = new DlmsSettings(true, authentication, DlmsInterfaceType.Hdlc);
const conformance = settings.getConformance() & ~0x46;
settings.resetMaxPduSize();
const cosem = new CosemCodec();
const aarq = cosem.aarqPdu(0, true, false, authentication, conformance, false, 0, 1024);
port.write(cosem.encode(aarq));
declare const aareBytes: Buffer;
const params = cosem.decode(aareBytes).getParams();
if ('result' in params) {
  const accepted: boolean = params.result === DlmsAssociationResult.Accepted;
  const diagnostic: DlmsSourceDiagnostic = params.resultSrcDiagnostic;
  const user: Buffer | undefined = params.UserInformation;
  const requirements: NapiBitString | undefined = params.responderAcseRequirements;
  console.log(accepted, diagnostic, user, requirements?.getBit(0));
} else {
  const context: Buffer = params.applicationContextName;
  console.log(context, params.calledAeInvactionId);
}

// Read: a logical name written `as const`.
const kClock = [0, 0, 1, 0, 0, 255] as const;
const clock = new CosemAttributeDescriptor(DlmsObjectType.Clock, kClock, 2);
console.log(clock.encodeToBuffer());
const request = GetRequestParameters.newNormalRequest(true, true, 1, clock);
port.write(cosem.encode(cosem.getRequestPdu(request)));
declare const responseBytes: Buffer;
const response: CosemPduType = cosem.decode(responseBytes);
if (!response.getLastBlock()) {
  const next = GetRequestParameters.newNextRequest(true, true, 1, response.getBlockNumber());
  port.write(cosem.encode(cosem.getRequestPdu(next)));
}

// A profile by range: a data object written `as const`, arrays included.
const kRestricting = {
  type: DlmsDataType.Structure,
  value: [
    { type: DlmsDataType.UInt16, value: DlmsObjectType.Clock },
    { type: DlmsDataType.OctetString, value: Buffer.from(kClock) },
    { type: DlmsDataType.Int8, value: 2 },
    { type: DlmsDataType.UInt16, value: 0 },
  ],
} as const;
const restricting = DlmsData.createNapiDataFromObject(kRestricting);
const range = DlmsData.createAccessParameters(restricting, Buffer.alloc(12), Buffer.alloc(12));
const profile = new CosemAttributeDescriptor(DlmsObjectType.ProfileGeneric, [1, 0, 99, 1, 0, 255], 2);
cosem.getRequestPdu(GetRequestParameters.newNormalRequestWithAccessSelector(true, true, 2, profile, range));

// Short names: a read-only list; names from 0x8000 up as name - 0x10000.
const variables: readonly VariableAccess[] = [new VariableAccess(0xfa00 - 0x10000, 0), new VariableAccess(8, 1)];
port.write(cosem.encode(cosem.readReqPdu(variables)));
const kSelector = VariableAccessSpecification.ParameterizedAccess;
const access = new ParameterizedAccess(new VariableAccess(0x6000, 0), kSelector, range);
port.write(cosem.encode(cosem.readRequestPduFromParameterizedAccess(access)));

// Values.
const value: DlmsDataObject = cosem.decodeData(response.getUnparsedData());
if (value.type === DlmsDataType.Structure) {
  const first: DlmsDataObject | undefined = value.value[0];
  console.log(first);
} else if (value.type === DlmsDataType.UInt32) {
  const n: number = value.value;
  console.log(n);
}
const encoded: Buffer = CosemCodec.encodeData(DlmsData.createNapiDataFromObject({ type: DlmsDataType.UInt16, value: 8 }));
const name: string | undefined = DlmsDataType[18];
console.log(encoded, name, DlmsDataAccessResult.ObjectUndefined);

// Made by the module only, and no optional arguments.
// @ts-expect-error: a private constructor
console.log(new codec.HdlcFrame());
// @ts-expect-error: the index is not optional
console.log(new VariableAccess(8));
// @ts-expect-error: the data objects' value must fit their type
DlmsData.createNapiDataFromObject({ type: DlmsDataType.UInt16, value: 'eight' });
console.log(bySerial);
