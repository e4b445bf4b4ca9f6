// Every message text of the DLMS/COSEM core, one small function per kind of
// message, so that the sentences callers see are reviewed in one place. Each
// function returns the ErrorReport itself, located at its caller's line (the
// defaulted `file` and `line`); a context message wraps a failure with
// `with_context(errors::...())`. Numbers are written in decimal through
// platform::dec.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/src/error_report.hpp"
#include "platform/src/format.hpp"

namespace dlms::errors {

// --- shared by several parts ---

// The wording of a failed narrowing conversion, for every number too large for
// its place: an A-XDR length, count or bit-string size above the encoder's 255,
// AARQ content of 256 bytes or more, an AARE tag number, result or diagnostic
// above 255, and ten times the length of the token after "SN" in an address
// formula beyond 32 bits.
inline platform::ErrorReport integral_out_of_range(const char* file = __builtin_FILE(),
                                                   int line = __builtin_LINE()) {
  return platform::ErrorReport("out of range integral type conversion attempted", file, line);
}

// --- enumerations: code-to-member conversions ---

inline platform::ErrorReport unknown_data_type_code(std::uint8_t code,
                                                    const char* file = __builtin_FILE(),
                                                    int line = __builtin_LINE()) {
  return platform::ErrorReport("Unknown Data Type code : " + platform::dec(code), file, line);
}

inline platform::ErrorReport unknown_association_result_code(std::uint8_t code,
                                                             const char* file = __builtin_FILE(),
                                                             int line = __builtin_LINE()) {
  return platform::ErrorReport("Unknown Association Result code: " + platform::dec(code), file,
                               line);
}

inline platform::ErrorReport unknown_diagnostic_code(std::uint8_t code,
                                                     const char* file = __builtin_FILE(),
                                                     int line = __builtin_LINE()) {
  return platform::ErrorReport("Unknown diagnostic code: " + platform::dec(code), file, line);
}

inline platform::ErrorReport invalid_data_access_result(const char* file = __builtin_FILE(),
                                                        int line = __builtin_LINE()) {
  return platform::ErrorReport("Invalid value for Data Access Result", file, line);
}

inline platform::ErrorReport unsupported_dlms_command(std::uint8_t code,
                                                      const char* file = __builtin_FILE(),
                                                      int line = __builtin_LINE()) {
  return platform::ErrorReport("Unsupported Dlms Command: " + platform::dec(code), file, line);
}

inline platform::ErrorReport invalid_get_response(const char* file = __builtin_FILE(),
                                                  int line = __builtin_LINE()) {
  return platform::ErrorReport("Invalid get response received", file, line);
}

inline platform::ErrorReport invalid_get_data_result(const char* file = __builtin_FILE(),
                                                     int line = __builtin_LINE()) {
  return platform::ErrorReport("Invalid get data result received", file, line);
}

inline platform::ErrorReport invalid_single_read_response(const char* file = __builtin_FILE(),
                                                          int line = __builtin_LINE()) {
  return platform::ErrorReport("Invalid value for DlmsSingleReadResponse", file, line);
}

inline platform::ErrorReport unexpected_aare_context_type(const char* file = __builtin_FILE(),
                                                          int line = __builtin_LINE()) {
  return platform::ErrorReport("Unexpected Aare context type", file, line);
}

// --- A-XDR data values ---

inline platform::ErrorReport bcd_not_implemented(const char* file = __builtin_FILE(),
                                                 int line = __builtin_LINE()) {
  return platform::ErrorReport("Binary Coded Decimal data type not implemented yet", file, line);
}

// Two blanks between "type" and "not": the text callers already match on.
inline platform::ErrorReport by_ref_not_implemented(const char* file = __builtin_FILE(),
                                                    int line = __builtin_LINE()) {
  return platform::ErrorReport("ByRef data type  not implemented yet", file, line);
}

// `length` is the bad sequence's length (1 to 3), `index` the count of valid
// bytes before it.
inline platform::ErrorReport invalid_utf8_sequence(std::size_t length, std::size_t index,
                                                   const char* file = __builtin_FILE(),
                                                   int line = __builtin_LINE()) {
  return platform::ErrorReport(
      platform::fill("invalid utf-8 sequence of {} bytes from index {}",
                     {platform::dec(std::uint64_t{length}), platform::dec(std::uint64_t{index})}),
      file, line);
}

inline platform::ErrorReport incomplete_utf8_sequence(std::size_t index,
                                                      const char* file = __builtin_FILE(),
                                                      int line = __builtin_LINE()) {
  return platform::ErrorReport(
      "incomplete utf-8 byte sequence from index " + platform::dec(std::uint64_t{index}), file,
      line);
}

// Not an error: the text of the Unknown value that stands in for an array
// element that failed to decode.
inline constexpr std::string_view kUnableToCastData = "Unable to cast data";

// A value nested deeper than the decoder's depth limit.
inline platform::ErrorReport axdr_nesting_too_deep(std::size_t limit,
                                                   const char* file = __builtin_FILE(),
                                                   int line = __builtin_LINE()) {
  return platform::ErrorReport(
      "DLMS data nested too deeply [Max=" + platform::dec(std::uint64_t{limit}) + "]", file, line);
}

// --- bit strings ---

inline platform::ErrorReport bit_string_too_short(const char* file = __builtin_FILE(),
                                                  int line = __builtin_LINE()) {
  return platform::ErrorReport("Not enough data to cast to BitString", file, line);
}

inline platform::ErrorReport not_a_bit_string(const char* file = __builtin_FILE(),
                                              int line = __builtin_LINE()) {
  return platform::ErrorReport("Unable to cast variant to BitString", file, line);
}

inline platform::ErrorReport bit_index_out_of_bounds(const char* file = __builtin_FILE(),
                                                     int line = __builtin_LINE()) {
  return platform::ErrorReport("index out of bounds", file, line);
}

// --- PDU encoding (requests) ---

// A response PDU given to the request encoder; `pdu_text` is its debugging text.
// The message has no closing bracket.
inline platform::ErrorReport invalid_pdu_request(std::string_view pdu_text,
                                                 const char* file = __builtin_FILE(),
                                                 int line = __builtin_LINE()) {
  return platform::ErrorReport(
      "Error, invalid pdu request received,[Expected: AARQ, ReadRequest; Received: " +
          std::string(pdu_text),
      file, line);
}

inline platform::ErrorReport too_many_read_variables(std::uint64_t count,
                                                     const char* file = __builtin_FILE(),
                                                     int line = __builtin_LINE()) {
  return platform::ErrorReport(
      "Unable to read more than 255 variables [Found=" + platform::dec(count) + "]", file, line);
}

inline platform::ErrorReport too_many_get_attributes(std::uint64_t count,
                                                     const char* file = __builtin_FILE(),
                                                     int line = __builtin_LINE()) {
  return platform::ErrorReport(
      "Unable to get more than 255 attributes [Found=" + platform::dec(count) + "]", file, line);
}

inline platform::ErrorReport unsupported_protocol_version(std::uint8_t version,
                                                          const char* file = __builtin_FILE(),
                                                          int line = __builtin_LINE()) {
  return platform::ErrorReport(
      "Unsupported AARQ protocol version [Expected=0 or 1, Found=" + platform::dec(version) + "]",
      file, line);
}

// --- AARQ parameters ---

inline platform::ErrorReport invalid_conformance(const char* file = __builtin_FILE(),
                                                 int line = __builtin_LINE()) {
  return platform::ErrorReport("Invalid conformance value", file, line);
}

// Context around every failure of the low-level security fields.
inline platform::ErrorReport error_creating_aarq_parameters(const char* file = __builtin_FILE(),
                                                            int line = __builtin_LINE()) {
  return platform::ErrorReport("Error creating AARQ parameters", file, line);
}

// `length` is the password's length in bytes plus 2 (never the password).
inline platform::ErrorReport password_too_long(std::uint64_t length,
                                               const char* file = __builtin_FILE(),
                                               int line = __builtin_LINE()) {
  return platform::ErrorReport(
      "Error setting password length, too long [Found=" + platform::dec(length) + " bytes]", file,
      line);
}

inline platform::ErrorReport high_level_authentication_unsupported(
    const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  return platform::ErrorReport("High level authentication is not supported", file, line);
}

// --- response decoding ---

inline platform::ErrorReport bad_llc_bytes(const char* file = __builtin_FILE(),
                                           int line = __builtin_LINE()) {
  return platform::ErrorReport("Bad LLC bytes received", file, line);
}

// The buffer held the LLC header and nothing after it.
inline platform::ErrorReport missing_apdu(const char* file = __builtin_FILE(),
                                          int line = __builtin_LINE()) {
  return platform::ErrorReport("No APDU after the LLC header", file, line);
}

inline platform::ErrorReport unexpected_command(const char* file = __builtin_FILE(),
                                                int line = __builtin_LINE()) {
  return platform::ErrorReport("Unexpected command received", file, line);
}

inline platform::ErrorReport invalid_pdu_length(const char* file = __builtin_FILE(),
                                                int line = __builtin_LINE()) {
  return platform::ErrorReport("Invalid pdu length", file, line);
}

// Context around every failure of the AARE decoder.
inline platform::ErrorReport error_parsing_aare(const char* file = __builtin_FILE(),
                                                int line = __builtin_LINE()) {
  return platform::ErrorReport("Error parsing aare object", file, line);
}

// Context around a failed GET body; the whole message of a failed READ body.
inline platform::ErrorReport unsupported_data(const char* file = __builtin_FILE(),
                                              int line = __builtin_LINE()) {
  return platform::ErrorReport("Unsupported data received", file, line);
}

// A Get-Response-With-List.
inline platform::ErrorReport unexpected_response(const char* file = __builtin_FILE(),
                                                 int line = __builtin_LINE()) {
  return platform::ErrorReport("Unexpected response received", file, line);
}

inline platform::ErrorReport unsupported_read_block_number(const char* file = __builtin_FILE(),
                                                           int line = __builtin_LINE()) {
  return platform::ErrorReport("Unsupported read response: BlockNumber", file, line);
}

// `result_text` is the data-access result's text ("Hardware fault").
inline platform::ErrorReport data_access_error(std::string_view result_text,
                                               const char* file = __builtin_FILE(),
                                               int line = __builtin_LINE()) {
  return platform::ErrorReport(platform::fill("Data access error: {}", {result_text}), file, line);
}

// --- AARE decoding ---

// `class_text` is the BER class text ("CONTEXT-SPECIFIC").
inline platform::ErrorReport invalid_aare_class(std::string_view class_text,
                                                const char* file = __builtin_FILE(),
                                                int line = __builtin_LINE()) {
  return platform::ErrorReport(
      platform::fill("Invalid BER object [Expected=Application, Found={}]", {class_text}), file,
      line);
}

// `tag_text` is the BER tag text ("Sequence", "Tag(14 / 0xe)").
inline platform::ErrorReport invalid_aare_tag(std::string_view tag_text,
                                              const char* file = __builtin_FILE(),
                                              int line = __builtin_LINE()) {
  return platform::ErrorReport(platform::fill("Invalid BER tag [Expected=1, Found={}]", {tag_text}),
                               file, line);
}

// A builder's mandatory field that was never set.
inline platform::ErrorReport field_must_be_initialized(std::string_view field_name,
                                                       const char* file = __builtin_FILE(),
                                                       int line = __builtin_LINE()) {
  return platform::ErrorReport(platform::fill("`{}` must be initialized", {field_name}), file,
                               line);
}

// --- server addresses ---

inline platform::ErrorReport invalid_formula(const char* file = __builtin_FILE(),
                                             int line = __builtin_LINE()) {
  return platform::ErrorReport("Invalid formula given", file, line);
}

inline platform::ErrorReport number_expected_after_plus(const char* file = __builtin_FILE(),
                                                        int line = __builtin_LINE()) {
  return platform::ErrorReport("After '+' symbol, this expect a number", file, line);
}

// A token other than "SN" or "+" where an operator is expected; `token` is
// shown escaped and shortened.
inline platform::ErrorReport unexpected_formula_token(std::uint64_t index, std::string_view token,
                                                      const char* file = __builtin_FILE(),
                                                      int line = __builtin_LINE()) {
  return platform::ErrorReport(
      platform::fill("Unexpected token in formula [Index={}, Token=\"{}\"]",
                     {platform::dec(index), token}),
      file, line);
}

}  // namespace dlms::errors
