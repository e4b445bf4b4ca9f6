// Type declarations of iec62056-codec, the client side of DLMS/COSEM
// (IEC 62056): HDLC frames, AARQ/AARE, GET and short-name READ PDUs behind the
// LLC header, A-XDR typed data, HDLC server addresses.
//
// Every failure is a thrown Error whose `code` is "Unknown" for the protocol's
// own errors (the message is the protocol text, e.g. "Bad LLC bytes
// received"), "GenericFailure" for a few direct checks and range failures of
// 8- and 16-bit numbers, or the Node-API status name of a failed conversion
// ("NumberExpected", "StringExpected", "BooleanExpected", "InvalidArg", ...).
// No argument is optional. Classes declared with a private constructor are
// made by the module only.
/// <reference types="node" />

/** A thrown error of the module. */
export interface CodecError extends Error {
  /** "Unknown", "GenericFailure" or a Node-API status name. */
  code: string;
}

// ------------------------------------------------------------ data values

/**
 * One DLMS data value (IEC 62056-6-2): `type` is its `DlmsDataType` code and
 * `value` depends on it. `CosemCodec.decodeData` returns these; on input
 * (`DlmsData.createNapiDataFromObject`) types None, Boolean,
 * BinaryCodedDesimal, CompactArray, ByRef, RawData and Unknown are refused,
 * Int64 and UInt64 keep their whole value (exact up to 2^53; the fraction is
 * cut, NaN and the infinities give 0, out-of-range numbers saturate, a negative
 * UInt64 is its two's-complement bits) and Float32 is rounded to single
 * precision. BinaryCodedDesimal and ByRef values have no object form
 * ("Type not supported" on output, "Unsupported data type" on input).
 */
export type DlmsDataObject =
  | { type: DlmsDataType.None; value: null }
  | { type: DlmsDataType.Array | DlmsDataType.Structure | DlmsDataType.CompactArray; value: DlmsDataObject[] }
  | { type: DlmsDataType.Boolean; value: boolean }
  | {
      type:
        | DlmsDataType.BitString
        | DlmsDataType.OctetString
        | DlmsDataType.DateTime
        | DlmsDataType.Date
        | DlmsDataType.Time
        | DlmsDataType.RawData;
      value: Buffer;
    }
  | {
      type:
        | DlmsDataType.Int32
        | DlmsDataType.UInt32
        | DlmsDataType.Int8
        | DlmsDataType.Int16
        | DlmsDataType.UInt8
        | DlmsDataType.UInt16
        | DlmsDataType.Int64
        | DlmsDataType.UInt64
        | DlmsDataType.Enum
        | DlmsDataType.Float32
        | DlmsDataType.Float64;
      value: number;
    }
  | { type: DlmsDataType.String | DlmsDataType.StringUTF8 | DlmsDataType.Unknown; value: string };

/**
 * A `DlmsDataObject` as `DlmsData.createNapiDataFromObject` reads it: the
 * elements of an array or structure may be a read-only array, so that an
 * object written `as const` is accepted.
 */
export type DlmsDataObjectInput =
  | Exclude<DlmsDataObject, { value: DlmsDataObject[] }>
  | {
      type: DlmsDataType.Array | DlmsDataType.Structure | DlmsDataType.CompactArray;
      value: readonly DlmsDataObjectInput[];
    };

/**
 * An authentication mechanism: `tag` is a `DlmsAuthentication` code;
 * `password` is read for `Low` (1) only, and is never shown in any message.
 */
export interface AuthenticationObject {
  tag: DlmsAuthentication | number;
  password?: string;
}

// ------------------------------------------------------ getParams objects

/**
 * The parameters of an association request, as `CosemPduType.getParams`
 * gives them for an AARQ; keys in this order, absent fields left out. The
 * sixth key is spelled `calledAeInvactionId`.
 */
export interface AarqParamsObject {
  protocolVersion: number;
  /** Content bytes of the object identifier. */
  applicationContextName: Buffer;
  calledApTitle?: Buffer;
  calledAeQualifier?: Buffer;
  calledApInvocationId?: number;
  calledAeInvactionId?: number;
  callingApTitle?: Buffer;
  callingAeQualifier?: Buffer;
  callingApInvocationId?: number;
  callingAeInvocationId?: number;
  senderAcseRequirements?: NapiBitString;
  /** Content bytes of the object identifier. */
  mechanismName?: Buffer;
  callingAuthValue?: Buffer;
  implementationInformation?: string;
  userInformation?: Buffer;
}

/**
 * The parameters of an association response, as `CosemPduType.getParams`
 * gives them for an AARE; keys in this order, absent fields left out. Unlike
 * the AARQ object, `mechanismName` and `implementationInformation` are plain
 * arrays of byte values and the user information is under `UserInformation`.
 */
export interface AareParamsObject {
  protocolVersion: number;
  /** Content bytes of the object identifier. */
  applicationContextName: Buffer;
  result: DlmsAssociationResult;
  resultSrcDiagnostic: DlmsSourceDiagnostic;
  respondingApTitle?: number;
  respondingAeQualifier?: Buffer;
  respondingApInvocationId?: number;
  respondingAeInvocationId?: number;
  responderAcseRequirements?: NapiBitString;
  /** One number per content byte of the object identifier. */
  mechanismName?: number[];
  respondingAuthenticationValue?: NapiBitString;
  /** One number per byte. */
  implementationInformation?: number[];
  /** The xDLMS InitiateResponse (or the error the meter sent instead). */
  UserInformation?: Buffer;
}

// --------------------------------------------------------------- HDLC

/** HDLC framing (IEC 62056-46, frame format type 3). Holds a receive and a send buffer, no link state. */
export declare class HdlcCodec {
  constructor();
  /** Appends a copy of received bytes to the receive buffer. */
  appendBuffer(bytes: Uint8Array): void;
  /** Drops every received byte. */
  clearBuffer(): void;
  /** The next complete frame of the receive buffer, or null while none is complete; a bad frame is thrown and consumed. */
  decode(): HdlcFrame | null;
  /** The frame's bytes, flags and check sequences included. */
  encode(frame: HdlcFrame): Buffer;
  static disconnect(destination: HdlcAddress, source: HdlcAddress): HdlcFrame;
  /** An I-frame; sequence numbers 0 to 7. */
  static information(
    destination: HdlcAddress,
    source: HdlcAddress,
    information: Uint8Array,
    sendSeq: number,
    recvSeq: number,
  ): HdlcFrame;
  static receiverNotReady(destination: HdlcAddress, source: HdlcAddress, recvSeq: number): HdlcFrame;
  static receiverReady(destination: HdlcAddress, source: HdlcAddress, recvSeq: number): HdlcFrame;
  static snrm(destination: HdlcAddress, source: HdlcAddress): HdlcFrame;
}

/** One HDLC frame, decoded or built; read-only. */
export declare class HdlcFrame {
  private constructor();
  getDstAddress(): HdlcAddress;
  getFrameType(): ControlFrameTypes;
  /** A copy of the information field (I, UA with information, FRMR, UI frames). */
  getPdu(): Buffer;
  /** N(R) of I, RR and RNR frames. */
  getRecvSeq(): number;
  /** N(S) of I-frames. */
  getSendSeq(): number;
  getSrcAddress(): HdlcAddress;
  isSegmented(): boolean;
}

/** An HDLC address of one, two or four bytes. */
export declare class HdlcAddress {
  private constructor();
  /** The smallest form for the value: up to 0x7F one byte, 0x3FFF two, 0x0FFFFFFF four. */
  static createAutoSizeAddress(value: number): HdlcAddress;
  static createFourBytesAddress(value: number): HdlcAddress;
  static createOneByteAddress(value: number): HdlcAddress;
  static createTwoBytesAddress(value: number): HdlcAddress;
  /** Equal upper and lower addresses, whatever the forms. */
  isEqual(other: HdlcAddress): boolean;
  rawValue(): number;
}

// -------------------------------------------------------------- COSEM

/** The COSEM application layer: request PDUs, their encoding behind E6 E6 00, response decoding behind E6 E7 00, A-XDR values. */
export declare class CosemCodec {
  constructor();
  /** An AARQ; conformance below 2^24; high-level mechanisms are refused. */
  aarqPdu(
    protocolVersion: number,
    logicalNameReferencing: boolean,
    ciphering: boolean,
    authentication: AuthenticationObject,
    proposedConformance: number,
    initiateRequestFlag: boolean,
    qualityOfService: number,
    clientMaxReceivePduSize: number,
  ): CosemPduType;
  /** One whole response APDU (AARE, GET response, READ response), LLC header included. */
  decode(bytes: Uint8Array): CosemPduType;
  /** The first A-XDR value of the bytes. */
  decodeData(bytes: Uint8Array): DlmsDataObject;
  /** A request PDU (AARQ, GET, READ) behind the LLC header E6 E6 00. */
  encode(pdu: CosemPduType): Buffer;
  getRequestPdu(parameters: GetRequestParameters): CosemPduType;
  readReqPdu(variables: readonly VariableAccess[]): CosemPduType;
  readRequestPduFromParameterizedAccess(access: ParameterizedAccess): CosemPduType;
  /** The A-XDR bytes of a value. */
  static encodeData(data: DlmsData): Buffer;
}

/** One COSEM APDU, built by CosemCodec or decoded by it. */
export declare class CosemPduType {
  private constructor();
  /** The block number of a GET response with a data block. */
  getBlockNumber(): number;
  /** The last-block flag of a data block; true for every other PDU. */
  getLastBlock(): boolean;
  /**
   * The parameters of an AARQ or an AARE. Only an AARE's object has `result`,
   * so `'result' in params` tells them apart (and narrows the type).
   */
  getParams(): AarqParamsObject | AareParamsObject;
  /**
   * The raw A-XDR data of a GET or READ response, or a data block's raw data:
   * exactly the number of bytes the block announces.
   */
  getUnparsedData(): Buffer;
}

/** A complete GET request (IEC 62056-5-3). */
export declare class GetRequestParameters {
  private constructor();
  static newNextRequest(highPriority: boolean, confirmed: boolean, invokeId: number, blockNumber: number): GetRequestParameters;
  static newNormalRequest(
    highPriority: boolean,
    confirmed: boolean,
    invokeId: number,
    descriptor: CosemAttributeDescriptor,
  ): GetRequestParameters;
  /** Selective access with selector 1 (by range) and the given parameters. */
  static newNormalRequestWithAccessSelector(
    highPriority: boolean,
    confirmed: boolean,
    invokeId: number,
    descriptor: CosemAttributeDescriptor,
    accessParameters: DlmsData,
  ): GetRequestParameters;
}

/**
 * One short-name variable of a READ request. The name sent is
 * `shortName + 8 * index`, in two bytes.
 */
export declare class VariableAccess {
  /**
   * @param shortName A signed 16-bit number, -0x8000 to 0x7FFF: a name from
   * 0x8000 up is passed as `name - 0x10000` (0xFA00 as -0x600) and gives the
   * same two bytes; passed unsigned it is refused with "Failed to convert i32
   * to i16" (code "GenericFailure").
   * @param index 0 to 0xFFFF.
   */
  constructor(shortName: number, index: number);
}

/** A short-name variable with a selector and a parameter value. */
export declare class ParameterizedAccess {
  constructor(variableAccess: VariableAccess, selector: number, parameters: DlmsData);
}

/** One COSEM attribute: interface class, logical name (instance id), attribute. */
export declare class CosemAttributeDescriptor {
  constructor(classId: number, instanceId: readonly number[], attributeId: number);
  /** Class id (2 bytes), instance id, attribute id (1 byte). */
  encodeToBuffer(): Buffer;
}

/** One DLMS data value held by the module. */
export declare class DlmsData {
  private constructor();
  /** The range parameters of a selective access: { restricting object, from, to, all columns }. */
  static createAccessParameters(restricting: DlmsData, from: Uint8Array, to: Uint8Array): DlmsData;
  static createNapiDataFromObject(object: DlmsDataObjectInput): DlmsData;
}

/** A bit string of the association layer. */
export declare class NapiBitString {
  private constructor();
  /** Bit `index`, the first bit being the top bit of the first byte. */
  getBit(index: number): boolean;
}

/** Association settings; proposes the conformance block for the referencing mode. */
export declare class DlmsSettings {
  constructor(
    logicalNameReferencing: boolean,
    authentication: AuthenticationObject,
    interfaceType: DlmsInterfaceType | number,
  );
  getConformance(): number;
  resetMaxPduSize(): void;
}

// ---------------------------------------------------------- functions

/** The HDLC server address from a meter's serial number; an empty formula means "SN % 10000 + 1000". */
export declare function getServerAddressFromSerialNumber(
  serialNumber: number,
  logicalAddress: number,
  formula: string,
): number;

/** The HDLC server address of an upper (logical) and a lower (physical) address. */
export declare function getServerAddress(upper: number, lower: number): number;

// -------------------------------------------------------- enumerations
// Plain objects that map both ways: Enum.Name is the code, Enum[code] the name.

export declare enum DlmsAuthentication {
  None = 0,
  Low = 1,
  High = 2,
  HighMd5 = 3,
  HighSha1 = 4,
  HighGmac = 5,
  HighSha256 = 6,
  HighEcdsa = 7,
}

export declare enum DlmsInterfaceType {
  Hdlc = 0,
  Wrapper = 1,
  Pdu = 2,
  WirelessMbus = 3,
  HdlcWithModeE = 4,
  Plc = 5,
  PlcHdlc = 6,
  Lpwan = 7,
  WiSun = 8,
  PlcPrime = 9,
}

export declare enum DlmsDataType {
  None = 0,
  Boolean = 3,
  BitString = 4,
  Int32 = 5,
  UInt32 = 6,
  OctetString = 9,
  String = 10,
  BinaryCodedDesimal = 13,
  StringUTF8 = 12,
  Int8 = 15,
  Int16 = 16,
  UInt8 = 17,
  UInt16 = 18,
  Int64 = 20,
  UInt64 = 21,
  Enum = 22,
  Float32 = 23,
  Float64 = 24,
  DateTime = 25,
  Date = 26,
  Time = 27,
  Array = 1,
  Structure = 2,
  CompactArray = 19,
  ByRef = 128,
  RawData = 129,
  Unknown = 254,
}

export declare enum DlmsAssociationResult {
  Accepted = 0,
  PermanentRejected = 1,
  TransientRejected = 2,
}

export declare enum DlmsSourceDiagnostic {
  None = 0,
  NoReasonGiven = 1,
  ApplicationContextNameNotSupported = 2,
  CallingApTitleNotRecognized = 3,
  CallingApInvocationIdentifierNotRecognized = 4,
  CallingAeQualifierNotRecognized = 5,
  CallingAeInvocationIdentifierNotRecognized = 6,
  CalledApTitleNotRecognized = 7,
  CalledApInvocationIdentifierNotRecognized = 8,
  CalledAeQualifierNotRecognized = 9,
  CalledAeInvocationIdentifierNotRecognized = 10,
  AuthenticationMechanismNameNotRecognised = 11,
  AuthenticationMechanismNameRequired = 12,
  AuthenticationFailure = 13,
  AuthenticationRequired = 14,
}

export declare enum VariableAccessSpecification {
  VariableName = 2,
  ParameterizedAccess = 4,
  BlockNumberAccess = 5,
  ReadDataBlockAccess = 6,
  WriteDataBlockAccess = 7,
}

export declare enum DlmsObjectType {
  None = 0,
  Data = 1,
  Register = 3,
  ExtendedRegister = 4,
  DemandRegister = 5,
  RegisterActivation = 6,
  ProfileGeneric = 7,
  Clock = 8,
  ScriptTable = 9,
  Schedule = 10,
  SpecialDaysTable = 11,
  AssociationShortName = 12,
  AssociationLogicalName = 15,
  SapAssignment = 17,
  ImageTransfer = 18,
  IecLocalPortSetup = 19,
  ActivityCalendar = 20,
  RegisterMonitor = 21,
  ActionSchedule = 22,
  IecHdlcSetup = 23,
  IecTwistedPairSetup = 24,
  MbusSlavePortSetup = 25,
  UtilityTables = 26,
  ModemConfiguration = 27,
  AutoAnswer = 28,
  AutoConnect = 29,
  TcpUdpSetup = 41,
  Ip4Setup = 42,
  MacAddressSetup = 43,
  PppSetup = 44,
  GprsSetup = 45,
  SmtpSetup = 46,
  GsmDiagnostic = 47,
  Ip6Setup = 48,
  RegisterTable = 61,
  CompactData = 62,
  StatusMapping = 63,
  SecuritySetup = 64,
  DisconnectControl = 70,
  Limiter = 71,
  MbusClient = 72,
  PushSetup = 40,
  SfskPhyMacSetup = 50,
  SfskActiveInitiator = 51,
  SfskMacSynchronizationTimeouts = 52,
  SfskMacCounters = 53,
  Iec61334_4_32LlcSetup = 55,
  SfskReportingSystemList = 56,
  Iec8802LlcType1Setup = 57,
  Iec8802LlcType2Setup = 58,
  Iec8802LlcType3Setup = 59,
  WirelessModeQChannel = 73,
  MbusMasterPortSetup = 74,
  ParameterMonitor = 65,
  Arbitrator = 68,
  LlcSscsSetup = 80,
  PrimeNbOfdmPlcPhysicalLayerCounters = 81,
  PrimeNbOfdmPlcMacSetup = 82,
  PrimeNbOfdmPlcMacFunctionalParameters = 83,
  PrimeNbOfdmPlcMacCounters = 84,
  PrimeNbOfdmPlcMacNetworkAdministrationData = 85,
  PrimeNbOfdmPlcApplicationsIdentification = 86,
  G3PlcMacLayerCounters = 90,
  G3PlcMacSetup = 91,
  G3Plc6LoWpan = 92,
  ZigBeeSasStartup = 101,
  ZigBeeSasJoin = 102,
  ZigBeeSasApsFragmentation = 103,
  ZigBeeNetworkControl = 104,
  DataProtection = 30,
  Account = 111,
  Credit = 112,
  Charge = 113,
  TokenGateway = 115,
  TariffPlan = 8192,
}

export declare enum DlmsDataAccessResult {
  Success = 0,
  HardwareFault = 1,
  TemporaryFailure = 2,
  ReadWriteDenied = 3,
  ObjectUndefined = 4,
  ObjectClassInconsistent = 9,
  ObjectUnavailable = 11,
  TypeUnmatched = 12,
  ScopeOfAccessViolated = 13,
  DataBlocUnavailable = 14,
  LongGetAborted = 15,
  NoLongGetInProgress = 16,
  LongSetAborted = 17,
  NoLongSetInProgress = 18,
  DataBlockNumberInvalid = 19,
  OtherReason = 250,
}

export declare enum ControlFrameTypes {
  Information = 0,
  ReceiveReady = 1,
  ReceiveNotReady = 2,
  Snrm = 3,
  Disconnect = 4,
  UnnumberedAck = 5,
  UnnumberedAckWithInformation = 6,
  DisconnectedMode = 7,
  FrameRejected = 8,
  UnnumberedInformation = 9,
}
