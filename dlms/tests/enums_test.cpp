// The DLMS enumerations: member tables, the code-to-member conversions with
// their messages, data-access result texts and debugging names.
#include "dlms/src/enums.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dlms {
namespace {

// "=<code>" for a conversion that succeeds, otherwise the failure's text.
template <class E>
std::string outcome(const platform::Result<E>& result) {
  if (!result) return result.error().text();
  return "=" + std::to_string(code_of(*result));
}

// --- member tables ---

// The names and codes of a member table, in table order.
template <class E>
std::vector<std::pair<std::string, unsigned>> listed() {
  std::vector<std::pair<std::string, unsigned>> out;
  for (const EnumMember<E>& entry : enum_members<E>()) {
    out.emplace_back(std::string(entry.name), unsigned{code_of(entry.member)});
  }
  return out;
}

using Listing = std::vector<std::pair<std::string, unsigned>>;

TEST(EnumMembers, DataTypesInTableOrderNotCodeOrder) {
  const Listing expected = {
      {"None", 0},        {"Boolean", 3},     {"BitString", 4}, {"Int32", 5},
      {"UInt32", 6},      {"OctetString", 9}, {"String", 10},   {"BinaryCodedDesimal", 13},
      {"StringUTF8", 12}, {"Int8", 15},       {"Int16", 16},    {"UInt8", 17},
      {"UInt16", 18},     {"Int64", 20},      {"UInt64", 21},   {"Enum", 22},
      {"Float32", 23},    {"Float64", 24},    {"DateTime", 25}, {"Date", 26},
      {"Time", 27},       {"Array", 1},       {"Structure", 2}, {"CompactArray", 19},
      {"ByRef", 128},     {"RawData", 129},   {"Unknown", 254},
  };
  EXPECT_EQ(listed<DlmsDataType>(), expected);
}

TEST(EnumMembers, SmallPublicEnumerations) {
  EXPECT_EQ(listed<DlmsAssociationResult>(),
            (Listing{{"Accepted", 0}, {"PermanentRejected", 1}, {"TransientRejected", 2}}));
  EXPECT_EQ(listed<DlmsSourceDiagnostic>(),
            (Listing{{"None", 0},
                     {"NoReasonGiven", 1},
                     {"ApplicationContextNameNotSupported", 2},
                     {"CallingApTitleNotRecognized", 3},
                     {"CallingApInvocationIdentifierNotRecognized", 4},
                     {"CallingAeQualifierNotRecognized", 5},
                     {"CallingAeInvocationIdentifierNotRecognized", 6},
                     {"CalledApTitleNotRecognized", 7},
                     {"CalledApInvocationIdentifierNotRecognized", 8},
                     {"CalledAeQualifierNotRecognized", 9},
                     {"CalledAeInvocationIdentifierNotRecognized", 10},
                     {"AuthenticationMechanismNameNotRecognised", 11},
                     {"AuthenticationMechanismNameRequired", 12},
                     {"AuthenticationFailure", 13},
                     {"AuthenticationRequired", 14}}));
  EXPECT_EQ(listed<DlmsDataAccessResult>(), (Listing{{"Success", 0},
                                                     {"HardwareFault", 1},
                                                     {"TemporaryFailure", 2},
                                                     {"ReadWriteDenied", 3},
                                                     {"ObjectUndefined", 4},
                                                     {"ObjectClassInconsistent", 9},
                                                     {"ObjectUnavailable", 11},
                                                     {"TypeUnmatched", 12},
                                                     {"ScopeOfAccessViolated", 13},
                                                     {"DataBlocUnavailable", 14},
                                                     {"LongGetAborted", 15},
                                                     {"NoLongGetInProgress", 16},
                                                     {"LongSetAborted", 17},
                                                     {"NoLongSetInProgress", 18},
                                                     {"DataBlockNumberInvalid", 19},
                                                     {"OtherReason", 250}}));
  EXPECT_EQ(listed<DlmsAuthenticationMechanism>(), (Listing{{"None", 0},
                                                            {"Low", 1},
                                                            {"High", 2},
                                                            {"HighMd5", 3},
                                                            {"HighSha1", 4},
                                                            {"HighGmac", 5},
                                                            {"HighSha256", 6},
                                                            {"HighEcdsa", 7}}));
  EXPECT_EQ(listed<DlmsInterfaceType>(), (Listing{{"Hdlc", 0},
                                                  {"Wrapper", 1},
                                                  {"Pdu", 2},
                                                  {"WirelessMbus", 3},
                                                  {"HdlcWithModeE", 4},
                                                  {"Plc", 5},
                                                  {"PlcHdlc", 6},
                                                  {"Lpwan", 7},
                                                  {"WiSun", 8},
                                                  {"PlcPrime", 9}}));
  EXPECT_EQ(listed<VariableAccessSpecification>(), (Listing{{"VariableName", 2},
                                                            {"ParameterizedAccess", 4},
                                                            {"BlockNumberAccess", 5},
                                                            {"ReadDataBlockAccess", 6},
                                                            {"WriteDataBlockAccess", 7}}));
}

TEST(EnumMembers, ObjectTypesInTableOrder) {
  const Listing expected = {
      {"None", 0},
      {"Data", 1},
      {"Register", 3},
      {"ExtendedRegister", 4},
      {"DemandRegister", 5},
      {"RegisterActivation", 6},
      {"ProfileGeneric", 7},
      {"Clock", 8},
      {"ScriptTable", 9},
      {"Schedule", 10},
      {"SpecialDaysTable", 11},
      {"AssociationShortName", 12},
      {"AssociationLogicalName", 15},
      {"SapAssignment", 17},
      {"ImageTransfer", 18},
      {"IecLocalPortSetup", 19},
      {"ActivityCalendar", 20},
      {"RegisterMonitor", 21},
      {"ActionSchedule", 22},
      {"IecHdlcSetup", 23},
      {"IecTwistedPairSetup", 24},
      {"MbusSlavePortSetup", 25},
      {"UtilityTables", 26},
      {"ModemConfiguration", 27},
      {"AutoAnswer", 28},
      {"AutoConnect", 29},
      {"TcpUdpSetup", 41},
      {"Ip4Setup", 42},
      {"MacAddressSetup", 43},
      {"PppSetup", 44},
      {"GprsSetup", 45},
      {"SmtpSetup", 46},
      {"GsmDiagnostic", 47},
      {"Ip6Setup", 48},
      {"RegisterTable", 61},
      {"CompactData", 62},
      {"StatusMapping", 63},
      {"SecuritySetup", 64},
      {"DisconnectControl", 70},
      {"Limiter", 71},
      {"MbusClient", 72},
      {"PushSetup", 40},
      {"SfskPhyMacSetup", 50},
      {"SfskActiveInitiator", 51},
      {"SfskMacSynchronizationTimeouts", 52},
      {"SfskMacCounters", 53},
      {"Iec61334_4_32LlcSetup", 55},
      {"SfskReportingSystemList", 56},
      {"Iec8802LlcType1Setup", 57},
      {"Iec8802LlcType2Setup", 58},
      {"Iec8802LlcType3Setup", 59},
      {"WirelessModeQChannel", 73},
      {"MbusMasterPortSetup", 74},
      {"ParameterMonitor", 65},
      {"Arbitrator", 68},
      {"LlcSscsSetup", 80},
      {"PrimeNbOfdmPlcPhysicalLayerCounters", 81},
      {"PrimeNbOfdmPlcMacSetup", 82},
      {"PrimeNbOfdmPlcMacFunctionalParameters", 83},
      {"PrimeNbOfdmPlcMacCounters", 84},
      {"PrimeNbOfdmPlcMacNetworkAdministrationData", 85},
      {"PrimeNbOfdmPlcApplicationsIdentification", 86},
      {"G3PlcMacLayerCounters", 90},
      {"G3PlcMacSetup", 91},
      {"G3Plc6LoWpan", 92},
      {"ZigBeeSasStartup", 101},
      {"ZigBeeSasJoin", 102},
      {"ZigBeeSasApsFragmentation", 103},
      {"ZigBeeNetworkControl", 104},
      {"DataProtection", 30},
      {"Account", 111},
      {"Credit", 112},
      {"Charge", 113},
      {"TokenGateway", 115},
      {"TariffPlan", 8192},
  };
  EXPECT_EQ(listed<DlmsObjectType>(), expected);
}

// Every table member prints its own name; a value outside the enumeration
// prints "Unknown".
template <class E>
void expect_debug_names_match_table() {
  for (const EnumMember<E>& entry : enum_members<E>()) {
    EXPECT_EQ(debug_name(entry.member), entry.name);
  }
}

TEST(EnumMembers, DebugNamesAreTheTableNames) {
  expect_debug_names_match_table<DlmsDataType>();
  expect_debug_names_match_table<DlmsAssociationResult>();
  expect_debug_names_match_table<DlmsSourceDiagnostic>();
  expect_debug_names_match_table<DlmsDataAccessResult>();
  expect_debug_names_match_table<DlmsAuthenticationMechanism>();
  expect_debug_names_match_table<DlmsInterfaceType>();
  expect_debug_names_match_table<DlmsObjectType>();
  expect_debug_names_match_table<VariableAccessSpecification>();
  EXPECT_EQ(debug_name(DlmsSourceDiagnostic::AuthenticationMechanismNameNotRecognised),
            "AuthenticationMechanismNameNotRecognised");
  EXPECT_EQ(debug_name(static_cast<DlmsSourceDiagnostic>(3)), "CallingApTitleNotRecognized");
  EXPECT_EQ(debug_name(DlmsAssociationResult::PermanentRejected), "PermanentRejected");
  EXPECT_EQ(debug_name(static_cast<DlmsAssociationResult>(9)), "Unknown");
}

// --- authentication ---

TEST(DlmsAuthenticationValue, CodeIgnoresThePasswordAndTextNeverShowsIt) {
  const DlmsAuthentication low{DlmsAuthenticationMechanism::Low, "s3cr3t-pa55"};
  EXPECT_EQ(code_of(low), 1);
  EXPECT_EQ(code_of(DlmsAuthentication{DlmsAuthenticationMechanism::HighEcdsa, ""}), 7);
  const std::string text = debug_text(low);
  EXPECT_EQ(text, "Low");
  EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
}

// --- code to member ---

struct ConversionCase {
  const char* name;
  std::string (*convert)(std::uint8_t);
  std::uint8_t code;
  const char* expected;  // "=<code>" or the exact error text
};

std::string data_type(std::uint8_t code) {
  return outcome(data_type_from_code(code));
}
std::string association_result(std::uint8_t code) {
  return outcome(association_result_from_code(code));
}
std::string source_diagnostic(std::uint8_t code) {
  return outcome(source_diagnostic_from_code(code));
}
std::string data_access_result(std::uint8_t code) {
  return outcome(data_access_result_from_code(code));
}
std::string command(std::uint8_t code) {
  return outcome(command_from_code(code));
}
std::string get_response_type(std::uint8_t code) {
  return outcome(get_response_type_from_code(code));
}
std::string get_data_result(std::uint8_t code) {
  return outcome(get_data_result_from_code(code));
}
std::string single_read_response(std::uint8_t code) {
  return outcome(single_read_response_from_code(code));
}
std::string aare_context_type(std::uint8_t code) {
  return outcome(aare_context_type_from_code(code));
}

TEST(CodeConversion, MembersAndMessages) {
  static constexpr ConversionCase kCases[] = {
      {"data type 254 is a member but never received", data_type, 254,
       "Unknown Data Type code : 254"},
      {"data type 7", data_type, 7, "Unknown Data Type code : 7"},
      {"data type 8", data_type, 8, "Unknown Data Type code : 8"},
      {"data type 11", data_type, 11, "Unknown Data Type code : 11"},
      {"data type 14", data_type, 14, "Unknown Data Type code : 14"},
      {"data type 255", data_type, 255, "Unknown Data Type code : 255"},
      {"data type ByRef", data_type, 128, "=128"},
      {"data type RawData", data_type, 129, "=129"},
      {"data type BinaryCodedDesimal", data_type, 13, "=13"},
      {"data type StringUTF8", data_type, 12, "=12"},
      {"association result 2", association_result, 2, "=2"},
      {"association result 3", association_result, 3, "Unknown Association Result code: 3"},
      {"source diagnostic 14", source_diagnostic, 14, "=14"},
      {"source diagnostic 15", source_diagnostic, 15, "Unknown diagnostic code: 15"},
      {"data access result 250", data_access_result, 250, "=250"},
      {"data access result 5", data_access_result, 5, "Invalid value for Data Access Result"},
      {"data access result 251", data_access_result, 251, "Invalid value for Data Access Result"},
      {"command 0x02", command, 0x02, "Unsupported Dlms Command: 2"},
      {"command 0xE8", command, 0xE8, "Unsupported Dlms Command: 232"},
      {"command AARQ tag", command, 0x60, "=96"},
      {"command 0xE7", command, 0xE7, "=231"},
      {"get response type 0", get_response_type, 0, "Invalid get response received"},
      {"get response type 4", get_response_type, 4, "Invalid get response received"},
      {"get response type 3", get_response_type, 3, "=3"},
      {"get data result 2", get_data_result, 2, "Invalid get data result received"},
      {"single read response 3", single_read_response, 3, "=3"},
      {"single read response 4", single_read_response, 4,
       "Invalid value for DlmsSingleReadResponse"},
      {"aare context type 30", aare_context_type, 30, "=30"},
      {"aare context type 11", aare_context_type, 11, "Unexpected Aare context type"},
      {"aare context type 31", aare_context_type, 31, "Unexpected Aare context type"},
  };
  for (const ConversionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.convert(c.code), c.expected);
  }
}

// Every byte: accepted exactly when it is in the set, and then as itself.
struct AcceptedSet {
  const char* name;
  std::string (*convert)(std::uint8_t);
  std::set<unsigned> codes;
};

TEST(CodeConversion, AcceptsExactlyItsCodes) {
  std::set<unsigned> data_types = {0,  1,  2,  3,  4,  5,  6,  9,  10, 12, 13, 15,  16,
                                   17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 128, 129};
  std::set<unsigned> commands = {
      0x00, 0x01, 0x03, 0x05, 0x06, 0x08, 0x0C, 0x0D, 0x0E, 0x0F, 0x13, 0x18, 0x19, 0x1A,
      0x1C, 0x1D, 0x1E, 0x1F, 0x21, 0x25, 0x26, 0x28, 0x2C, 0x2D, 0x2E, 0x41, 0x45, 0x46,
      0x48, 0x4C, 0x4D, 0x4E, 0x53, 0x60, 0x61, 0x62, 0x63, 0x73, 0x93, 0x97, 0xC0, 0xC1,
      0xC2, 0xC3, 0xC4, 0xC5, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCF, 0xD0, 0xD1,
      0xD2, 0xD3, 0xD4, 0xD5, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xE0, 0xE6, 0xE7};
  ASSERT_EQ(commands.size(), 70U);
  const AcceptedSet sets[] = {
      {"data types", data_type, data_types},
      {"association results", association_result, {0, 1, 2}},
      {"source diagnostics", source_diagnostic, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"data access results",
       data_access_result,
       {0, 1, 2, 3, 4, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 250}},
      {"commands", command, commands},
      {"get response types", get_response_type, {1, 2, 3}},
      {"get data results", get_data_result, {0, 1}},
      {"single read responses", single_read_response, {0, 1, 2, 3}},
      {"aare context types", aare_context_type, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 29, 30}},
  };
  for (const AcceptedSet& set : sets) {
    SCOPED_TRACE(set.name);
    for (unsigned code = 0; code <= 0xFF; ++code) {
      const std::string result = set.convert(static_cast<std::uint8_t>(code));
      if (set.codes.contains(code)) {
        EXPECT_EQ(result, "=" + std::to_string(code)) << "code " << code;
      } else {
        EXPECT_NE(result.front(), '=') << "code " << code;
      }
    }
  }
}

// --- data-access result texts ---

TEST(DataAccessResultText, EveryMember) {
  struct Row {
    DlmsDataAccessResult result;
    const char* text;
  };
  static constexpr Row kRows[] = {
      {DlmsDataAccessResult::Success, "Success"},
      {DlmsDataAccessResult::HardwareFault, "Hardware fault"},
      {DlmsDataAccessResult::TemporaryFailure, "Temporary failure"},
      {DlmsDataAccessResult::ReadWriteDenied, "Read/Write denied"},
      {DlmsDataAccessResult::ObjectUndefined, "Undefined object"},
      {DlmsDataAccessResult::ObjectClassInconsistent, "Inconsistent object class"},
      {DlmsDataAccessResult::ObjectUnavailable, "Unavailable object"},
      {DlmsDataAccessResult::TypeUnmatched, "Unmatched type"},
      {DlmsDataAccessResult::ScopeOfAccessViolated, "Access scope violated"},
      {DlmsDataAccessResult::DataBlocUnavailable, "Data block unavailable"},
      {DlmsDataAccessResult::LongGetAborted, "Aborted (Long GET)"},
      {DlmsDataAccessResult::NoLongGetInProgress, "No long GET in progress"},
      {DlmsDataAccessResult::LongSetAborted, "Aborted (Long SET)"},
      {DlmsDataAccessResult::NoLongSetInProgress, "No long SET in progress"},
      {DlmsDataAccessResult::DataBlockNumberInvalid, "Invalid data block number"},
      {DlmsDataAccessResult::OtherReason, "Other"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(data_access_result_text(row.result), row.text);
  }
}

}  // namespace
}  // namespace dlms
