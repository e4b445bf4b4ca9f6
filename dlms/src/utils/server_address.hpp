// HDLC server addresses of a meter: from an upper and a lower address, or from a
// logical address and a small formula over the meter's serial number.
//
// A formula is a text of tokens separated by single blanks (two blanks in a row,
// or a blank at either end, give an empty token). "SN % N" takes the serial
// number modulo N, "SN N" gives N + 10 x (length of the token N), "+ N" adds N;
// each "SN" form replaces the value so far, which starts at 0. A number is an
// optional "+" and one or more decimal digits, at most 4294967295. All arithmetic
// is unsigned 32-bit and wraps. Evaluation reads each token at most twice, so any
// formula ends promptly.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/src/result.hpp"

namespace dlms {

// The formula used when the caller gives an empty one.
inline constexpr std::string_view kDefaultAddressFormula = "SN % 10000 + 1000";

// Packs an upper and a lower address: 7 + 7 bits when both are below 0x80,
// otherwise 14 + 14 bits when both are below 0x4000, otherwise 0 (no error).
[[nodiscard]] std::uint32_t get_server_address(std::uint32_t upper, std::uint32_t lower);

// Evaluates an address formula over a serial number. Fails with
// "Invalid formula given" when "SN" is the last token, "SN %" has nothing after
// it, or the token after "SN" is neither "%" nor a number other than 0; with
// "After '+' symbol, this expect a number" when "+" is the last token or is not
// followed by a number other than 0; with
// "out of range integral type conversion attempted" when ten times the length of
// the number after "SN" does not fit in 32 bits; and with
// "Unexpected token in formula [Index={}, Token=\"{}\"]" for any other token where
// an operator is expected (the token's position counted from 0, and its text,
// escaped and cut after 32 bytes).
[[nodiscard]] platform::Result<std::uint32_t> evaluate_address_formula(std::string_view formula,
                                                                       std::uint32_t serial_number);

// (logical address << 14) OR the formula's value over the serial number, in 32
// bits: logical-address bits above bit 17 are lost, and a value of 0x4000 or more
// overlaps the logical part. An empty formula means `kDefaultAddressFormula`.
// Fails with the evaluation's error.
[[nodiscard]] platform::Result<std::uint32_t> get_server_address_from_serial_number(
    std::uint32_t serial_number, std::uint32_t logical_address, std::string_view formula);

}  // namespace dlms
