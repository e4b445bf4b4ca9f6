#include "dlms/src/aare_decoder.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/src/bytes.hpp"
#include "test_hex.hpp"

namespace dlms {
namespace {

using platform::Bytes;
using test_support::from_hex;

std::string text_of(const platform::Result<AareParameters>& result) {
  return result ? debug_text(*result) : "error: " + result.error().chain_text();
}

// An AARE [APPLICATION 1] around `content_hex` (short length form).
Bytes aare_of(std::string_view content_hex) {
  const Bytes content = from_hex(content_hex);
  // Sized up front: g++ 12 reports a false -Warray-bounds for an insert into
  // a two-byte vector here.
  Bytes bytes(content.size() + 2);
  bytes[0] = 0x61;
  bytes[1] = static_cast<std::uint8_t>(content.size());
  std::copy(content.begin(), content.end(), bytes.begin() + 2);
  return bytes;
}

constexpr std::string_view kContextName = "A1 09 06 07 60 85 74 05 08 01 01";
constexpr std::string_view kAccepted = "A2 03 02 01 00";
constexpr std::string_view kNoDiagnostic = "A3 05 A1 03 02 01 00";
constexpr std::string_view kUserInformation =
    "BE 10 04 0E 08 00 06 5F 1F 04 00 00 10 1D 00 80 00 07";

// The three mandatory fields of an accepted association and `more` after them.
Bytes accepted_aare_with(std::string_view more) {
  return aare_of(std::string(kContextName) + std::string(kAccepted) + std::string(kNoDiagnostic) +
                 std::string(more));
}

AareParameters accepted() {
  AareParameters parameters;
  parameters.application_context_name.content = from_hex("60 85 74 05 08 01 01");
  parameters.result = DlmsAssociationResult::Accepted;
  parameters.result_src_diagnostic = DlmsSourceDiagnostic::None;
  return parameters;
}

// An AARE a meter sent: the information field of a captured HDLC I-frame
// (oracle capture aare-from-real-iframe, from a peer implementation's tests),
// without its LLC header. Accepted, no security; the InitiateResponse offers the
// conformance 00 1E 1D and a server max receive PDU size of 0x04C8.
class MeterAare : public ::testing::Test {
 protected:
  const Bytes aare = from_hex(
      "6129a109060760857405080101a203020100a305a103020100be10040e0800065f1f0400001e1d04c80007");

  static AareParameters expected() {
    AareParameters parameters = accepted();
    parameters.user_information = from_hex("08 00 06 5F 1F 04 00 00 1E 1D 04 C8 00 07");
    return parameters;
  }
};

TEST_F(MeterAare, DecodesToTheMandatoryFieldsAndTheInitiateResponse) {
  const auto result = decode_aare(aare);
  ASSERT_TRUE(result) << text_of(result);
  EXPECT_EQ(*result, expected()) << text_of(result);
}

TEST_F(MeterAare, IgnoresBytesAfterTheAare) {
  Bytes followed = aare;
  followed.push_back(0xC4);
  followed.push_back(0x01);
  const auto result = decode_aare(followed);
  ASSERT_TRUE(result) << text_of(result);
  EXPECT_EQ(*result, expected());
}

TEST_F(MeterAare, EveryCutFails) {
  for (std::size_t length = 0; length < aare.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(decode_aare(platform::ByteView(aare).first(length)));
  }
}

struct DecodeCase {
  const char* name;
  Bytes input;
  AareParameters expected;
};

TEST(DecodeAare, FillsTheFieldsOfEachElement) {
  AareParameters with_user_information = accepted();
  with_user_information.user_information = from_hex("08 00 06 5F 1F 04 00 00 10 1D 00 80 00 07");

  AareParameters rejected = accepted();
  rejected.result = DlmsAssociationResult::PermanentRejected;
  rejected.result_src_diagnostic = DlmsSourceDiagnostic::ApplicationContextNameNotSupported;
  rejected.user_information = from_hex("08 00 06 5F 1F 04 00 00 50 1F 01 F4 00 07");

  AareParameters old_version = accepted();
  old_version.result = DlmsAssociationResult::PermanentRejected;
  old_version.result_src_diagnostic = DlmsSourceDiagnostic::NoReasonGiven;
  old_version.user_information = from_hex("0E 01 06 01");

  AareParameters provider = accepted();
  provider.result_src_diagnostic = DlmsSourceDiagnostic::ApplicationContextNameNotSupported;

  AareParameters second_result = accepted();
  second_result.result = DlmsAssociationResult::TransientRejected;

  AareParameters acse_requirements = accepted();
  acse_requirements.responder_acse_requirements = BitString{1, from_hex("80")};

  AareParameters qualifier_and_information = accepted();
  qualifier_and_information.responding_ae_qualifier = from_hex("02 01 07");
  qualifier_and_information.implementation_information = from_hex("41 42");

  AareParameters empty_octets = accepted();
  empty_octets.implementation_information = Bytes{};
  empty_octets.user_information = Bytes{};

  const DecodeCase cases[] = {
      {"usual DLMS AARE",
       from_hex("61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 00"
                "BE 10 04 0E 08 00 06 5F 1F 04 00 00 10 1D 00 80 00 07"),
       with_user_information},
      {"same elements in another order",
       aare_of(std::string(kUserInformation) + std::string(kNoDiagnostic) + std::string(kAccepted) +
               std::string(kContextName)),
       with_user_information},
      // Oracle captures aare-no-ciphering-no-security-app-context-name-wrong and
      // aare-no-cipher-no-security-incorrect-dlms-version (peer test suite).
      {"rejected, context name not supported",
       from_hex("6129a109060760857405080101a203020101a305a103020102be10040e0800065f1f040000501f"
                "01f40007"),
       rejected},
      {"rejected, confirmed service error as user information",
       from_hex("611fa109060760857405080101a203020101a305a103020101be0604040e010601"), old_version},
      {"service-provider diagnostic",
       aare_of(std::string(kContextName) + std::string(kAccepted) + "A3 05 A2 03 02 01 02"),
       provider},
      {"the last of two results wins", accepted_aare_with("A2 03 02 01 02"), second_result},
      {"ACSE requirements", accepted_aare_with("88 02 07 80"), acse_requirements},
      // The qualifier and the implementation information are kept as they stand;
      // elements without a byte view (a universal NULL, tag 5) are passed over.
      {"AE qualifier, implementation information, element without byte view",
       accepted_aare_with("A5 03 02 01 07 05 00 BD 02 41 42"), qualifier_and_information},
      {"empty implementation and user information", accepted_aare_with("BD 00 BE 02 04 00"),
       empty_octets},
      {"result and diagnostic with leading zero bytes",
       aare_of(std::string(kContextName) + "A2 04 02 02 00 00 A3 06 A1 04 02 02 00 00"),
       accepted()},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_aare(c.input);
    ASSERT_TRUE(result) << text_of(result);
    EXPECT_EQ(*result, c.expected) << text_of(result);
  }
}

// The elements 0, 4, 6, 7 and 9 never fail the decode. What they fill:
// protocol version [0] IMPLICIT BIT STRING, 1 when its version1 bit is set;
// AP title [4], AP and AE invocation ids [6] and [7], EXPLICIT INTEGER from 0 to
// 255; mechanism name [9] IMPLICIT OBJECT IDENTIFIER, its content. Anything else
// leaves the field as it was.
TEST(DecodeAare, ElementsZeroFourSixSevenNineNeverFail) {
  struct Case {
    const char* name = "";
    const char* more_hex = "";
    std::uint8_t protocol_version = 0;
    std::optional<std::uint8_t> ap_title;
    std::optional<std::uint8_t> ap_invocation_id;
    std::optional<std::uint8_t> ae_invocation_id;
    std::optional<Bytes> mechanism_name;
  };
  const Case cases[] = {
      {"version1", "80 02 07 80", 1, {}, {}, {}, {}},
      {"version1 bit clear", "80 02 07 00", 0, {}, {}, {}, {}},
      {"empty protocol version", "80 00", 0, {}, {}, {}, {}},
      {"protocol version of one byte", "80 01 07", 0, {}, {}, {}, {}},
      {"protocol version as a universal end-of-content", "00 00", 0, {}, {}, {}, {}},
      {"a later unreadable version keeps the first", "80 02 07 80 80 00", 1, {}, {}, {}, {}},
      {"invocation ids", "A6 03 02 01 05 A7 04 02 02 00 FF", 0, {}, 5, 255, {}},
      {"small AP title", "A4 03 02 01 09", 0, 9, {}, {}, {}},
      // A meter's AP title is its system title: an OCTET STRING, not a number.
      {"system title as AP title", "A4 0A 04 08 4D 4D 4D 00 00 BC 61 4E", 0, {}, {}, {}, {}},
      {"invocation id of 256", "A6 04 02 02 01 00", 0, {}, {}, {}, {}},
      {"negative invocation id", "A7 03 02 01 80", 0, {}, {}, {}, {}},
      {"empty invocation ids", "A6 00 A7 00", 0, {}, {}, {}, {}},
      {"invocation id cut short", "A6 02 02 01", 0, {}, {}, {}, {}},
      {"invocation id not an integer", "A6 03 0A 01 05 A7 03 04 01 05", 0, {}, {}, {}, {}},
      {"primitive invocation id", "86 01 05", 0, {}, {}, {}, {}},
      {"mechanism name",
       "89 07 60 85 74 05 08 02 05",
       0,
       {},
       {},
       {},
       from_hex("60 85 74 05 08 02 05")},
      {"empty mechanism name", "89 00", 0, {}, {}, {}, {}},
      {"mechanism name as a universal REAL", "09 01 05", 0, {}, {}, {}, from_hex("05")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_aare(accepted_aare_with(c.more_hex));
    ASSERT_TRUE(result) << text_of(result);
    EXPECT_EQ(result->protocol_version, c.protocol_version);
    EXPECT_EQ(result->responding_ap_title, c.ap_title);
    EXPECT_EQ(result->responding_ap_invocation_id, c.ap_invocation_id);
    EXPECT_EQ(result->responding_ae_invocation_id, c.ae_invocation_id);
    ASSERT_EQ(result->mechanism_name.has_value(), c.mechanism_name.has_value());
    if (c.mechanism_name) {
      EXPECT_EQ(result->mechanism_name->content, *c.mechanism_name);
      EXPECT_FALSE(result->mechanism_name->relative);
    }
  }
}

// Oracle capture aare-no-ciher-hls-ok (peer test suite): the first step of a
// high-level (GMAC) association. Besides the usual elements it carries the
// ACSE requirements, the mechanism name and the server's challenge.
TEST(DecodeAare, HighLevelSecurityChallenge) {
  const Bytes input = from_hex(
      "6142a109060760857405080101a203020100a305a10302010e88020780890760857405080205aa0a800850"
      "3677524a323146be10040e0800065f1f040000501f01f40007");
  const auto result = decode_aare(input);
  ASSERT_TRUE(result) << text_of(result);
  EXPECT_EQ(result->result, DlmsAssociationResult::Accepted);
  EXPECT_EQ(result->result_src_diagnostic, DlmsSourceDiagnostic::AuthenticationRequired);
  EXPECT_EQ(result->responder_acse_requirements, (BitString{1, from_hex("80")}));
  ASSERT_TRUE(result->mechanism_name.has_value());
  EXPECT_EQ(result->mechanism_name->content, from_hex("60 85 74 05 08 02 05"));
  // The authentication value is read as a bit string of the [10] element
  // itself: the inner tag 0x80 stands as the unused-bit count, and the data are
  // the inner length 08 and the eight challenge bytes "P6wRJ21F".
  ASSERT_TRUE(result->responding_authentication_value.has_value());
  EXPECT_EQ(result->responding_authentication_value->data, from_hex("08 50 36 77 52 4A 32 31 46"));
  EXPECT_EQ(result->user_information, from_hex("08 00 06 5F 1F 04 00 00 50 1F 01 F4 00 07"));
  EXPECT_FALSE(result->responding_ap_title.has_value());
  EXPECT_FALSE(result->implementation_information.has_value());
}

// A mixed high-level AARE: protocol version, a system title, a mechanism name and
// an authentication value all decode without failure.
TEST(DecodeAare, OptionalElementsOfAHighLevelAareDecode) {
  const auto result = decode_aare(accepted_aare_with(
      "80 02 07 80 A4 0A 04 08 01 02 03 04 05 06 07 08 89 07 60 85 74 05 08 02 05"
      "AA 0A 80 08 31 32 33 34 35 36 37 38"));
  ASSERT_TRUE(result) << text_of(result);
  EXPECT_EQ(result->protocol_version, 1);
  EXPECT_FALSE(result->responding_ap_title.has_value());
  ASSERT_TRUE(result->responding_authentication_value.has_value());
  EXPECT_EQ(result->responding_authentication_value->data, from_hex("08 31 32 33 34 35 36 37 38"));
}

struct FailureCase {
  const char* name;
  Bytes input;
  const char* message;
};

Bytes nested_sequences(int depth) {
  // SEQUENCE { SEQUENCE { ... } } `depth` deep; the innermost one is empty.
  Bytes bytes;
  for (int i = 0; i < depth; ++i) {
    Bytes outer = {0x30, static_cast<std::uint8_t>(bytes.size())};
    outer.insert(outer.end(), bytes.begin(), bytes.end());
    bytes = std::move(outer);
  }
  return bytes;
}

TEST(DecodeAare, FailsWithTheDecodersMessages) {
  const std::string mandatory =
      std::string(kContextName) + std::string(kAccepted) + std::string(kNoDiagnostic);
  Bytes too_deep = nested_sequences(52);
  Bytes too_deep_aare = {0x61, static_cast<std::uint8_t>(too_deep.size())};
  too_deep_aare.insert(too_deep_aare.end(), too_deep.begin(), too_deep.end());

  const FailureCase cases[] = {
      // The outer element.
      {"not application class", from_hex("A1 00"),
       "Invalid BER object [Expected=Application, Found=CONTEXT-SPECIFIC]"},
      {"universal", from_hex("01 01 00"),
       "Invalid BER object [Expected=Application, Found=UNIVERSAL]"},
      {"private", from_hex("E1 00"), "Invalid BER object [Expected=Application, Found=PRIVATE]"},
      {"AARQ tag", from_hex("60 00"), "Invalid BER tag [Expected=1, Found=EndOfContent]"},
      {"tag 16", from_hex("70 00"), "Invalid BER tag [Expected=1, Found=Sequence]"},
      {"tag 14", from_hex("6E 00"), "Invalid BER tag [Expected=1, Found=Tag(14 / 0xe)]"},
      {"tag 31", from_hex("7F 1F 00"), "Invalid BER tag [Expected=1, Found=Tag(31 / 0x1f)]"},
      {"empty input", {}, "Incomplete BER identifier"},
      {"length beyond the bytes", from_hex("61 05 A1 03"),
       "Incomplete BER content [Length=5, Remaining=2]"},
      // Mandatory fields, tested in the order application context name, result,
      // result-source diagnostic.
      {"empty AARE", from_hex("61 00"), "`application_context_name` must be initialized"},
      {"no context name, no result", aare_of(kNoDiagnostic),
       "`application_context_name` must be initialized"},
      {"no result", aare_of(std::string(kContextName) + std::string(kNoDiagnostic)),
       "`result` must be initialized"},
      {"no diagnostic", aare_of(std::string(kContextName) + std::string(kAccepted)),
       "`result_src_diagnostic` must be initialized"},
      // Result and diagnostic.
      {"result 3", aare_of("A2 03 02 01 03"), "Unknown Association Result code: 3"},
      {"result 256", aare_of("A2 04 02 02 01 00"),
       "out of range integral type conversion attempted"},
      {"diagnostic 15", aare_of("A3 05 A1 03 02 01 0F"), "Unknown diagnostic code: 15"},
      {"diagnostic 256", aare_of("A3 06 A2 04 02 02 01 00"),
       "out of range integral type conversion attempted"},
      {"negative result", aare_of("A2 03 02 01 FF"),
       "Negative BER integer cannot be read as unsigned"},
      {"result not a number", aare_of("A2 03 04 01 00"),
       "BER element is not a number [Tag=OctetString]"},
      {"result without inner element", aare_of("A2 00"), "Incomplete BER identifier"},
      {"diagnostic without inner element", aare_of("A3 00"), "Incomplete BER identifier"},
      {"diagnostic choice without integer", aare_of("A3 02 A1 00"), "Incomplete BER identifier"},
      // Tag numbers.
      {"tag 11", aare_of("AB 00"), "Unexpected Aare context type"},
      {"tag 28", aare_of("9C 00"), "Unexpected Aare context type"},
      {"tag 31", aare_of("BF 1F 00"), "Unexpected Aare context type"},
      {"tag 255", aare_of("BF 81 7F 00"), "Unexpected Aare context type"},
      {"tag 256", aare_of("BF 82 00 00"), "out of range integral type conversion attempted"},
      // The first failing element ends the decode: later ones are not looked at.
      {"first failure wins", aare_of("AB 00 A2 03 02 01 03"), "Unexpected Aare context type"},
      // Every element is read before any is looked at.
      {"unreadable element after a bad tag", aare_of("AB 00 A2 05 02 01"),
       "Incomplete BER content [Length=5, Remaining=2]"},
      {"nesting deeper than 50", too_deep_aare, "BER elements nested too deeply"},
      // Context name and user information.
      {"context name without inner element", aare_of("A1 00"), "Incomplete BER identifier"},
      {"universal BOOLEAN as context name", aare_of("01 01 00"),
       "BER element has no byte view [Tag=Boolean]"},
      {"user information without inner element", aare_of(mandatory + "BE 00"),
       "Incomplete BER identifier"},
      {"user information holding a NULL", aare_of(mandatory + "BE 02 05 00"),
       "BER element has no byte view [Tag=Null]"},
      // Bit strings.
      {"ACSE requirements of one byte", aare_of(mandatory + "88 01 07"),
       "Not enough data to cast to BitString"},
      {"empty authentication value", aare_of(mandatory + "8A 00"),
       "Not enough data to cast to BitString"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_aare(c.input);
    ASSERT_FALSE(result) << text_of(result);
    EXPECT_EQ(result.error().text(), c.message);
  }
}

TEST(OidFromFirstElement, TakesTheContentOfTheFirstElementWhateverItsTag) {
  struct Case {
    const char* name;
    const char* input_hex;
    const char* content_hex;
  };
  const Case cases[] = {
      {"context tag", "8B 07 60 85 74 05 08 02 01", "60 85 74 05 08 02 01"},
      {"universal OBJECT IDENTIFIER", "06 07 60 85 74 05 08 01 01", "60 85 74 05 08 01 01"},
      {"bytes after the element", "06 02 60 85 FF FF", "60 85"},
      {"empty content", "06 00", ""},
      {"an INTEGER", "02 01 05", "05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto oid = oid_from_first_element(from_hex(c.input_hex));
    ASSERT_TRUE(oid) << oid.error().chain_text();
    EXPECT_EQ(oid->content, from_hex(c.content_hex));
    EXPECT_FALSE(oid->relative);
  }
  EXPECT_FALSE(oid_from_first_element({}));
  EXPECT_FALSE(oid_from_first_element(from_hex("06 07 60 85")));
}

TEST(AareParametersBuilder, DemandsTheMandatoryFieldsInOrder) {
  const auto missing = [](AareParametersBuilder builder) {
    auto built = std::move(builder).build();
    const auto* error = std::get_if<BuilderError>(&built);
    return error == nullptr ? std::string("built") : display_text(*error);
  };
  const platform::ObjectIdentifier name{from_hex("60 85 74 05 08 01 01"), false};

  AareParametersBuilder nothing;
  EXPECT_EQ(missing(nothing), "`application_context_name` must be initialized");
  AareParametersBuilder only_result;
  only_result.set_result(DlmsAssociationResult::Accepted);
  EXPECT_EQ(missing(only_result), "`application_context_name` must be initialized");
  AareParametersBuilder no_result;
  no_result.set_application_context_name(name).set_result_src_diagnostic(
      DlmsSourceDiagnostic::None);
  EXPECT_EQ(missing(no_result), "`result` must be initialized");
  AareParametersBuilder no_diagnostic;
  no_diagnostic.set_application_context_name(name).set_result(DlmsAssociationResult::Accepted);
  EXPECT_EQ(missing(no_diagnostic), "`result_src_diagnostic` must be initialized");
}

TEST(AareParametersBuilder, BuildsWithTheLastValueOfEachSlot) {
  AareParametersBuilder builder;
  builder.set_application_context_name({from_hex("01"), false})
      .set_application_context_name({from_hex("60 85 74 05 08 01 01"), false})
      .set_result(DlmsAssociationResult::TransientRejected)
      .set_result(DlmsAssociationResult::Accepted)
      .set_result_src_diagnostic(DlmsSourceDiagnostic::None)
      .set_user_information(from_hex("01"))
      .set_user_information(from_hex("02 03"));
  auto built = std::move(builder).build();
  const auto* parameters = std::get_if<AareParameters>(&built);
  ASSERT_NE(parameters, nullptr);
  AareParameters expected = accepted();
  expected.user_information = from_hex("02 03");
  EXPECT_EQ(*parameters, expected);
}

TEST(BuilderError, DisplayAndDebuggingTexts) {
  const BuilderError missing = UninitializedField{"result"};
  const BuilderError invalid = ValidationError{"value \"x\" rejected"};
  EXPECT_EQ(display_text(missing), "`result` must be initialized");
  EXPECT_EQ(debug_text(missing), "UninitializedField(\"result\")");
  EXPECT_EQ(display_text(invalid), "value \"x\" rejected");
  EXPECT_EQ(debug_text(invalid), "ValidationError(\"value \\\"x\\\" rejected\")");
  EXPECT_EQ(to_error_report(missing).text(), "`result` must be initialized");
}

}  // namespace
}  // namespace dlms
