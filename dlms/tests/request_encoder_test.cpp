#include "dlms/src/request_encoder.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/src/bytes.hpp"
#include "test_hex.hpp"

namespace dlms {
namespace {

using platform::Bytes;
using test_support::from_hex;

ObjectIdentifier oid(std::string_view hex) {
  return ObjectIdentifier{from_hex(hex), false};
}

// The A-XDR value of a range descriptor: restricting object (clock 0.0.1.0.0.255,
// attribute 2), from and to as date-times, all columns.
DlmsValue range_descriptor() {
  return data::Structure{{
      data::Structure{{data::U16{8}, data::OctetString{from_hex("00 00 01 00 00 FF")}, data::I8{2},
                       data::U16{0}}},
      data::OctetString{from_hex("07 E2 06 01 FF 00 03 00 FF FF 88 80")},
      data::OctetString{from_hex("07 E5 01 06 FF 00 03 00 FF FF C4 00")},
      data::Array{},
  }};
}

// An AARQ whose only fields are the application context name and a user
// information element of `user_information_size` bytes: its content after the
// length is 11 + `user_information_size` bytes.
AarqParameters aarq_with_user_information(std::size_t user_information_size) {
  AarqParameters aarq;
  aarq.application_context_name = oid("60 85 74 05 08 01 01");
  aarq.user_information = Bytes(user_information_size, 0x5A);
  return aarq;
}

struct EncodeCase {
  const char* name = nullptr;
  CosemPdu pdu;
  const char* expected_hex = nullptr;
};

TEST(EncodeCosemPdu, WritesTheLlcHeaderAndTheRequest) {
  const EncodeCase cases[] = {
      // The worked requests of the request encoder's description.
      {"get normal",
       GetRequestPdu{GetRequestNormal{0xC1, {3, from_hex("01 00 01 08 00 FF"), 2}, {}}},
       "E6 E6 00 C0 01 C1 00 03 01 00 01 08 00 FF 02 00"},
      {"get next", GetRequestPdu{GetRequestNext{0xC1, 1}}, "E6 E6 00 C0 02 C1 00 00 00 01"},
      {"read of one variable", ReadRequestPdu{std::vector<VariableAccess>{{0x0100, 1}}},
       "E6 E6 00 05 01 02 01 08"},
      {"read of no variable", ReadRequestPdu{std::vector<VariableAccess>{}}, "E6 E6 00 05 00"},
      {"aarq with 18 bytes of user information", AarqPdu{aarq_with_user_information(18)},
       "E6 E6 00 60 1D A1 09 06 07 60 85 74 05 08 01 01"
       " 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A 5A"},
      // Oracle captures (peer test suite): get-normal-invocation-counter,
      // get-next-block-1, get-next-block-3, get-normal-range-descriptor-real.
      {"oracle: get invocation counter",
       GetRequestPdu{GetRequestNormal{0xC1, {1, from_hex("00 00 2B 01 00 FF"), 2}, {}}},
       "e6e600c001c1000100002b0100ff0200"},
      {"oracle: get next block 1", GetRequestPdu{GetRequestNext{0xC1, 1}}, "e6e600c002c100000001"},
      {"oracle: get next block 3", GetRequestPdu{GetRequestNext{0xC1, 3}}, "e6e600c002c100000003"},
      {"oracle: get with range descriptor",
       GetRequestPdu{build_get_request_with_selection(
           true, true, 1, {7, from_hex("01 00 63 01 00 FF"), 2}, range_descriptor())},
       "e6e600c001c100070100630100ff0201010204020412000809060000010000ff0f02120000090c07e20601ff"
       "000300ffff8880090c07e50106ff000300ffffc4000100"},
      // Descriptor bytes: the instance id as stored, no length; signed attribute id.
      {"get normal, empty instance id, attribute -1",
       GetRequestPdu{GetRequestNormal{0x00, {0xFFFF, {}, -1}, {}}},
       "E6 E6 00 C0 01 00 FF FF FF 00"},
      {"get normal, 3-byte instance id, attribute -128",
       GetRequestPdu{GetRequestNormal{0x81, {8, from_hex("01 02 03"), -128}, {}}},
       "E6 E6 00 C0 01 81 00 08 01 02 03 80 00"},
      {"get normal with selection",
       GetRequestPdu{GetRequestNormal{0xC1,
                                      {7, from_hex("01 00 63 01 00 FF"), 2},
                                      SelectiveAccessDescriptor{2, data::U16{0x1234}}}},
       "E6 E6 00 C0 01 C1 00 07 01 00 63 01 00 FF 02 01 02 12 12 34"},
      {"get next, largest block", GetRequestPdu{GetRequestNext{0x40, 0xFFFFFFFF}},
       "E6 E6 00 C0 02 40 FF FF FF FF"},
      {"get with list",
       GetRequestPdu{GetRequestWithList{
           0xC1,
           {CosemAttributeDescriptorWithSelection{{8, from_hex("00 00 01 00 00 FF"), 2}, {}},
            CosemAttributeDescriptorWithSelection{{3, from_hex("01 00 01 08 00 FF"), 3},
                                                  SelectiveAccessDescriptor{1, data::U8{5}}}}}},
       "E6 E6 00 C0 03 C1 02 00 08 00 00 01 00 00 FF 02 00 00 03 01 00 01 08 00 FF 03 01 01 11 05"},
      {"get with empty list", GetRequestPdu{GetRequestWithList{0xC1, {}}}, "E6 E6 00 C0 03 C1 00"},
      {"read of several variables",
       ReadRequestPdu{std::vector<VariableAccess>{{0x0100, 0}, {0x0100, 0x8000}, {-1, 0}, {-8, 1}}},
       "E6 E6 00 05 04 02 01 00 02 80 F8 02 FF FF 02 00 00"},
      {"parameterized read",
       ReadRequestPdu{ParameterizedAccess{{0x2000, 2}, 1, data::OctetString{{0xAA, 0xBB}}}},
       "E6 E6 00 05 01 04 20 10 01 09 02 AA BB"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ByteBuffer buffer;
    ASSERT_TRUE(encode_cosem_pdu(buffer, c.pdu)) << debug_text(c.pdu);
    EXPECT_EQ(Bytes(buffer.view().begin(), buffer.view().end()), from_hex(c.expected_hex));
  }
}

TEST(ObjectName, AddsEightTimesTheIndexOrAFixedOffset) {
  struct Case {
    VariableAccess access;
    std::uint16_t expected = 0;
  };
  const Case cases[] = {
      {{0x0100, 0}, 0x0100},      {{0x0100, 1}, 0x0108},      {{0x0100, 0x7FFF}, 0x00F8},
      {{0x0100, 0x8000}, 0x80F8}, {{0x0100, 0xFFFF}, 0x80F8}, {{-8, 1}, 0x0000},
      {{-1, 0}, 0xFFFF},          {{-32768, 0}, 0x8000},      {{32767, 1}, 0x8007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(debug_text(c.access));
    EXPECT_EQ(object_name(c.access), c.expected);
  }
}

TEST(EncodeAarq, WritesEveryPresentFieldInOrder) {
  AarqParameters aarq;
  aarq.application_context_name = oid("60 85 74 05 08 01 01");
  aarq.called_ap_title = from_hex("A2 04 04 02 11 22");
  aarq.called_ae_qualifier = from_hex("A3 03 02 01 05");
  aarq.called_ap_invocation_id = 1;
  aarq.called_ae_invocation_id = 2;
  aarq.calling_ap_title = from_hex("A6 04 04 02 33 44");
  aarq.calling_ae_qualifier = from_hex("A7 03 02 01 06");
  aarq.calling_ap_invocation_id = -1;
  aarq.calling_ae_invocation_id = 0x0102030405060708;
  aarq.sender_acse_requirements = BitString{1, {0x80}};
  aarq.mechanism_name = oid("60 85 74 05 08 02 01");
  aarq.calling_auth_value = from_hex("AC 04 80 02 31 32");
  aarq.implementation_information = "AB";
  aarq.user_information = from_hex("BE 00");

  Bytes out;
  ASSERT_TRUE(encode_aarq(out, aarq));
  EXPECT_EQ(out, from_hex("60 58"
                          " A1 09 06 07 60 85 74 05 08 01 01"
                          " A2 04 04 02 11 22 A3 03 02 01 05"
                          " 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"
                          " A6 04 04 02 33 44 A7 03 02 01 06"
                          " FF FF FF FF FF FF FF FF 01 02 03 04 05 06 07 08"
                          " 8A 02 07 80 8B 07 60 85 74 05 08 02 01"
                          " AC 04 80 02 31 32 41 42 BE 00"));
}

TEST(EncodeAarq, WritesTheLengthInBerForm) {
  struct Case {
    std::size_t content = 0;  // bytes after the length
    const char* expected_prefix = nullptr;
  };
  const Case cases[] = {
      {11, "60 0B A1"},     {127, "60 7F A1"},    {128, "60 81 80 A1"},
      {200, "60 81 C8 A1"}, {255, "60 81 FF A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    Bytes out;
    ASSERT_TRUE(encode_aarq(out, aarq_with_user_information(c.content - 11)));
    const Bytes prefix = from_hex(c.expected_prefix);
    ASSERT_EQ(out.size(), prefix.size() - 1 + c.content);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(prefix.size())), prefix);
  }
}

TEST(EncodeAarq, ProtocolVersionOneIsTheStandardElement) {
  AarqParameters aarq = aarq_with_user_information(0);
  aarq.protocol_version = 1;
  Bytes out;
  ASSERT_TRUE(encode_aarq(out, aarq));
  EXPECT_EQ(out, from_hex("60 0F 80 02 07 80 A1 09 06 07 60 85 74 05 08 01 01"));
}

TEST(EncodeAarq, LengthsFollowTheContentOfTheNamesAndRequirements) {
  // The names the builder makes are 7 bytes long; other sizes still give
  // well-formed elements.
  AarqParameters aarq;
  aarq.application_context_name = oid("2A 03");
  aarq.sender_acse_requirements = BitString{10, {0xFF, 0xC0}};
  aarq.mechanism_name = oid("");
  Bytes out;
  ASSERT_TRUE(encode_aarq(out, aarq));
  EXPECT_EQ(out, from_hex("60 0D A1 04 06 02 2A 03 8A 03 06 FF C0 8B 00"));
}

struct FailureCase {
  const char* name = nullptr;
  CosemPdu pdu;
  std::string expected_message;
};

TEST(EncodeCosemPdu, RefusesResponsesAndRequestsItCannotWrite) {
  AareParameters aare;
  aare.application_context_name = oid("60 85 74 05 08 01 01");
  aare.user_information = from_hex("08 00");
  AarqParameters version_two = aarq_with_user_information(0);
  version_two.protocol_version = 2;

  const FailureCase cases[] = {
      {"get response", GetResponsePdu{ResponseData{from_hex("09 01 41")}},
       "Error, invalid pdu request received,[Expected: AARQ, ReadRequest; Received: "
       "GetResponse(ResponseData { data: b\"\\t\\x01A\" })"},
      {"read response", ReadResponsePdu{ResponseData{}},
       "Error, invalid pdu request received,[Expected: AARQ, ReadRequest; Received: "
       "ReadResponse(ResponseData { data: b\"\" })"},
      {"data block", GetResponseWithDataBlockPdu{DataBlock{1, false, from_hex("01")}},
       "Error, invalid pdu request received,[Expected: AARQ, ReadRequest; Received: "
       "GetResponseWithDataBlock(DataBlock { block_number: 1, last_block: false, raw_data: "
       "b\"\\x01\" })"},
      {"aare", AarePdu{aare},
       "Error, invalid pdu request received,[Expected: AARQ, ReadRequest; Received: "
       "Aare(AareParameters { protocol_version: 0, application_context_name: "
       "OID(2.16.756.5.8.1.1), result: Accepted, result_src_diagnostic: None, "
       "responding_ap_title: None, responding_ae_qualifier: None, responding_ap_invocation_id: "
       "None, responding_ae_invocation_id: None, responder_acse_requirements: None, "
       "mechanism_name: None, responding_authentication_value: None, implementation_information: "
       "None, user_information: Some(b\"\\x08\\0\") })"},
      {"256 variables", ReadRequestPdu{std::vector<VariableAccess>(256)},
       "Unable to read more than 255 variables [Found=256]"},
      {"1000 variables", ReadRequestPdu{std::vector<VariableAccess>(1000)},
       "Unable to read more than 255 variables [Found=1000]"},
      {"aarq content of 256 bytes", AarqPdu{aarq_with_user_information(245)},
       "out of range integral type conversion attempted"},
      {"aarq content of 4000 bytes", AarqPdu{aarq_with_user_information(4000)},
       "out of range integral type conversion attempted"},
      {"aarq protocol version 2", AarqPdu{version_two},
       "Unsupported AARQ protocol version [Expected=0 or 1, Found=2]"},
      {"selection that A-XDR refuses",
       GetRequestPdu{GetRequestNormal{0xC1,
                                      {7, from_hex("01 00 63 01 00 FF"), 2},
                                      SelectiveAccessDescriptor{1, data::Unknown{"no value"}}}},
       "no value"},
      {"selection with a BCD value",
       GetRequestPdu{GetRequestNormal{
           0xC1, {7, {}, 2}, SelectiveAccessDescriptor{1, data::BinaryCodedDesimal{{1}}}}},
       "Binary Coded Decimal data type not implemented yet"},
      {"parameter that A-XDR refuses",
       ReadRequestPdu{ParameterizedAccess{{0x2000, 0}, 1, data::ByRef{1}}},
       "ByRef data type  not implemented yet"},
      {"list with a value that A-XDR refuses",
       GetRequestPdu{GetRequestWithList{
           0xC1,
           {CosemAttributeDescriptorWithSelection{{1, {}, 2}, {}},
            CosemAttributeDescriptorWithSelection{
                {1, {}, 2}, SelectiveAccessDescriptor{1, data::Unknown{"Unable to cast data"}}},
            CosemAttributeDescriptorWithSelection{{1, {}, 2},
                                                  SelectiveAccessDescriptor{1, data::ByRef{1}}}}}},
       "Unable to cast data"},
      {"list of 256 attributes",
       GetRequestPdu{
           GetRequestWithList{0xC1, std::vector<CosemAttributeDescriptorWithSelection>(256)}},
       "Unable to get more than 255 attributes [Found=256]"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ByteBuffer buffer;
    const platform::Status status = encode_cosem_pdu(buffer, c.pdu);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().text(), c.expected_message);
  }
}

TEST(EncodeCosemPdu, RefusedResponseLeavesOnlyTheLlcHeader) {
  platform::ByteBuffer buffer;
  ASSERT_FALSE(encode_cosem_pdu(buffer, GetResponsePdu{ResponseData{from_hex("09 01 41")}}));
  EXPECT_EQ(Bytes(buffer.view().begin(), buffer.view().end()), from_hex("E6 E6 00"));
}

TEST(EncodeCosemPdu, LimitsAreInclusive) {
  platform::ByteBuffer buffer;
  ASSERT_TRUE(encode_cosem_pdu(buffer, ReadRequestPdu{std::vector<VariableAccess>(255, {1, 0})}));
  ASSERT_EQ(buffer.size(), 3 + 2 + 255 * 3U);
  EXPECT_EQ(buffer.view()[4], 0xFF);
  EXPECT_EQ(buffer.view()[5], 0x02);

  ASSERT_TRUE(encode_cosem_pdu(
      buffer, GetRequestPdu{GetRequestWithList{
                  0xC1, std::vector<CosemAttributeDescriptorWithSelection>(255)}}));
  ASSERT_EQ(buffer.size(), 3 + 3 + 1 + 255 * 4U);
  EXPECT_EQ(buffer.view()[6], 0xFF);

  ASSERT_TRUE(encode_cosem_pdu(buffer, AarqPdu{aarq_with_user_information(244)}));
  ASSERT_EQ(buffer.size(), 3 + 3 + 255U);
  EXPECT_EQ(buffer.view()[4], 0x81);
  EXPECT_EQ(buffer.view()[5], 0xFF);
}

TEST(EncodeCosemPdu, BufferHoldsExactlyTheLastCall) {
  const CosemPdu request = GetRequestPdu{GetRequestNext{0xC1, 1}};
  const Bytes expected = from_hex("E6 E6 00 C0 02 C1 00 00 00 01");

  platform::ByteBuffer buffer(from_hex("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"));
  ASSERT_TRUE(encode_cosem_pdu(buffer, request));
  EXPECT_EQ(Bytes(buffer.view().begin(), buffer.view().end()), expected);
  // Twice: the same bytes, and the PDU is unchanged.
  ASSERT_TRUE(encode_cosem_pdu(buffer, request));
  EXPECT_EQ(Bytes(buffer.view().begin(), buffer.view().end()), expected);
  EXPECT_EQ(request, (CosemPdu{GetRequestPdu{GetRequestNext{0xC1, 1}}}));

  // After a failed call, the same bytes as a fresh codec.
  ASSERT_FALSE(encode_cosem_pdu(buffer, AarqPdu{aarq_with_user_information(1000)}));
  ASSERT_TRUE(encode_cosem_pdu(buffer, request));
  EXPECT_EQ(Bytes(buffer.view().begin(), buffer.view().end()), expected);
}

TEST(EncodeCosemPdu, RequestWithSelectionOutlivesTheCallersValue) {
  CosemPdu pdu;
  {
    CosemAttributeDescriptor descriptor{7, from_hex("01 00 63 01 00 FF"), 2};
    DlmsValue value = range_descriptor();
    pdu = GetRequestPdu{build_get_request_with_selection(true, true, 1, descriptor, value)};
  }
  platform::ByteBuffer first;
  platform::ByteBuffer second;
  ASSERT_TRUE(encode_cosem_pdu(first, pdu));
  ASSERT_TRUE(encode_cosem_pdu(second, pdu));
  EXPECT_EQ(Bytes(first.view().begin(), first.view().end()),
            Bytes(second.view().begin(), second.view().end()));
  EXPECT_EQ(first.size(), 67U);
}

TEST(EncodeAttributeDescriptor, IsTheDescriptorBytesOfAGetRequest) {
  struct Case {
    CosemAttributeDescriptor descriptor;
    const char* expected_hex = nullptr;
  };
  const Case cases[] = {
      {{8, {0, 0, 1, 0, 0, 255}, 2}, "00 08 00 00 01 00 00 FF 02"},
      {{8, {}, 2}, "00 08 02"},
      {{0xFFFF, {1}, -1}, "FF FF 01 FF"},
      {{0, {}, -128}, "00 00 80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected_hex);
    Bytes out;
    encode_attribute_descriptor(out, c.descriptor);
    EXPECT_EQ(out, from_hex(c.expected_hex));
  }
}

}  // namespace
}  // namespace dlms
