// The DLMS enumerations: member tables, conversions from received codes, texts
// and debugging names.
#include "dlms/src/enums.hpp"

#include <array>
#include <optional>
#include <type_traits>

#include "dlms/src/errors.hpp"

namespace dlms {

namespace {

// Member tables in the order of the enumeration objects.
constexpr std::array<EnumMember<DlmsDataType>, 27> kDataTypes = {{
    {"None", DlmsDataType::None},
    {"Boolean", DlmsDataType::Boolean},
    {"BitString", DlmsDataType::BitString},
    {"Int32", DlmsDataType::Int32},
    {"UInt32", DlmsDataType::UInt32},
    {"OctetString", DlmsDataType::OctetString},
    {"String", DlmsDataType::String},
    {"BinaryCodedDesimal", DlmsDataType::BinaryCodedDesimal},
    {"StringUTF8", DlmsDataType::StringUTF8},
    {"Int8", DlmsDataType::Int8},
    {"Int16", DlmsDataType::Int16},
    {"UInt8", DlmsDataType::UInt8},
    {"UInt16", DlmsDataType::UInt16},
    {"Int64", DlmsDataType::Int64},
    {"UInt64", DlmsDataType::UInt64},
    {"Enum", DlmsDataType::Enum},
    {"Float32", DlmsDataType::Float32},
    {"Float64", DlmsDataType::Float64},
    {"DateTime", DlmsDataType::DateTime},
    {"Date", DlmsDataType::Date},
    {"Time", DlmsDataType::Time},
    {"Array", DlmsDataType::Array},
    {"Structure", DlmsDataType::Structure},
    {"CompactArray", DlmsDataType::CompactArray},
    {"ByRef", DlmsDataType::ByRef},
    {"RawData", DlmsDataType::RawData},
    {"Unknown", DlmsDataType::Unknown},
}};

constexpr std::array<EnumMember<DlmsAssociationResult>, 3> kAssociationResults = {{
    {"Accepted", DlmsAssociationResult::Accepted},
    {"PermanentRejected", DlmsAssociationResult::PermanentRejected},
    {"TransientRejected", DlmsAssociationResult::TransientRejected},
}};

constexpr std::array<EnumMember<DlmsSourceDiagnostic>, 15> kSourceDiagnostics = {{
    {"None", DlmsSourceDiagnostic::None},
    {"NoReasonGiven", DlmsSourceDiagnostic::NoReasonGiven},
    {"ApplicationContextNameNotSupported",
     DlmsSourceDiagnostic::ApplicationContextNameNotSupported},
    {"CallingApTitleNotRecognized", DlmsSourceDiagnostic::CallingApTitleNotRecognized},
    {"CallingApInvocationIdentifierNotRecognized",
     DlmsSourceDiagnostic::CallingApInvocationIdentifierNotRecognized},
    {"CallingAeQualifierNotRecognized", DlmsSourceDiagnostic::CallingAeQualifierNotRecognized},
    {"CallingAeInvocationIdentifierNotRecognized",
     DlmsSourceDiagnostic::CallingAeInvocationIdentifierNotRecognized},
    {"CalledApTitleNotRecognized", DlmsSourceDiagnostic::CalledApTitleNotRecognized},
    {"CalledApInvocationIdentifierNotRecognized",
     DlmsSourceDiagnostic::CalledApInvocationIdentifierNotRecognized},
    {"CalledAeQualifierNotRecognized", DlmsSourceDiagnostic::CalledAeQualifierNotRecognized},
    {"CalledAeInvocationIdentifierNotRecognized",
     DlmsSourceDiagnostic::CalledAeInvocationIdentifierNotRecognized},
    {"AuthenticationMechanismNameNotRecognised",
     DlmsSourceDiagnostic::AuthenticationMechanismNameNotRecognised},
    {"AuthenticationMechanismNameRequired",
     DlmsSourceDiagnostic::AuthenticationMechanismNameRequired},
    {"AuthenticationFailure", DlmsSourceDiagnostic::AuthenticationFailure},
    {"AuthenticationRequired", DlmsSourceDiagnostic::AuthenticationRequired},
}};

constexpr std::array<EnumMember<DlmsDataAccessResult>, 16> kDataAccessResults = {{
    {"Success", DlmsDataAccessResult::Success},
    {"HardwareFault", DlmsDataAccessResult::HardwareFault},
    {"TemporaryFailure", DlmsDataAccessResult::TemporaryFailure},
    {"ReadWriteDenied", DlmsDataAccessResult::ReadWriteDenied},
    {"ObjectUndefined", DlmsDataAccessResult::ObjectUndefined},
    {"ObjectClassInconsistent", DlmsDataAccessResult::ObjectClassInconsistent},
    {"ObjectUnavailable", DlmsDataAccessResult::ObjectUnavailable},
    {"TypeUnmatched", DlmsDataAccessResult::TypeUnmatched},
    {"ScopeOfAccessViolated", DlmsDataAccessResult::ScopeOfAccessViolated},
    {"DataBlocUnavailable", DlmsDataAccessResult::DataBlocUnavailable},
    {"LongGetAborted", DlmsDataAccessResult::LongGetAborted},
    {"NoLongGetInProgress", DlmsDataAccessResult::NoLongGetInProgress},
    {"LongSetAborted", DlmsDataAccessResult::LongSetAborted},
    {"NoLongSetInProgress", DlmsDataAccessResult::NoLongSetInProgress},
    {"DataBlockNumberInvalid", DlmsDataAccessResult::DataBlockNumberInvalid},
    {"OtherReason", DlmsDataAccessResult::OtherReason},
}};

constexpr std::array<EnumMember<DlmsAuthenticationMechanism>, 8> kAuthenticationMechanisms = {{
    {"None", DlmsAuthenticationMechanism::None},
    {"Low", DlmsAuthenticationMechanism::Low},
    {"High", DlmsAuthenticationMechanism::High},
    {"HighMd5", DlmsAuthenticationMechanism::HighMd5},
    {"HighSha1", DlmsAuthenticationMechanism::HighSha1},
    {"HighGmac", DlmsAuthenticationMechanism::HighGmac},
    {"HighSha256", DlmsAuthenticationMechanism::HighSha256},
    {"HighEcdsa", DlmsAuthenticationMechanism::HighEcdsa},
}};

constexpr std::array<EnumMember<DlmsInterfaceType>, 10> kInterfaceTypes = {{
    {"Hdlc", DlmsInterfaceType::Hdlc},
    {"Wrapper", DlmsInterfaceType::Wrapper},
    {"Pdu", DlmsInterfaceType::Pdu},
    {"WirelessMbus", DlmsInterfaceType::WirelessMbus},
    {"HdlcWithModeE", DlmsInterfaceType::HdlcWithModeE},
    {"Plc", DlmsInterfaceType::Plc},
    {"PlcHdlc", DlmsInterfaceType::PlcHdlc},
    {"Lpwan", DlmsInterfaceType::Lpwan},
    {"WiSun", DlmsInterfaceType::WiSun},
    {"PlcPrime", DlmsInterfaceType::PlcPrime},
}};

constexpr std::array<EnumMember<DlmsObjectType>, 75> kObjectTypes = {{
    {"None", DlmsObjectType::None},
    {"Data", DlmsObjectType::Data},
    {"Register", DlmsObjectType::Register},
    {"ExtendedRegister", DlmsObjectType::ExtendedRegister},
    {"DemandRegister", DlmsObjectType::DemandRegister},
    {"RegisterActivation", DlmsObjectType::RegisterActivation},
    {"ProfileGeneric", DlmsObjectType::ProfileGeneric},
    {"Clock", DlmsObjectType::Clock},
    {"ScriptTable", DlmsObjectType::ScriptTable},
    {"Schedule", DlmsObjectType::Schedule},
    {"SpecialDaysTable", DlmsObjectType::SpecialDaysTable},
    {"AssociationShortName", DlmsObjectType::AssociationShortName},
    {"AssociationLogicalName", DlmsObjectType::AssociationLogicalName},
    {"SapAssignment", DlmsObjectType::SapAssignment},
    {"ImageTransfer", DlmsObjectType::ImageTransfer},
    {"IecLocalPortSetup", DlmsObjectType::IecLocalPortSetup},
    {"ActivityCalendar", DlmsObjectType::ActivityCalendar},
    {"RegisterMonitor", DlmsObjectType::RegisterMonitor},
    {"ActionSchedule", DlmsObjectType::ActionSchedule},
    {"IecHdlcSetup", DlmsObjectType::IecHdlcSetup},
    {"IecTwistedPairSetup", DlmsObjectType::IecTwistedPairSetup},
    {"MbusSlavePortSetup", DlmsObjectType::MbusSlavePortSetup},
    {"UtilityTables", DlmsObjectType::UtilityTables},
    {"ModemConfiguration", DlmsObjectType::ModemConfiguration},
    {"AutoAnswer", DlmsObjectType::AutoAnswer},
    {"AutoConnect", DlmsObjectType::AutoConnect},
    {"TcpUdpSetup", DlmsObjectType::TcpUdpSetup},
    {"Ip4Setup", DlmsObjectType::Ip4Setup},
    {"MacAddressSetup", DlmsObjectType::MacAddressSetup},
    {"PppSetup", DlmsObjectType::PppSetup},
    {"GprsSetup", DlmsObjectType::GprsSetup},
    {"SmtpSetup", DlmsObjectType::SmtpSetup},
    {"GsmDiagnostic", DlmsObjectType::GsmDiagnostic},
    {"Ip6Setup", DlmsObjectType::Ip6Setup},
    {"RegisterTable", DlmsObjectType::RegisterTable},
    {"CompactData", DlmsObjectType::CompactData},
    {"StatusMapping", DlmsObjectType::StatusMapping},
    {"SecuritySetup", DlmsObjectType::SecuritySetup},
    {"DisconnectControl", DlmsObjectType::DisconnectControl},
    {"Limiter", DlmsObjectType::Limiter},
    {"MbusClient", DlmsObjectType::MbusClient},
    {"PushSetup", DlmsObjectType::PushSetup},
    {"SfskPhyMacSetup", DlmsObjectType::SfskPhyMacSetup},
    {"SfskActiveInitiator", DlmsObjectType::SfskActiveInitiator},
    {"SfskMacSynchronizationTimeouts", DlmsObjectType::SfskMacSynchronizationTimeouts},
    {"SfskMacCounters", DlmsObjectType::SfskMacCounters},
    {"Iec61334_4_32LlcSetup", DlmsObjectType::Iec61334_4_32LlcSetup},
    {"SfskReportingSystemList", DlmsObjectType::SfskReportingSystemList},
    {"Iec8802LlcType1Setup", DlmsObjectType::Iec8802LlcType1Setup},
    {"Iec8802LlcType2Setup", DlmsObjectType::Iec8802LlcType2Setup},
    {"Iec8802LlcType3Setup", DlmsObjectType::Iec8802LlcType3Setup},
    {"WirelessModeQChannel", DlmsObjectType::WirelessModeQChannel},
    {"MbusMasterPortSetup", DlmsObjectType::MbusMasterPortSetup},
    {"ParameterMonitor", DlmsObjectType::ParameterMonitor},
    {"Arbitrator", DlmsObjectType::Arbitrator},
    {"LlcSscsSetup", DlmsObjectType::LlcSscsSetup},
    {"PrimeNbOfdmPlcPhysicalLayerCounters", DlmsObjectType::PrimeNbOfdmPlcPhysicalLayerCounters},
    {"PrimeNbOfdmPlcMacSetup", DlmsObjectType::PrimeNbOfdmPlcMacSetup},
    {"PrimeNbOfdmPlcMacFunctionalParameters",
     DlmsObjectType::PrimeNbOfdmPlcMacFunctionalParameters},
    {"PrimeNbOfdmPlcMacCounters", DlmsObjectType::PrimeNbOfdmPlcMacCounters},
    {"PrimeNbOfdmPlcMacNetworkAdministrationData",
     DlmsObjectType::PrimeNbOfdmPlcMacNetworkAdministrationData},
    {"PrimeNbOfdmPlcApplicationsIdentification",
     DlmsObjectType::PrimeNbOfdmPlcApplicationsIdentification},
    {"G3PlcMacLayerCounters", DlmsObjectType::G3PlcMacLayerCounters},
    {"G3PlcMacSetup", DlmsObjectType::G3PlcMacSetup},
    {"G3Plc6LoWpan", DlmsObjectType::G3Plc6LoWpan},
    {"ZigBeeSasStartup", DlmsObjectType::ZigBeeSasStartup},
    {"ZigBeeSasJoin", DlmsObjectType::ZigBeeSasJoin},
    {"ZigBeeSasApsFragmentation", DlmsObjectType::ZigBeeSasApsFragmentation},
    {"ZigBeeNetworkControl", DlmsObjectType::ZigBeeNetworkControl},
    {"DataProtection", DlmsObjectType::DataProtection},
    {"Account", DlmsObjectType::Account},
    {"Credit", DlmsObjectType::Credit},
    {"Charge", DlmsObjectType::Charge},
    {"TokenGateway", DlmsObjectType::TokenGateway},
    {"TariffPlan", DlmsObjectType::TariffPlan},
}};

constexpr std::array<EnumMember<VariableAccessSpecification>, 5> kVariableAccessSpecifications = {{
    {"VariableName", VariableAccessSpecification::VariableName},
    {"ParameterizedAccess", VariableAccessSpecification::ParameterizedAccess},
    {"BlockNumberAccess", VariableAccessSpecification::BlockNumberAccess},
    {"ReadDataBlockAccess", VariableAccessSpecification::ReadDataBlockAccess},
    {"WriteDataBlockAccess", VariableAccessSpecification::WriteDataBlockAccess},
}};

// The member of `table` whose code is `code`, if any.
template <class E, std::size_t N>
constexpr std::optional<E> find_member(const std::array<EnumMember<E>, N>& table,
                                       std::underlying_type_t<E> code) {
  for (const EnumMember<E>& entry : table) {
    if (code_of(entry.member) == code) return entry.member;
  }
  return std::nullopt;
}

// The name of `member` in `table`; "Unknown" for a value that only a cast can
// make.
template <class E, std::size_t N>
constexpr std::string_view find_name(const std::array<EnumMember<E>, N>& table, E member) {
  for (const EnumMember<E>& entry : table) {
    if (entry.member == member) return entry.name;
  }
  return "Unknown";
}

// The members of the decoder enumerations, which have no names to export.
constexpr std::array kCommands = {
    DlmsCommand::None,
    DlmsCommand::InitiateRequest,
    DlmsCommand::HdlcUnnumberedInformation,
    DlmsCommand::ReadRequest,
    DlmsCommand::WriteRequest,
    DlmsCommand::InitiateResponse,
    DlmsCommand::ReadResponse,
    DlmsCommand::WriteResponse,
    DlmsCommand::ConfirmedServiceError,
    DlmsCommand::DataNotification,
    DlmsCommand::Reserved13,
    DlmsCommand::InformationReport,
    DlmsCommand::Reserved19,
    DlmsCommand::Reserved1A,
    DlmsCommand::Reserved1C,
    DlmsCommand::Reserved1D,
    DlmsCommand::Reserved1E,
    DlmsCommand::HdlcDisconnectMode,
    DlmsCommand::GloInitiateRequest,
    DlmsCommand::GloReadRequest,
    DlmsCommand::GloWriteRequest,
    DlmsCommand::GloInitiateResponse,
    DlmsCommand::GloReadResponse,
    DlmsCommand::GloWriteResponse,
    DlmsCommand::GloConfirmedServiceError,
    DlmsCommand::DedInitiateRequest,
    DlmsCommand::DedReadRequest,
    DlmsCommand::DedWriteRequest,
    DlmsCommand::DedInitiateResponse,
    DlmsCommand::DedReadResponse,
    DlmsCommand::DedWriteResponse,
    DlmsCommand::DedConfirmedServiceError,
    DlmsCommand::HdlcDisconnect,
    DlmsCommand::Aarq,
    DlmsCommand::Aare,
    DlmsCommand::ReleaseRequest,
    DlmsCommand::ReleaseResponse,
    DlmsCommand::HdlcUnnumberedAck,
    DlmsCommand::HdlcSnrm,
    DlmsCommand::HdlcFrameReject,
    DlmsCommand::GetRequest,
    DlmsCommand::SetRequest,
    DlmsCommand::EventNotification,
    DlmsCommand::MethodRequest,
    DlmsCommand::GetResponse,
    DlmsCommand::SetResponse,
    DlmsCommand::MethodResponse,
    DlmsCommand::GloGetRequest,
    DlmsCommand::GloSetRequest,
    DlmsCommand::GloEventNotification,
    DlmsCommand::GloMethodRequest,
    DlmsCommand::GloGetResponse,
    DlmsCommand::GloSetResponse,
    DlmsCommand::GloMethodResponse,
    DlmsCommand::DedGetRequest,
    DlmsCommand::DedSetRequest,
    DlmsCommand::DedEventNotification,
    DlmsCommand::DedMethodRequest,
    DlmsCommand::DedGetResponse,
    DlmsCommand::DedSetResponse,
    DlmsCommand::DedMethodResponse,
    DlmsCommand::ExceptionResponse,
    DlmsCommand::AccessRequest,
    DlmsCommand::AccessResponse,
    DlmsCommand::GeneralGloCiphering,
    DlmsCommand::GeneralDedCiphering,
    DlmsCommand::GeneralCiphering,
    DlmsCommand::GeneralBlockTransfer,
    DlmsCommand::GatewayRequest,
    DlmsCommand::GatewayResponse,
};

constexpr std::array kSingleReadResponses = {
    DlmsSingleReadResponse::Data,
    DlmsSingleReadResponse::DataAccessError,
    DlmsSingleReadResponse::DataBlockResult,
    DlmsSingleReadResponse::BlockNumber,
};

// The member of a decoder enumeration whose code is `code`, if any.
template <class E, std::size_t N>
requires std::is_enum_v<E>
constexpr std::optional<E> find_member(const std::array<E, N>& members,
                                       std::underlying_type_t<E> code) {
  for (const E member : members) {
    if (code_of(member) == code) return member;
  }
  return std::nullopt;
}

// The data type of each byte that may arrive as a type tag, derived from the
// member table. The A-XDR decoder and the JavaScript conversion look up the tag
// of every value, so the lookup is one index instead of a search of the table.
// Unknown (254) is a member but never a received type: only the decoder makes
// Unknown values.
constexpr std::array<std::optional<DlmsDataType>, 256> received_data_types() {
  std::array<std::optional<DlmsDataType>, 256> types{};
  for (const EnumMember<DlmsDataType>& entry : kDataTypes) {
    if (entry.member != DlmsDataType::Unknown) types[code_of(entry.member)] = entry.member;
  }
  return types;
}

constexpr std::array<std::optional<DlmsDataType>, 256> kReceivedDataTypes = received_data_types();

}  // namespace

template <>
std::span<const EnumMember<DlmsDataType>> enum_members<DlmsDataType>() {
  return kDataTypes;
}
template <>
std::span<const EnumMember<DlmsAssociationResult>> enum_members<DlmsAssociationResult>() {
  return kAssociationResults;
}
template <>
std::span<const EnumMember<DlmsSourceDiagnostic>> enum_members<DlmsSourceDiagnostic>() {
  return kSourceDiagnostics;
}
template <>
std::span<const EnumMember<DlmsDataAccessResult>> enum_members<DlmsDataAccessResult>() {
  return kDataAccessResults;
}
template <>
std::span<const EnumMember<DlmsAuthenticationMechanism>>
enum_members<DlmsAuthenticationMechanism>() {
  return kAuthenticationMechanisms;
}
template <>
std::span<const EnumMember<DlmsInterfaceType>> enum_members<DlmsInterfaceType>() {
  return kInterfaceTypes;
}
template <>
std::span<const EnumMember<DlmsObjectType>> enum_members<DlmsObjectType>() {
  return kObjectTypes;
}
template <>
std::span<const EnumMember<VariableAccessSpecification>>
enum_members<VariableAccessSpecification>() {
  return kVariableAccessSpecifications;
}

platform::Result<DlmsDataType> data_type_from_code(std::uint8_t code) {
  const std::optional<DlmsDataType> member = kReceivedDataTypes[code];
  if (!member) return errors::unknown_data_type_code(code);
  return *member;
}

platform::Result<DlmsAssociationResult> association_result_from_code(std::uint8_t code) {
  const std::optional<DlmsAssociationResult> member = find_member(kAssociationResults, code);
  if (!member) return errors::unknown_association_result_code(code);
  return *member;
}

platform::Result<DlmsSourceDiagnostic> source_diagnostic_from_code(std::uint8_t code) {
  const std::optional<DlmsSourceDiagnostic> member = find_member(kSourceDiagnostics, code);
  if (!member) return errors::unknown_diagnostic_code(code);
  return *member;
}

platform::Result<DlmsDataAccessResult> data_access_result_from_code(std::uint8_t code) {
  const std::optional<DlmsDataAccessResult> member = find_member(kDataAccessResults, code);
  if (!member) return errors::invalid_data_access_result();
  return *member;
}

platform::Result<DlmsCommand> command_from_code(std::uint8_t code) {
  const std::optional<DlmsCommand> member = find_member(kCommands, code);
  if (!member) return errors::unsupported_dlms_command(code);
  return *member;
}

platform::Result<GetResponseType> get_response_type_from_code(std::uint8_t code) {
  switch (code) {
    case code_of(GetResponseType::Normal):
    case code_of(GetResponseType::WithDataBlock):
    case code_of(GetResponseType::WithList): return static_cast<GetResponseType>(code);
    default: return errors::invalid_get_response();
  }
}

platform::Result<GetDataResult> get_data_result_from_code(std::uint8_t code) {
  switch (code) {
    case code_of(GetDataResult::Data):
    case code_of(GetDataResult::DataAccessResult): return static_cast<GetDataResult>(code);
    default: return errors::invalid_get_data_result();
  }
}

platform::Result<DlmsSingleReadResponse> single_read_response_from_code(std::uint8_t code) {
  const std::optional<DlmsSingleReadResponse> member = find_member(kSingleReadResponses, code);
  if (!member) return errors::invalid_single_read_response();
  return *member;
}

platform::Result<AareContextType> aare_context_type_from_code(std::uint8_t code) {
  const bool known = code <= code_of(AareContextType::RespondingAuthenticationValue) ||
                     code == code_of(AareContextType::ImplementationInformation) ||
                     code == code_of(AareContextType::UserInformation);
  if (!known) return errors::unexpected_aare_context_type();
  return static_cast<AareContextType>(code);
}

std::string_view data_access_result_text(DlmsDataAccessResult result) {
  switch (result) {
    case DlmsDataAccessResult::Success: return "Success";
    case DlmsDataAccessResult::HardwareFault: return "Hardware fault";
    case DlmsDataAccessResult::TemporaryFailure: return "Temporary failure";
    case DlmsDataAccessResult::ReadWriteDenied: return "Read/Write denied";
    case DlmsDataAccessResult::ObjectUndefined: return "Undefined object";
    case DlmsDataAccessResult::ObjectClassInconsistent: return "Inconsistent object class";
    case DlmsDataAccessResult::ObjectUnavailable: return "Unavailable object";
    case DlmsDataAccessResult::TypeUnmatched: return "Unmatched type";
    case DlmsDataAccessResult::ScopeOfAccessViolated: return "Access scope violated";
    case DlmsDataAccessResult::DataBlocUnavailable: return "Data block unavailable";
    case DlmsDataAccessResult::LongGetAborted: return "Aborted (Long GET)";
    case DlmsDataAccessResult::NoLongGetInProgress: return "No long GET in progress";
    case DlmsDataAccessResult::LongSetAborted: return "Aborted (Long SET)";
    case DlmsDataAccessResult::NoLongSetInProgress: return "No long SET in progress";
    case DlmsDataAccessResult::DataBlockNumberInvalid: return "Invalid data block number";
    case DlmsDataAccessResult::OtherReason: return "Other";
  }
  // Only a cast can make a value outside the enumeration.
  return "Other";
}

std::string_view debug_name(DlmsDataType member) {
  return find_name(kDataTypes, member);
}
std::string_view debug_name(DlmsAssociationResult member) {
  return find_name(kAssociationResults, member);
}
std::string_view debug_name(DlmsSourceDiagnostic member) {
  return find_name(kSourceDiagnostics, member);
}
std::string_view debug_name(DlmsDataAccessResult member) {
  return find_name(kDataAccessResults, member);
}
std::string_view debug_name(DlmsAuthenticationMechanism member) {
  return find_name(kAuthenticationMechanisms, member);
}
std::string_view debug_name(DlmsInterfaceType member) {
  return find_name(kInterfaceTypes, member);
}
std::string_view debug_name(DlmsObjectType member) {
  return find_name(kObjectTypes, member);
}
std::string_view debug_name(VariableAccessSpecification member) {
  return find_name(kVariableAccessSpecifications, member);
}

std::string debug_text(const DlmsAuthentication& authentication) {
  return std::string(debug_name(authentication.mechanism));
}

}  // namespace dlms
