// The few formatters that the error messages need (<format> is not available).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Decimal text of an integer: no sign for unsigned values, no padding.
[[nodiscard]] std::string dec(std::uint64_t value);
[[nodiscard]] std::string dec(std::int64_t value);
[[nodiscard]] inline std::string dec(std::uint32_t value) {
  return dec(std::uint64_t{value});
}
[[nodiscard]] inline std::string dec(std::int32_t value) {
  return dec(std::int64_t{value});
}
[[nodiscard]] inline std::string dec(std::uint16_t value) {
  return dec(std::uint64_t{value});
}
[[nodiscard]] inline std::string dec(std::int16_t value) {
  return dec(std::int64_t{value});
}
[[nodiscard]] inline std::string dec(std::uint8_t value) {
  return dec(std::uint64_t{value});
}
[[nodiscard]] inline std::string dec(std::int8_t value) {
  return dec(std::int64_t{value});
}

// Hexadecimal text, always in lower-case digits, in two forms: bytes take two
// digits each, a number takes as few digits as it needs.

// The bytes, two digits each, no separators: "007eff".
[[nodiscard]] std::string hex(std::span<const std::uint8_t> bytes);

// The bytes, two digits each, separated by single blanks: "00 7e ff".
[[nodiscard]] std::string spaced_hex(std::span<const std::uint8_t> bytes);

// Appends the two digits of one byte to `text`: "0a" for 10.
void append_hex_byte(std::string& text, std::uint8_t byte);

// A number without leading zeros ("0" for zero): "e" for 14, "fffd" for 65533.
[[nodiscard]] std::string hex_number(std::uint64_t value);

// Replaces each "{}" of `pattern`, left to right, with the next argument; a "{}"
// with no argument left stays as it is, and arguments beyond the last "{}" are
// ignored: fill("Packet too large [Max={}, Found={}]", {dec(2047), dec(n)}).
[[nodiscard]] std::string fill(std::string_view pattern,
                               std::initializer_list<std::string_view> arguments);

}  // namespace platform
