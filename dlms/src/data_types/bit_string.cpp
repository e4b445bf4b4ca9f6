#include "dlms/src/data_types/bit_string.hpp"

#include <variant>

#include "dlms/src/debug_text.hpp"
#include "dlms/src/errors.hpp"
#include "platform/src/format.hpp"

namespace dlms {

namespace {

constexpr std::uint8_t kFirstBitMask = 0x80;

// Content laid out as a BIT STRING's: the unused-bit count, then the data.
BitString from_counted_bytes(std::uint8_t unused_bits, platform::ByteView data) {
  // Unsigned arithmetic: a count above the bits present wraps modulo 2^64, which
  // is harmless because every reader of bits checks the bytes too.
  const std::uint64_t num_bits = std::uint64_t{8} * data.size() - unused_bits;
  return BitString{num_bits, platform::Bytes(data.begin(), data.end())};
}

}  // namespace

platform::Result<BitString> bit_string_from_ber(const platform::BerElement& element) {
  if (const auto* bits = std::get_if<platform::BerBitString>(&element.content)) {
    return from_counted_bytes(bits->unused_bits, bits->data);
  }
  if (const auto* raw = std::get_if<platform::BerRaw>(&element.content)) {
    // The AARE's context-specific elements ([8] responder-acse-requirements,
    // [10] responding-authentication-value) arrive with raw content.
    if (raw->bytes.size() < 2) return errors::bit_string_too_short();
    return from_counted_bytes(raw->bytes[0], raw->bytes.subspan(1));
  }
  return errors::not_a_bit_string();
}

platform::Result<bool> get_bit(const BitString& bits, std::uint64_t index) {
  const std::uint64_t byte_index = index / 8;
  if (index >= bits.num_bits || byte_index >= bits.data.size()) {
    return errors::bit_index_out_of_bounds();
  }
  const auto mask = static_cast<std::uint8_t>(kFirstBitMask >> (index % 8));
  return (bits.data[byte_index] & mask) != 0;
}

std::string debug_text(const BitString& bits) {
  return RecordText("BitString")
      .field("num_bits", platform::dec(bits.num_bits))
      .field("data", byte_list_text(bits.data))
      .finish();
}

std::string debug_text(const std::optional<BitString>& bits) {
  return optional_text(bits, [](const BitString& b) { return debug_text(b); });
}

}  // namespace dlms
