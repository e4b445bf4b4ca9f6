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

// --- A-XDR data values ---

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

// --- AARQ parameters ---

// --- response decoding ---

// --- AARE decoding ---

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
