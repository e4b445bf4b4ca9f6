// AARE decoding: the ACSE association response ([APPLICATION 1], ISO/IEC 8650-1,
// IEC 62056-5-3) read through the BER element reader into `AareParameters`.
//
// The tag number of each element of the AARE selects the field it fills; its
// class is not looked at. A builder collects the fields and, at the end, demands
// the three that every AARE carries: the application context name, the result
// and the result-source diagnostic. When several elements fill one field, the
// last one wins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "dlms/src/data_types/bit_string.hpp"
#include "dlms/src/enums.hpp"
#include "dlms/src/pdu.hpp"
#include "platform/src/ber_reader.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace dlms {

// Why a builder could not build: a mandatory field that was never set, or a
// value that does not validate (the AARE decoder only produces the former).
struct UninitializedField {
  std::string field_name;

  bool operator==(const UninitializedField&) const = default;
};
struct ValidationError {
  std::string text;

  bool operator==(const ValidationError&) const = default;
};
using BuilderError = std::variant<UninitializedField, ValidationError>;

// "`{}` must be initialized" with the field name, or the validation text.
[[nodiscard]] std::string display_text(const BuilderError& error);
// The variant name and the payload's debugging text: UninitializedField("result").
[[nodiscard]] std::string debug_text(const BuilderError& error);
// An ErrorReport whose message is the display text.
[[nodiscard]] platform::ErrorReport to_error_report(const BuilderError& error,
                                                    const char* file = __builtin_FILE(),
                                                    int line = __builtin_LINE());

// Collects the fields of an AARE. `protocol_version` starts at 0 and counts as
// set; every other slot starts unset. A setter replaces what its slot held.
class AareParametersBuilder {
 public:
  AareParametersBuilder& set_protocol_version(std::uint8_t value);
  AareParametersBuilder& set_application_context_name(platform::ObjectIdentifier value);
  AareParametersBuilder& set_result(DlmsAssociationResult value);
  AareParametersBuilder& set_result_src_diagnostic(DlmsSourceDiagnostic value);
  AareParametersBuilder& set_responding_ap_title(std::uint8_t value);
  AareParametersBuilder& set_responding_ae_qualifier(platform::Bytes value);
  AareParametersBuilder& set_responding_ap_invocation_id(std::uint8_t value);
  AareParametersBuilder& set_responding_ae_invocation_id(std::uint8_t value);
  AareParametersBuilder& set_responder_acse_requirements(BitString value);
  AareParametersBuilder& set_mechanism_name(platform::ObjectIdentifier value);
  AareParametersBuilder& set_responding_authentication_value(BitString value);
  AareParametersBuilder& set_implementation_information(platform::Bytes value);
  AareParametersBuilder& set_user_information(platform::Bytes value);

  // The parameters, or UninitializedField naming the first unset of
  // `application_context_name`, `result` and `result_src_diagnostic`. Moves the
  // slots' values out; the builder is spent afterwards.
  [[nodiscard]] std::variant<AareParameters, BuilderError> build() &&;

 private:
  std::uint8_t protocol_version_ = 0;
  std::optional<platform::ObjectIdentifier> application_context_name_;
  std::optional<DlmsAssociationResult> result_;
  std::optional<DlmsSourceDiagnostic> result_src_diagnostic_;
  std::optional<std::uint8_t> responding_ap_title_;
  std::optional<platform::Bytes> responding_ae_qualifier_;
  std::optional<std::uint8_t> responding_ap_invocation_id_;
  std::optional<std::uint8_t> responding_ae_invocation_id_;
  std::optional<BitString> responder_acse_requirements_;
  std::optional<platform::ObjectIdentifier> mechanism_name_;
  std::optional<BitString> responding_authentication_value_;
  std::optional<platform::Bytes> implementation_information_;
  std::optional<platform::Bytes> user_information_;
};

// Reads the first BER element of `bytes` and returns the absolute object
// identifier whose content bytes are that element's content bytes, whatever its
// class and tag; bytes after it are ignored and the arcs are not validated. Fails
// only with the reader's error when no complete element can be read.
[[nodiscard]] platform::Result<platform::ObjectIdentifier> oid_from_first_element(
    platform::ByteView bytes);

// Decodes one AARE from `bytes`, which start at its tag byte 0x61; bytes after
// the AARE are ignored. Fails with the reader's error for an element that cannot
// be read, "Invalid BER object [Expected=Application, Found={}]" and
// "Invalid BER tag [Expected=1, Found={}]" for an outer element that is not
// [APPLICATION 1], "out of range integral type conversion attempted" for a tag
// number above 255 or a result or diagnostic of 256 and more,
// "Unexpected Aare context type" for a tag number the AARE does not define,
// "Unknown Association Result code: {}", "Unknown diagnostic code: {}", the bit
// string's messages for the ACSE requirements and the authentication value, and
// "`{}` must be initialized" for a missing mandatory field.
//
// The elements 0, 4, 6, 7 and 9 never fail the decode. Protocol version [0]
// (IMPLICIT BIT STRING): 1 when its version1 bit is set. Responding AP title [4],
// AP invocation id [6] and AE invocation id [7] (EXPLICIT): the inner INTEGER when
// it lies in 0..255. Mechanism name [9] (IMPLICIT OBJECT IDENTIFIER): its content
// bytes when there are any. Content that does not read so leaves the field as it
// was.
[[nodiscard]] platform::Result<AareParameters> decode_aare(platform::ByteView bytes);

}  // namespace dlms
