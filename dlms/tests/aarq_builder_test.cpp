#include "dlms/src/aarq_builder.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "dlms/src/request_encoder.hpp"
#include "platform/src/bytes.hpp"
#include "test_hex.hpp"

namespace dlms {
namespace {

using platform::Bytes;
using test_support::from_hex;

constexpr std::uint32_t kConformance = 0xF87E00;  // bytes 00 7E F8, least significant first

DlmsAuthentication none() {
  return DlmsAuthentication{DlmsAuthenticationMechanism::None, ""};
}

DlmsAuthentication low(std::string password) {
  return DlmsAuthentication{DlmsAuthenticationMechanism::Low, std::move(password)};
}

struct Inputs {
  std::uint8_t protocol_version = 0;
  bool logical_name_referencing = true;
  bool ciphering = false;
  DlmsAuthentication authentication = none();
  std::uint32_t proposed_conformance = kConformance;
  bool initiate_request_flag = false;
  std::uint8_t quality_of_service = 0;
  std::uint16_t client_max_receive_pdu_size = 0xFFFF;
};

platform::Result<AarqParameters> build(const Inputs& in) {
  return build_aarq_parameters(in.protocol_version, in.logical_name_referencing, in.ciphering,
                               in.authentication, in.proposed_conformance, in.initiate_request_flag,
                               in.quality_of_service, in.client_max_receive_pdu_size);
}

Bytes encode(const AarqParameters& parameters) {
  platform::ByteBuffer buffer;
  EXPECT_TRUE(encode_cosem_pdu(buffer, AarqPdu{parameters}));
  Bytes bytes(buffer.view().begin(), buffer.view().end());
  return bytes;
}

struct UserInformationCase {
  const char* name = nullptr;
  Inputs inputs;
  const char* application_context_name_hex = nullptr;
  const char* user_information_hex = nullptr;
};

TEST(BuildAarqParameters, ContextNameAndInitiateRequest) {
  const UserInformationCase cases[] = {
      {"logical names, no security",
       {},
       "60 85 74 05 08 01 01",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 7E 1F FF FF"},
      {"quality of service 5",
       {.quality_of_service = 5},
       "60 85 74 05 08 01 01",
       "BE 11 04 0F 01 00 00 01 05 06 5F 1F 04 00 00 7E 1F FF FF"},
      // A true flag gives response-allowed explicitly, as TRUE with its value byte.
      {"initiate request flag",
       {.initiate_request_flag = true},
       "60 85 74 05 08 01 01",
       "BE 11 04 0F 01 00 01 01 00 06 5F 1F 04 00 00 7E 1F FF FF"},
      {"flag and quality of service",
       {.initiate_request_flag = true, .quality_of_service = 255},
       "60 85 74 05 08 01 01",
       "BE 12 04 10 01 00 01 01 01 FF 06 5F 1F 04 00 00 7E 1F FF FF"},
      {"short names",
       {.logical_name_referencing = false},
       "60 85 74 05 08 01 02",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 7E 1F FF FF"},
      {"logical names, ciphering",
       {.ciphering = true},
       "60 85 74 05 08 01 03",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 7E 1F FF FF"},
      {"short names, ciphering",
       {.logical_name_referencing = false, .ciphering = true},
       "60 85 74 05 08 01 04",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 7E 1F FF FF"},
      {"conformance bit 0",
       {.proposed_conformance = 1},
       "60 85 74 05 08 01 01",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 80 00 00 FF FF"},
      {"conformance bit 23",
       {.proposed_conformance = 1U << 23U},
       "60 85 74 05 08 01 01",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 00 01 FF FF"},
      {"largest conformance",
       {.proposed_conformance = 0xFFFFFF},
       "60 85 74 05 08 01 01",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 FF FF FF FF FF"},
      {"pdu size 0x04B0",
       {.client_max_receive_pdu_size = 0x04B0},
       "60 85 74 05 08 01 01",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 7E 1F 04 B0"},
      {"protocol version kept",
       {.protocol_version = 200, .client_max_receive_pdu_size = 0},
       "60 85 74 05 08 01 01",
       "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 7E 1F 00 00"},
  };
  for (const UserInformationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parameters = build(c.inputs);
    ASSERT_TRUE(parameters) << parameters.error().text();
    AarqParameters expected;
    expected.protocol_version = c.inputs.protocol_version;
    expected.application_context_name = ObjectIdentifier{from_hex(c.application_context_name_hex)};
    expected.user_information = from_hex(c.user_information_hex);
    // Every other field, the security ones included, stays absent.
    EXPECT_EQ(*parameters, expected);
  }
}

TEST(BuildAarqParameters, LowLevelSecurityCarriesThePassword) {
  struct Case {
    const char* name = nullptr;
    std::string password;
    Bytes expected_auth_value;
  };
  const std::string password_253(253, 'p');
  Bytes auth_253 = from_hex("AC FF 80 FD");
  auth_253.insert(auth_253.end(), password_253.begin(), password_253.end());
  const Case cases[] = {
      {"8 bytes", "12345678", from_hex("AC 0A 80 08 31 32 33 34 35 36 37 38")},
      {"empty", "", from_hex("AC 02 80 00")},
      {"UTF-8 length in bytes", "\xC3\xA9", from_hex("AC 04 80 02 C3 A9")},
      {"253 bytes", password_253, auth_253},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parameters = build({.authentication = low(c.password)});
    ASSERT_TRUE(parameters) << parameters.error().text();
    EXPECT_EQ(parameters->sender_acse_requirements, (BitString{1, {0x80}}));
    EXPECT_EQ(parameters->mechanism_name, ObjectIdentifier{from_hex("60 85 74 05 08 02 01")});
    EXPECT_EQ(parameters->calling_auth_value, c.expected_auth_value);
    EXPECT_EQ(parameters->user_information,
              from_hex("BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 7E 1F FF FF"));
  }
}

TEST(BuildAarqParameters, Failures) {
  struct Case {
    const char* name = nullptr;
    Inputs inputs;
    const char* expected_message = nullptr;
    const char* expected_inner_message = nullptr;  // nullptr: no inner message
  };
  const Case cases[] = {
      {"password of 254 bytes",
       {.authentication = low(std::string(254, 'x'))},
       "Error creating AARQ parameters",
       "Error setting password length, too long [Found=256 bytes]"},
      {"password of 300 bytes",
       {.authentication = low(std::string(300, 'x'))},
       "Error creating AARQ parameters",
       "Error setting password length, too long [Found=302 bytes]"},
      {"conformance 2^24",
       {.proposed_conformance = 1U << 24U},
       "Invalid conformance value",
       nullptr},
      {"conformance 2^32 - 1",
       {.proposed_conformance = 0xFFFFFFFF},
       "Invalid conformance value",
       nullptr},
      {"conformance before authentication",
       {.authentication = {DlmsAuthenticationMechanism::HighGmac, ""},
        .proposed_conformance = 1U << 24U},
       "Invalid conformance value",
       nullptr},
      {"High",
       {.authentication = {DlmsAuthenticationMechanism::High, ""}},
       "High level authentication is not supported",
       nullptr},
      {"HighMd5",
       {.authentication = {DlmsAuthenticationMechanism::HighMd5, ""}},
       "High level authentication is not supported",
       nullptr},
      {"HighSha1",
       {.authentication = {DlmsAuthenticationMechanism::HighSha1, ""}},
       "High level authentication is not supported",
       nullptr},
      {"HighGmac",
       {.authentication = {DlmsAuthenticationMechanism::HighGmac, "secret"}},
       "High level authentication is not supported",
       nullptr},
      {"HighSha256",
       {.authentication = {DlmsAuthenticationMechanism::HighSha256, ""}},
       "High level authentication is not supported",
       nullptr},
      {"HighEcdsa",
       {.authentication = {DlmsAuthenticationMechanism::HighEcdsa, ""}},
       "High level authentication is not supported",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parameters = build(c.inputs);
    ASSERT_FALSE(parameters);
    EXPECT_EQ(parameters.error().text(), c.expected_message);
    const platform::ErrorReport* inner = parameters.error().cause();
    if (c.expected_inner_message == nullptr) {
      EXPECT_EQ(inner, nullptr);
    } else {
      ASSERT_NE(inner, nullptr);
      EXPECT_EQ(inner->text(), c.expected_inner_message);
    }
    // No message of the chain shows the password.
    if (!c.inputs.authentication.password.empty()) {
      EXPECT_EQ(parameters.error().chain_text().find(c.inputs.authentication.password),
                std::string::npos);
    }
  }
}

TEST(BuildAarqParameters, PasswordStaysOutOfTheDebuggingText) {
  const auto parameters = build({.authentication = low("Pa55word")});
  ASSERT_TRUE(parameters);
  EXPECT_EQ(debug_text(CosemPdu{AarqPdu{*parameters}}).find("Pa55word"), std::string::npos);
}

// Oracle captures (peer test suite): aarq-ln-none-dc, aarq-ln-none-dc-ffff,
// aarq-ln-low-dc, aarq-protocol-version-1 (as mended: the protocol-version element).
TEST(BuildAarqParameters, OracleRequestsEncodeByteForByte) {
  struct Case {
    const char* name = nullptr;
    Inputs inputs;
    const char* expected_hex = nullptr;
  };
  const Case cases[] = {
      {"aarq-ln-none-dc",
       {.proposed_conformance = 16285184, .client_max_receive_pdu_size = 1200},
       "e6e600601da109060760857405080101be10040e01000000065f1f0400007e1f04b0"},
      {"aarq-ln-none-dc-ffff",
       {.proposed_conformance = 12089344, .client_max_receive_pdu_size = 65535},
       "e6e600601da109060760857405080101be10040e01000000065f1f0400001e1dffff"},
      {"aarq-ln-low-dc",
       {.authentication = low("12345678"),
        .proposed_conformance = 16285184,
        .client_max_receive_pdu_size = 1200},
       "e6e6006036a1090607608574050801018a0207808b0760857405080201ac0a80083132333435363738be10040e0"
       "1000000065f1f0400007e1f04b0"},
      {"aarq-protocol-version-1",
       {.protocol_version = 1,
        .proposed_conformance = 16285184,
        .client_max_receive_pdu_size = 1200},
       "e6e600602180020780a109060760857405080101be10040e01000000065f1f0400007e1f04b0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parameters = build(c.inputs);
    ASSERT_TRUE(parameters) << parameters.error().text();
    EXPECT_EQ(encode(*parameters), from_hex(c.expected_hex));
  }
}

}  // namespace
}  // namespace dlms
