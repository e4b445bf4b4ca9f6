// Every message text of the DLMS/COSEM core, one small function per kind of
// message, so that the sentences callers see are reviewed in one place.
// Numbers are written in decimal through platform::dec.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/src/error_report.hpp"
#include "platform/src/format.hpp"

namespace dlms::errors {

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

// A length, count or bit-string size too large for the encoder's limits (the
// wording of a failed narrowing conversion).
inline platform::ErrorReport integral_out_of_range(const char* file = __builtin_FILE(),
                                                   int line = __builtin_LINE()) {
  return platform::ErrorReport("out of range integral type conversion attempted", file, line);
}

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

// The text of the Unknown value that stands in for an array element that
// failed to decode.
inline std::string unable_to_cast_data() {
  return "Unable to cast data";
}

// A value nested deeper than the decoder's depth limit.
inline platform::ErrorReport axdr_nesting_too_deep(std::size_t limit,
                                                   const char* file = __builtin_FILE(),
                                                   int line = __builtin_LINE()) {
  return platform::ErrorReport(
      "DLMS data nested too deeply [Max=" + platform::dec(std::uint64_t{limit}) + "]", file, line);
}

// --- bit strings ---

inline std::string bit_string_too_short() {
  return "Not enough data to cast to BitString";
}

inline std::string not_a_bit_string() {
  return "Unable to cast variant to BitString";
}

inline std::string bit_index_out_of_bounds() {
  return "index out of bounds";
}

// --- PDU encoding (requests) ---

// A response PDU given to the request encoder; `pdu_text` is its debugging text.
// The message has no closing bracket.
inline std::string invalid_pdu_request(std::string_view pdu_text) {
  return "Error, invalid pdu request received,[Expected: AARQ, ReadRequest; Received: " +
         std::string(pdu_text);
}

inline std::string too_many_read_variables(std::uint64_t count) {
  return "Unable to read more than 255 variables [Found=" + platform::dec(count) + "]";
}

inline std::string too_many_get_attributes(std::uint64_t count) {
  return "Unable to get more than 255 attributes [Found=" + platform::dec(count) + "]";
}

// The content of an AARQ does not fit in 255 bytes.
inline std::string aarq_too_long() {
  return "out of range integral type conversion attempted";
}

inline std::string unsupported_protocol_version(std::uint8_t version) {
  return "Unsupported AARQ protocol version [Expected=0 or 1, Found=" + platform::dec(version) +
         "]";
}

// --- AARQ parameters ---

inline std::string invalid_conformance() {
  return "Invalid conformance value";
}

// Context around every failure of the low-level security fields.
inline std::string error_creating_aarq_parameters() {
  return "Error creating AARQ parameters";
}

// `length` is the password's length in bytes plus 2 (never the password).
inline std::string password_too_long(std::uint64_t length) {
  return "Error setting password length, too long [Found=" + platform::dec(length) + " bytes]";
}

inline std::string high_level_authentication_unsupported() {
  return "High level authentication is not supported";
}

// --- response decoding ---

inline std::string bad_llc_bytes() {
  return "Bad LLC bytes received";
}

// The buffer held the LLC header and nothing after it.
inline std::string missing_apdu() {
  return "No APDU after the LLC header";
}

inline std::string unexpected_command() {
  return "Unexpected command received";
}

inline std::string invalid_pdu_length() {
  return "Invalid pdu length";
}

// Context around every failure of the AARE decoder.
inline std::string error_parsing_aare() {
  return "Error parsing aare object";
}

// Context around a failed GET body; the whole message of a failed READ body.
inline std::string unsupported_data() {
  return "Unsupported data received";
}

// A Get-Response-With-List.
inline std::string unexpected_response() {
  return "Unexpected response received";
}

inline std::string unsupported_read_block_number() {
  return "Unsupported read response: BlockNumber";
}

// `result_text` is the data-access result's text ("Hardware fault").
inline std::string data_access_error(std::string_view result_text) {
  return platform::fill("Data access error: {}", {result_text});
}

// --- AARE decoding ---

// `class_text` is the BER class text ("CONTEXT-SPECIFIC").
inline std::string invalid_aare_class(std::string_view class_text) {
  return platform::fill("Invalid BER object [Expected=Application, Found={}]", {class_text});
}

// `tag_text` is the BER tag text ("Sequence", "Tag(14 / 0xe)").
inline std::string invalid_aare_tag(std::string_view tag_text) {
  return platform::fill("Invalid BER tag [Expected=1, Found={}]", {tag_text});
}

// A tag number, result or diagnostic that does not fit one byte.
inline std::string aare_value_out_of_range() {
  return "out of range integral type conversion attempted";
}

// A builder's mandatory field that was never set.
inline std::string field_must_be_initialized(std::string_view field_name) {
  return platform::fill("`{}` must be initialized", {field_name});
}

// --- server addresses ---

inline std::string invalid_formula() {
  return "Invalid formula given";
}

inline std::string number_expected_after_plus() {
  return "After '+' symbol, this expect a number";
}

// Ten times the length of the token after "SN" does not fit in 32 bits.
inline std::string formula_token_too_long() {
  return "out of range integral type conversion attempted";
}

// A token other than "SN" or "+" where an operator is expected; `token` is
// shown escaped and shortened.
inline std::string unexpected_formula_token(std::uint64_t index, std::string_view token) {
  return platform::fill("Unexpected token in formula [Index={}, Token=\"{}\"]",
                        {platform::dec(index), token});
}

}  // namespace dlms::errors
