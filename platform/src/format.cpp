/*
 * Builds the text of numbers, bytes and message patterns. Integers go through std::to_chars into a
 * stack buffer long enough for the widest 64-bit value, and just the written part is copied into
 * the string. The byte formatters share append_hex_byte(), which splits a byte into its two
 * digits.
 */
#include "platform/src/format.hpp"

#include <array>
#include <charconv>

namespace platform {

std::string dec(std::uint64_t value) {
  std::array<char, 24> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  (void)error;  // 24 characters always hold a 64-bit number
  // std::to_chars writes no terminating zero, so the string is built from the range that stops at
  // `end`.
  return {digits.data(), end};
}

std::string dec(std::int64_t value) {
  std::array<char, 24> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  (void)error;
  return {digits.data(), end};
}

void append_hex_byte(std::string& text, std::uint8_t byte) {
  static constexpr std::string_view kDigits = "0123456789abcdef";
  text.push_back(kDigits[byte >> 4U]);
  text.push_back(kDigits[byte & 0x0FU]);
}

std::string hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) append_hex_byte(text, byte);
  return text;
}

std::string spaced_hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const std::uint8_t byte : bytes) {
    // A byte adds two digits, so an empty text means the first byte.
    if (!text.empty()) text.push_back(' ');
    append_hex_byte(text, byte);
  }
  return text;
}

std::string hex_number(std::uint64_t value) {
  std::array<char, 16> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
  (void)error;  // 16 characters always hold a 64-bit number in hex
  return {digits.data(), end};
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string text;
  text.reserve(pattern.size() + 16);
  const auto* next = arguments.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' &&
        next != arguments.end()) {
      // Inserted text is not scanned again: fill("{}{}", {"{}", "x"}) gives "{}x".
      text += *next++;
      ++i;
    } else {
      text.push_back(pattern[i]);
    }
  }
  return text;
}

}  // namespace platform
