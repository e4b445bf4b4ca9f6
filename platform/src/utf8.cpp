#include "platform/src/utf8.hpp"

namespace platform {

namespace {

constexpr std::uint8_t kAsciiEnd = 0x80;
constexpr std::uint8_t kContinuationLow = 0x80;
constexpr std::uint8_t kContinuationHigh = 0xBF;
constexpr std::uint8_t kContinuationPayload = 0x3F;
constexpr unsigned kBitsPerContinuation = 6;

}  // namespace

Utf8Step next_utf8_sequence(std::span<const std::uint8_t> text, std::size_t index) {
  const std::uint8_t first = text[index];
  if (first < kAsciiEnd) return {first, 1, false};
  // The width of the sequence, the payload bits of its first byte, and the range
  // its second byte must lie in, which excludes overlong forms, surrogates and
  // code points above U+10FFFF.
  std::size_t width = 0;
  std::uint32_t code = 0;
  std::uint8_t second_low = kContinuationLow;
  std::uint8_t second_high = kContinuationHigh;
  if (first >= 0xC2 && first <= 0xDF) {
    width = 2;
    code = first & 0x1FU;
  } else if (first >= 0xE0 && first <= 0xEF) {
    width = 3;
    code = first & 0x0FU;
    if (first == 0xE0) second_low = 0xA0;
    if (first == 0xED) second_high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    width = 4;
    code = first & 0x07U;
    if (first == 0xF0) second_low = 0x90;
    if (first == 0xF4) second_high = 0x8F;
  } else {
    return {std::nullopt, 1, false};
  }
  for (std::size_t offset = 1; offset < width; ++offset) {
    if (index + offset >= text.size()) return {std::nullopt, offset, true};
    const std::uint8_t byte = text[index + offset];
    const std::uint8_t low = offset == 1 ? second_low : kContinuationLow;
    const std::uint8_t high = offset == 1 ? second_high : kContinuationHigh;
    if (byte < low || byte > high) return {std::nullopt, offset, false};
    code = (code << kBitsPerContinuation) | (byte & kContinuationPayload);
  }
  return {code, width, false};
}

}  // namespace platform
