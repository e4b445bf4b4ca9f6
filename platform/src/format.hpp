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

// Lower-case hexadecimal text of the bytes, two digits each, no separators.
[[nodiscard]] std::string hex(std::span<const std::uint8_t> bytes);

// Replaces each "{}" of `pattern`, left to right, with the next argument; a "{}"
// with no argument left stays as it is, and arguments beyond the last "{}" are
// ignored: fill("Packet too large [Max={}, Found={}]", {dec(2047), dec(n)}).
[[nodiscard]] std::string fill(std::string_view pattern,
                               std::initializer_list<std::string_view> arguments);

}  // namespace platform
