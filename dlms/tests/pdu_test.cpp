#include "dlms/src/pdu.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dlms/src/debug_text.hpp"
#include "test_hex.hpp"

namespace dlms {
namespace {

using test_support::from_hex;

ObjectIdentifier oid(std::string_view hex) {
  return ObjectIdentifier{from_hex(hex), false};
}

CosemAttributeDescriptor clock_time() {
  return CosemAttributeDescriptor{8, from_hex("00 00 01 00 00 FF"), 2};
}

TEST(InvokeIdAndPriority, CombinesFlagsAndInvokeIdWithOr) {
  struct Case {
    bool high_priority = false;
    bool confirmed = false;
    std::uint8_t invoke_id = 0;
    std::uint8_t expected = 0;
  };
  // An invoke id that overlaps a flag bit never clears the flag.
  const Case cases[] = {
      {true, true, 1, 0xC1},     {false, true, 0x41, 0x41}, {true, true, 0x40, 0xC0},
      {false, false, 255, 255},  {true, true, 255, 0xFF},   {false, true, 64, 0x40},
      {true, true, 0, 0xC0},     {true, false, 5, 0x85},    {false, false, 0, 0x00},
      {false, true, 0x3F, 0x7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.high_priority << c.confirmed << int{c.invoke_id});
    EXPECT_EQ(make_invoke_id_and_priority(c.high_priority, c.confirmed, c.invoke_id), c.expected);
  }
}

TEST(BuildGetRequestWithSelection, AlwaysSelectorOneAndOwnCopies) {
  CosemAttributeDescriptor descriptor = clock_time();
  DlmsValue parameters = data::Structure{{data::U8{5}, data::OctetString{{1, 2}}}};
  const DlmsValue parameters_before = parameters;

  const GetRequest request =
      build_get_request_with_selection(true, true, 1, descriptor, parameters);

  const auto* normal = std::get_if<GetRequestNormal>(&request);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->invoke_id_and_priority, 0xC1);
  EXPECT_EQ(normal->attribute_descriptor, clock_time());
  ASSERT_TRUE(normal->access_selection.has_value());
  EXPECT_EQ(normal->access_selection->access_selector, 1);
  EXPECT_EQ(normal->access_selection->access_parameters, parameters_before);

  // The request keeps nothing of the caller's values.
  descriptor.instance_id.clear();
  parameters = data::None{};
  EXPECT_EQ(normal->attribute_descriptor, clock_time());
  EXPECT_EQ(normal->access_selection->access_parameters, parameters_before);

  // The selector is 1 whatever the value holds.
  const GetRequest other =
      build_get_request_with_selection(false, false, 0, clock_time(), data::U32{7});
  const auto* other_normal = std::get_if<GetRequestNormal>(&other);
  ASSERT_NE(other_normal, nullptr);
  ASSERT_TRUE(other_normal->access_selection.has_value());
  EXPECT_EQ(other_normal->access_selection->access_selector, 1);
  EXPECT_EQ(other_normal->invoke_id_and_priority, 0x00);
}

TEST(CloneGetRequest, CopiesEveryKindDeeply) {
  const std::vector<GetRequest> requests = {
      GetRequestNormal{0xC1, clock_time(), std::nullopt},
      GetRequestNormal{0x81, clock_time(),
                       SelectiveAccessDescriptor{2, data::Array{{data::String{"x"}}}}},
      GetRequestNext{0xC2, 0xFFFFFFFF},
      GetRequestWithList{0x41, {}},
      GetRequestWithList{0xC3,
                         {CosemAttributeDescriptorWithSelection{clock_time(), std::nullopt},
                          CosemAttributeDescriptorWithSelection{
                              CosemAttributeDescriptor{3, from_hex("01 00 01 08 00 FF"), -1},
                              SelectiveAccessDescriptor{1, data::OctetString{{9, 9}}}}}},
  };
  for (const GetRequest& request : requests) {
    SCOPED_TRACE(debug_text(request));
    GetRequest source = request;
    const GetRequest copy = clone_get_request(source);
    EXPECT_EQ(copy, request);
    EXPECT_EQ(copy.index(), request.index());
    // Releasing the source leaves the copy whole.
    source = GetRequestNext{};
    EXPECT_EQ(copy, request);
  }
}

struct TextCase {
  const char* name = nullptr;
  CosemPdu pdu;
  std::string expected;
};

// A decoded AARE of the usual DLMS form (accepted, LN referencing, no ciphering,
// user information holding the InitiateResponse).
AareParameters accepted_aare() {
  AareParameters aare;
  aare.application_context_name = oid("60 85 74 05 08 01 01");
  aare.result = DlmsAssociationResult::Accepted;
  aare.result_src_diagnostic = DlmsSourceDiagnostic::None;
  aare.responder_acse_requirements = BitString{1, {0x80}};
  aare.user_information = from_hex("08 00 06 5F 1F 04 00 00 10 1D 00 80 00 07");
  return aare;
}

AareParameters full_aare() {
  AareParameters aare;
  aare.protocol_version = 1;
  aare.application_context_name = oid("60 85 74 05 08 01 03");
  aare.result = DlmsAssociationResult::PermanentRejected;
  aare.result_src_diagnostic = DlmsSourceDiagnostic::AuthenticationFailure;
  aare.responding_ap_title = 7;
  aare.responding_ae_qualifier = from_hex("01 02");
  aare.responding_ap_invocation_id = 0;
  aare.responding_ae_invocation_id = 255;
  aare.responder_acse_requirements = BitString{0, {}};
  aare.mechanism_name = oid("60 85 74 05 08 02 05");
  aare.responding_authentication_value = BitString{8, {0xA5}};
  aare.implementation_information = from_hex("41 42");
  aare.user_information = platform::Bytes{};
  return aare;
}

TEST(DebugText, PrintsEveryPduKindOnOneLine) {
  AarqParameters aarq;
  aarq.application_context_name = oid("60 85 74 05 08 01 01");
  aarq.user_information = from_hex("BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 7E 1F FF FF");

  AarqParameters full_aarq;
  full_aarq.protocol_version = 1;
  full_aarq.application_context_name = oid("60 85 74 05 08 01 02");
  full_aarq.called_ap_title = from_hex("A2 03 01");
  full_aarq.called_ae_qualifier = platform::Bytes{};
  full_aarq.called_ap_invocation_id = -1;
  full_aarq.called_ae_invocation_id = INT64_MIN;
  full_aarq.calling_ap_title = from_hex("FF");
  full_aarq.calling_ae_qualifier = from_hex("00");
  full_aarq.calling_ap_invocation_id = INT64_MAX;
  full_aarq.calling_ae_invocation_id = 0;
  full_aarq.sender_acse_requirements = BitString{1, {0x80}};
  full_aarq.mechanism_name = oid("60 85 74 05 08 02 01");
  full_aarq.calling_auth_value = from_hex("AC 0A 80 08 31 32 33 34 35 36 37 38");
  full_aarq.implementation_information = "a\"b\\c\n\r\t" + std::string(1, '\0') + "\x01\x7f";
  full_aarq.user_information = from_hex("22 5C 7E 20 7F");

  const TextCase cases[] = {
      {"get next, as documented", GetRequestPdu{GetRequestNext{193, 2}},
       "GetRequest(Next(GetRequestNext { invoke_id_and_priority: 193, block_number: 2 }))"},
      {"get normal without selection",
       GetRequestPdu{GetRequestNormal{0xC1, CosemAttributeDescriptor{3, {1, 0}, -1}, {}}},
       "GetRequest(Normal(GetRequestNormal { invoke_id_and_priority: 193, attribute_descriptor: "
       "CosemAttributeDescriptor { class_id: 3, instance_id: [1, 0], attribute_id: -1 }, "
       "access_selection: None }))"},
      {"get normal with selection",
       GetRequestPdu{GetRequestNormal{
           0x41, CosemAttributeDescriptor{65535, {}, 127},
           SelectiveAccessDescriptor{1, data::Structure{{data::U8{5}, data::OctetString{{1, 2}}}}}}},
       "GetRequest(Normal(GetRequestNormal { invoke_id_and_priority: 65, attribute_descriptor: "
       "CosemAttributeDescriptor { class_id: 65535, instance_id: [], attribute_id: 127 }, "
       "access_selection: Some(SelectiveAccessDescriptor { access_selector: 1, access_parameters: "
       "Structure([U8(5), OctetString([1, 2])]) }) }))"},
      {"get with list",
       GetRequestPdu{GetRequestWithList{
           0xC1,
           {CosemAttributeDescriptorWithSelection{CosemAttributeDescriptor{1, {0}, 2}, {}},
            CosemAttributeDescriptorWithSelection{CosemAttributeDescriptor{7, {}, -128},
                                                  SelectiveAccessDescriptor{2, data::None{}}}}}},
       "GetRequest(WithList(GetRequestWithList { invoke_id_and_priority: 193, "
       "attribute_descriptor_list: [CosemAttributeDescriptorWithSelection { attribute_descriptor: "
       "CosemAttributeDescriptor { class_id: 1, instance_id: [0], attribute_id: 2 }, "
       "access_selection: None }, CosemAttributeDescriptorWithSelection { attribute_descriptor: "
       "CosemAttributeDescriptor { class_id: 7, instance_id: [], attribute_id: -128 }, "
       "access_selection: Some(SelectiveAccessDescriptor { access_selector: 2, "
       "access_parameters: None }) }] }))"},
      {"get with empty list", GetRequestPdu{GetRequestWithList{0, {}}},
       "GetRequest(WithList(GetRequestWithList { invoke_id_and_priority: 0, "
       "attribute_descriptor_list: [] }))"},
      {"read of variables",
       ReadRequestPdu{std::vector<VariableAccess>{{-2, 0}, {0x0100, 65535}}},
       "ReadRequest(VariableName([VariableAccess { short_name: -2, index: 0 }, "
       "VariableAccess { short_name: 256, index: 65535 }]))"},
      {"read of no variables", ReadRequestPdu{std::vector<VariableAccess>{}},
       "ReadRequest(VariableName([]))"},
      {"parameterized read", ReadRequestPdu{ParameterizedAccess{{-32768, 1}, 3, data::I8{-1}}},
       "ReadRequest(Parameterized(ParameterizedAccess { variable_name: VariableAccess { "
       "short_name: -32768, index: 1 }, selector: 3, parameter: I8(-1) }))"},
      {"read response, as documented", ReadResponsePdu{ResponseData{from_hex("41 42 0A 00")}},
       R"x(ReadResponse(ResponseData { data: b"AB\n\0" }))x"},
      {"get response, every escape",
       GetResponsePdu{ResponseData{from_hex("00 09 0A 0D 22 5C 20 7E 7F C8 1F 80 FF 27")}},
       R"x(GetResponse(ResponseData { data: b"\0\t\n\r\"\\ ~\x7f\xc8\x1f\x80\xff'" }))x"},
      {"data block, as documented", GetResponseWithDataBlockPdu{DataBlock{7, true, {}}},
       "GetResponseWithDataBlock(DataBlock { block_number: 7, last_block: true, raw_data: b\"\" "
       "})"},
      {"data block, not last", GetResponseWithDataBlockPdu{DataBlock{4294967295, false, {0x31}}},
       "GetResponseWithDataBlock(DataBlock { block_number: 4294967295, last_block: false, "
       "raw_data: b\"1\" })"},
      {"accepted aare", AarePdu{accepted_aare()},
       "Aare(AareParameters { protocol_version: 0, application_context_name: "
       "OID(2.16.756.5.8.1.1), result: Accepted, result_src_diagnostic: None, "
       "responding_ap_title: None, responding_ae_qualifier: None, responding_ap_invocation_id: "
       "None, responding_ae_invocation_id: None, responder_acse_requirements: Some(BitString { "
       "num_bits: 1, data: [128] }), mechanism_name: None, responding_authentication_value: None, "
       "implementation_information: None, user_information: "
       "Some(b\"\\x08\\0\\x06_\\x1f\\x04\\0\\0\\x10\\x1d\\0\\x80\\0\\x07\") })"},
      {"aare with every field", AarePdu{full_aare()},
       "Aare(AareParameters { protocol_version: 1, application_context_name: "
       "OID(2.16.756.5.8.1.3), result: PermanentRejected, result_src_diagnostic: "
       "AuthenticationFailure, responding_ap_title: Some(7), responding_ae_qualifier: Some([1, "
       "2]), responding_ap_invocation_id: Some(0), responding_ae_invocation_id: Some(255), "
       "responder_acse_requirements: Some(BitString { num_bits: 0, data: [] }), mechanism_name: "
       "Some(OID(2.16.756.5.8.2.5)), responding_authentication_value: Some(BitString { num_bits: "
       "8, data: [165] }), implementation_information: Some([65, 66]), user_information: "
       "Some(b\"\") })"},
      {"aare with an empty and an oversized object identifier",
       [] {
         AareParameters aare;
         aare.mechanism_name = oid("81 80 80 80 80 80 80 80 80 80 01");
         return AarePdu{aare};
       }(),
       "Aare(AareParameters { protocol_version: 0, application_context_name: OID(), result: "
       "Accepted, result_src_diagnostic: None, responding_ap_title: None, "
       "responding_ae_qualifier: None, responding_ap_invocation_id: None, "
       "responding_ae_invocation_id: None, responder_acse_requirements: None, mechanism_name: "
       "Some(OID(81 80 80 80 80 80 80 80 80 80 01)), responding_authentication_value: None, "
       "implementation_information: None, user_information: None })"},
      {"aarq as built", AarqPdu{aarq},
       "Aarq(AarqParameters { protocol_version: 0, application_context_name: "
       "OID(2.16.756.5.8.1.1), called_ap_title: None, called_ae_qualifier: None, "
       "called_ap_invocation_id: None, called_ae_invocation_id: None, calling_ap_title: None, "
       "calling_ae_qualifier: None, calling_ap_invocation_id: None, calling_ae_invocation_id: "
       "None, sender_acse_requirements: None, mechanism_name: None, calling_auth_value: None, "
       "implementation_information: None, user_information: "
       "Some(b\"\\xbe\\x10\\x04\\x0e\\x01\\0\\0\\0\\x06_\\x1f\\x04\\0\\0~\\x1f\\xff\\xff\") })"},
      {"aarq with every field, password redacted", AarqPdu{full_aarq},
       "Aarq(AarqParameters { protocol_version: 1, application_context_name: "
       "OID(2.16.756.5.8.1.2), called_ap_title: Some([162, 3, 1]), called_ae_qualifier: "
       "Some([]), called_ap_invocation_id: Some(-1), called_ae_invocation_id: "
       "Some(-9223372036854775808), calling_ap_title: Some([255]), calling_ae_qualifier: "
       "Some([0]), calling_ap_invocation_id: Some(9223372036854775807), "
       "calling_ae_invocation_id: Some(0), sender_acse_requirements: Some(BitString { num_bits: 1, "
       "data: [128] }), mechanism_name: Some(OID(2.16.756.5.8.2.1)), calling_auth_value: "
       "Some(<redacted>), implementation_information: "
       "Some(\"a\\\"b\\\\c\\n\\r\\t\\0\\u{1}\\u{7f}\"), user_information: "
       "Some(b\"\\\"\\\\~ \\x7f\") })"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(debug_text(c.pdu), c.expected);
  }
}

TEST(DebugText, NeverShowsThePassword) {
  AarqParameters aarq;
  aarq.calling_auth_value = from_hex("AC 0A 80 08");
  const std::string password = "s3cr3t!!";
  aarq.calling_auth_value->insert(aarq.calling_auth_value->end(), password.begin(), password.end());
  const std::string text = debug_text(CosemPdu{AarqPdu{aarq}});
  EXPECT_EQ(text.find(password), std::string::npos);
  EXPECT_EQ(text.find("[172"), std::string::npos);
  EXPECT_NE(text.find("calling_auth_value: Some(<redacted>)"), std::string::npos);
}

TEST(DebugText, QuotedTextEscapesControlAndInvisibleCharacters) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain ASCII", "\"plain ASCII\""},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"\x1b[0m", R"x("\u{1b}[0m")x"},
      {"\xC2\x85", R"x("\u{85}")x"},
      {"a\xE2\x80\x8B"
       "b",
       R"x("a\u{200b}b")x"},
      {"\xEF\xBB\xBF", R"x("\u{feff}")x"},
      {"'", "\"'\""},
      // Bytes that are not UTF-8 show as the replacement character.
      {"\xFF"
       "a\xC3",
       R"x("\u{fffd}a\u{fffd}")x"},
      {"\xED\xA0\x80", R"x("\u{fffd}\u{fffd}\u{fffd}")x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(quoted_unprintables_escaped(c.input), c.expected);
  }
}

}  // namespace
}  // namespace dlms
