// The DLMS enumerations: closed sets of protocol codes.
//
// Every member's value is the code that the protocol carries, so a member turns
// into its code with a cast (`code_of`) and a received byte turns into a member
// after one membership test (the `..._from_code` conversions).
//
// Public enumerations (exported to JavaScript as two-way enumeration objects):
// DlmsDataType, DlmsAssociationResult, DlmsSourceDiagnostic,
// DlmsDataAccessResult, DlmsAuthenticationMechanism (the codes of
// DlmsAuthentication), DlmsInterfaceType, DlmsObjectType and
// VariableAccessSpecification. `enum_members<E>()` lists each one's members in
// the order the enumeration object receives them (not code order), with their
// exact names. Some names keep the spelling the exported interface fixes:
// `BinaryCodedDesimal`, `DataBlocUnavailable`,
// `AuthenticationMechanismNameNotRecognised`, `Iec61334_4_32LlcSetup`.
//
// Decoder enumerations (used only by the response and AARE decoders):
// DlmsCommand, GetResponseType, GetDataResult, DlmsSingleReadResponse and
// AareContextType.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/src/result.hpp"

namespace dlms {

// --- public enumerations ---

// The DLMS data types; the codes are the A-XDR type tags.
enum class DlmsDataType : std::uint8_t {
  None = 0,
  Array = 1,
  Structure = 2,
  Boolean = 3,
  BitString = 4,
  Int32 = 5,
  UInt32 = 6,
  OctetString = 9,
  String = 10,
  StringUTF8 = 12,
  BinaryCodedDesimal = 13,
  Int8 = 15,
  Int16 = 16,
  UInt8 = 17,
  UInt16 = 18,
  CompactArray = 19,
  Int64 = 20,
  UInt64 = 21,
  Enum = 22,
  Float32 = 23,
  Float64 = 24,
  DateTime = 25,
  Date = 26,
  Time = 27,
  ByRef = 128,
  RawData = 129,
  Unknown = 254,
};

// The association result of an AARE.
enum class DlmsAssociationResult : std::uint8_t {
  Accepted = 0,
  PermanentRejected = 1,
  TransientRejected = 2,
};

// The result-source diagnostic of an AARE.
enum class DlmsSourceDiagnostic : std::uint8_t {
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
};

// The data-access result that a GET or READ response carries instead of data.
enum class DlmsDataAccessResult : std::uint8_t {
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
};

// The codes of the authentication mechanisms (the members of the exported
// `DlmsAuthentication` enumeration object).
enum class DlmsAuthenticationMechanism : std::uint8_t {
  None = 0,
  Low = 1,
  High = 2,
  HighMd5 = 3,
  HighSha1 = 4,
  HighGmac = 5,
  HighSha256 = 6,
  HighEcdsa = 7,
};

// One authentication mechanism of an association. Only `Low` carries data: the
// password, owned by the value and used for `Low` only (empty for every other
// mechanism). The password is a secret: no debugging text or message shows it.
struct DlmsAuthentication {
  DlmsAuthenticationMechanism mechanism = DlmsAuthenticationMechanism::None;
  std::string password;

  bool operator==(const DlmsAuthentication&) const = default;
};

// The communication profile.
enum class DlmsInterfaceType : std::uint8_t {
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
};

// The COSEM interface classes; the code is the class id (no class has id 2).
enum class DlmsObjectType : std::uint16_t {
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
  DataProtection = 30,
  PushSetup = 40,
  TcpUdpSetup = 41,
  Ip4Setup = 42,
  MacAddressSetup = 43,
  PppSetup = 44,
  GprsSetup = 45,
  SmtpSetup = 46,
  GsmDiagnostic = 47,
  Ip6Setup = 48,
  SfskPhyMacSetup = 50,
  SfskActiveInitiator = 51,
  SfskMacSynchronizationTimeouts = 52,
  SfskMacCounters = 53,
  Iec61334_4_32LlcSetup = 55,  // NOLINT(readability-identifier-naming): exported name
  SfskReportingSystemList = 56,
  Iec8802LlcType1Setup = 57,
  Iec8802LlcType2Setup = 58,
  Iec8802LlcType3Setup = 59,
  RegisterTable = 61,
  CompactData = 62,
  StatusMapping = 63,
  SecuritySetup = 64,
  ParameterMonitor = 65,
  Arbitrator = 68,
  DisconnectControl = 70,
  Limiter = 71,
  MbusClient = 72,
  WirelessModeQChannel = 73,
  MbusMasterPortSetup = 74,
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
  Account = 111,
  Credit = 112,
  Charge = 113,
  TokenGateway = 115,
  TariffPlan = 8192,
};

// The choice tag of one variable-access item of a short-name READ.
enum class VariableAccessSpecification : std::uint8_t {
  VariableName = 2,
  ParameterizedAccess = 4,
  BlockNumberAccess = 5,
  ReadDataBlockAccess = 6,
  WriteDataBlockAccess = 7,
};

// --- decoder enumerations ---

// The APDU tags that the response decoder recognises in the first byte after
// the LLC header. Besides the xDLMS and ACSE APDU tags the set holds a few codes
// that the decoder recognises without giving them a meaning of its own (the
// `Reserved...` members, named by their hexadecimal code) and the HDLC command
// bytes that a misrouted frame would put there.
enum class DlmsCommand : std::uint8_t {
  None = 0x00,
  InitiateRequest = 0x01,
  HdlcUnnumberedInformation = 0x03,
  ReadRequest = 0x05,
  WriteRequest = 0x06,
  InitiateResponse = 0x08,
  ReadResponse = 0x0C,
  WriteResponse = 0x0D,
  ConfirmedServiceError = 0x0E,
  DataNotification = 0x0F,
  Reserved13 = 0x13,
  InformationReport = 0x18,
  Reserved19 = 0x19,
  Reserved1A = 0x1A,
  Reserved1C = 0x1C,
  Reserved1D = 0x1D,
  Reserved1E = 0x1E,
  HdlcDisconnectMode = 0x1F,
  GloInitiateRequest = 0x21,
  GloReadRequest = 0x25,
  GloWriteRequest = 0x26,
  GloInitiateResponse = 0x28,
  GloReadResponse = 0x2C,
  GloWriteResponse = 0x2D,
  GloConfirmedServiceError = 0x2E,
  DedInitiateRequest = 0x41,
  DedReadRequest = 0x45,
  DedWriteRequest = 0x46,
  DedInitiateResponse = 0x48,
  DedReadResponse = 0x4C,
  DedWriteResponse = 0x4D,
  DedConfirmedServiceError = 0x4E,
  HdlcDisconnect = 0x53,
  Aarq = 0x60,
  Aare = 0x61,
  ReleaseRequest = 0x62,
  ReleaseResponse = 0x63,
  HdlcUnnumberedAck = 0x73,
  HdlcSnrm = 0x93,
  HdlcFrameReject = 0x97,
  GetRequest = 0xC0,
  SetRequest = 0xC1,
  EventNotification = 0xC2,
  MethodRequest = 0xC3,
  GetResponse = 0xC4,
  SetResponse = 0xC5,
  MethodResponse = 0xC7,
  GloGetRequest = 0xC8,
  GloSetRequest = 0xC9,
  GloEventNotification = 0xCA,
  GloMethodRequest = 0xCB,
  GloGetResponse = 0xCC,
  GloSetResponse = 0xCD,
  GloMethodResponse = 0xCF,
  DedGetRequest = 0xD0,
  DedSetRequest = 0xD1,
  DedEventNotification = 0xD2,
  DedMethodRequest = 0xD3,
  DedGetResponse = 0xD4,
  DedSetResponse = 0xD5,
  DedMethodResponse = 0xD7,
  ExceptionResponse = 0xD8,
  AccessRequest = 0xD9,
  AccessResponse = 0xDA,
  GeneralGloCiphering = 0xDB,
  GeneralDedCiphering = 0xDC,
  GeneralCiphering = 0xDD,
  GeneralBlockTransfer = 0xE0,
  GatewayRequest = 0xE6,
  GatewayResponse = 0xE7,
};

// The choice byte that follows the get-response tag.
enum class GetResponseType : std::uint8_t {
  Normal = 1,
  WithDataBlock = 2,
  WithList = 3,
};

// The choice byte of a get-data-result.
enum class GetDataResult : std::uint8_t {
  Data = 0,
  DataAccessResult = 1,
};

// The choice byte of one READ result.
enum class DlmsSingleReadResponse : std::uint8_t {
  Data = 0,
  DataAccessError = 1,
  DataBlockResult = 2,
  BlockNumber = 3,
};

// The tag number of one element inside an AARE; each member names the
// AareParameters field that the element fills.
enum class AareContextType : std::uint8_t {
  ProtocolVersion = 0,
  ApplicationContextName = 1,
  Result = 2,
  ResultSourceDiagnostic = 3,
  RespondingApTitle = 4,
  RespondingAeQualifier = 5,
  RespondingApInvocationId = 6,
  RespondingAeInvocationId = 7,
  ResponderAcseRequirements = 8,
  MechanismName = 9,
  RespondingAuthenticationValue = 10,
  ImplementationInformation = 29,
  UserInformation = 30,
};

// --- member to code ---

// The protocol code of a member; total.
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr std::underlying_type_t<E> code_of(E member) {
  return static_cast<std::underlying_type_t<E>>(member);
}

// The code of an authentication: its mechanism's code (1 for Low, whatever the
// password).
[[nodiscard]] constexpr std::uint8_t code_of(const DlmsAuthentication& authentication) {
  return code_of(authentication.mechanism);
}

// --- member lists of the public enumerations ---

// One member of an enumeration: its exact name and the member itself.
template <class E>
struct EnumMember {
  std::string_view name;
  E member{};
};

// The members of a public enumeration in the order of its enumeration object.
// Defined for DlmsDataType, DlmsAssociationResult, DlmsSourceDiagnostic,
// DlmsDataAccessResult, DlmsAuthenticationMechanism, DlmsInterfaceType,
// DlmsObjectType and VariableAccessSpecification.
template <class E>
[[nodiscard]] std::span<const EnumMember<E>> enum_members();

template <>
[[nodiscard]] std::span<const EnumMember<DlmsDataType>> enum_members<DlmsDataType>();
template <>
[[nodiscard]] std::span<const EnumMember<DlmsAssociationResult>>
enum_members<DlmsAssociationResult>();
template <>
[[nodiscard]] std::span<const EnumMember<DlmsSourceDiagnostic>>
enum_members<DlmsSourceDiagnostic>();
template <>
[[nodiscard]] std::span<const EnumMember<DlmsDataAccessResult>>
enum_members<DlmsDataAccessResult>();
template <>
[[nodiscard]] std::span<const EnumMember<DlmsAuthenticationMechanism>>
enum_members<DlmsAuthenticationMechanism>();
template <>
[[nodiscard]] std::span<const EnumMember<DlmsInterfaceType>> enum_members<DlmsInterfaceType>();
template <>
[[nodiscard]] std::span<const EnumMember<DlmsObjectType>> enum_members<DlmsObjectType>();
template <>
[[nodiscard]] std::span<const EnumMember<VariableAccessSpecification>>
enum_members<VariableAccessSpecification>();

// --- code to member ---

// Each conversion takes one received byte and gives the member with that code,
// or a failure with the message shown ({} is the byte in decimal).

// "Unknown Data Type code : {}"; every DlmsDataType code except 254 (Unknown)
// is accepted.
[[nodiscard]] platform::Result<DlmsDataType> data_type_from_code(std::uint8_t code);
// "Unknown Association Result code: {}".
[[nodiscard]] platform::Result<DlmsAssociationResult> association_result_from_code(
    std::uint8_t code);
// "Unknown diagnostic code: {}".
[[nodiscard]] platform::Result<DlmsSourceDiagnostic> source_diagnostic_from_code(std::uint8_t code);
// "Invalid value for Data Access Result".
[[nodiscard]] platform::Result<DlmsDataAccessResult> data_access_result_from_code(
    std::uint8_t code);
// "Unsupported Dlms Command: {}".
[[nodiscard]] platform::Result<DlmsCommand> command_from_code(std::uint8_t code);
// "Invalid get response received".
[[nodiscard]] platform::Result<GetResponseType> get_response_type_from_code(std::uint8_t code);
// "Invalid get data result received".
[[nodiscard]] platform::Result<GetDataResult> get_data_result_from_code(std::uint8_t code);
// "Invalid value for DlmsSingleReadResponse".
[[nodiscard]] platform::Result<DlmsSingleReadResponse> single_read_response_from_code(
    std::uint8_t code);
// "Unexpected Aare context type".
[[nodiscard]] platform::Result<AareContextType> aare_context_type_from_code(std::uint8_t code);

// --- texts and debugging names ---

// The display text of a data-access result ("Undefined object" for
// ObjectUndefined, "Aborted (Long GET)" for LongGetAborted, ...).
[[nodiscard]] std::string_view data_access_result_text(DlmsDataAccessResult result);

// The member's exact name, nothing around it (the debugging text of the
// enumeration). A value outside the enumeration (only a cast can make one)
// reads "Unknown".
[[nodiscard]] std::string_view debug_name(DlmsDataType member);
[[nodiscard]] std::string_view debug_name(DlmsAssociationResult member);
[[nodiscard]] std::string_view debug_name(DlmsSourceDiagnostic member);
[[nodiscard]] std::string_view debug_name(DlmsDataAccessResult member);
[[nodiscard]] std::string_view debug_name(DlmsAuthenticationMechanism member);
[[nodiscard]] std::string_view debug_name(DlmsInterfaceType member);
[[nodiscard]] std::string_view debug_name(DlmsObjectType member);
[[nodiscard]] std::string_view debug_name(VariableAccessSpecification member);

// The debugging text of an authentication: the mechanism's name only. The
// password of Low is never shown, not even its length.
[[nodiscard]] std::string debug_text(const DlmsAuthentication& authentication);

}  // namespace dlms
