#include "dlms/src/data_types/bit_string.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/src/ber_reader.hpp"
#include "test_hex.hpp"

namespace dlms {
namespace {

using test_support::from_hex;

// Reads `element_hex` with the BER reader and converts it; returns the debugging
// text of the bit string or the error text.
std::string convert(const char* element_hex) {
  const platform::Bytes bytes = from_hex(element_hex);
  auto read = platform::read_ber_element(bytes);
  if (!read) return "reader: " + read.error().text();
  auto bits = bit_string_from_ber(read->element);
  return bits ? debug_text(*bits) : bits.error().text();
}

TEST(BitString, FromBerElement) {
  struct Case {
    const char* name;
    const char* element;
    const char* expected;
  };
  const Case cases[] = {
      // AARE responder-acse-requirements, as meters send it.
      {"context-specific [8]", "88 02 07 80", "BitString { num_bits: 1, data: [128] }"},
      {"universal BIT STRING", "03 02 00 A5", "BitString { num_bits: 8, data: [165] }"},
      {"universal, unused bits", "03 03 04 AB C0", "BitString { num_bits: 12, data: [171, 192] }"},
      {"universal, no data", "03 01 00", "BitString { num_bits: 0, data: [] }"},
      {"raw content 03 FF", "83 02 03 FF", "BitString { num_bits: 5, data: [255] }"},
      {"raw, indefinite length", "A8 80 04 00 00 00", "BitString { num_bits: 4, data: [0] }"},
      {"raw, universal type not decoded", "09 02 00 FF", "BitString { num_bits: 8, data: [255] }"},
      // AARE responding-authentication-value AA 0A 80 08 "P6wRJ21F" (oracle capture
      // "aare-no-ciher-hls-ok"): the first content byte 0x80 counts 128 unused bits
      // of 72, and the count wraps.
      {"unused bits beyond the data", "AA 0A 80 08 50 36 77 52 4A 32 31 46",
       "BitString { num_bits: 18446744073709551560, data: [8, 80, 54, 119, 82, 74, 50, 49, 70] }"},
      {"raw content of one byte", "88 01 00", "Not enough data to cast to BitString"},
      {"empty raw content", "88 00", "Not enough data to cast to BitString"},
      {"universal INTEGER", "02 01 05", "Unable to cast variant to BitString"},
      {"universal OCTET STRING", "04 02 07 80", "Unable to cast variant to BitString"},
      {"universal BOOLEAN", "01 01 FF", "Unable to cast variant to BitString"},
      {"universal SEQUENCE", "30 04 03 02 07 80", "Unable to cast variant to BitString"},
      {"universal NULL", "05 00", "Unable to cast variant to BitString"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(convert(c.element), c.expected);
  }
}

TEST(BitString, RecordOwnsItsBytes) {
  platform::Bytes bytes = from_hex("88 02 07 80");
  auto read = platform::read_ber_element(bytes);
  ASSERT_TRUE(read);
  auto bits = bit_string_from_ber(read->element);
  ASSERT_TRUE(bits);
  bytes.assign(bytes.size(), 0);
  EXPECT_EQ(*bits, (BitString{1, {0x80}}));
}

// Expected bits as a string of '0', '1' and 'x' (index out of bounds).
std::string bits_of(const BitString& bits, std::uint64_t count) {
  std::string text;
  for (std::uint64_t i = 0; i < count; ++i) {
    auto bit = get_bit(bits, i);
    if (!bit) {
      EXPECT_EQ(bit.error().text(), "index out of bounds");
      text += 'x';
    } else {
      text += *bit ? '1' : '0';
    }
  }
  return text;
}

TEST(BitString, GetBitChecksBothBounds) {
  struct Case {
    const char* name = "";
    BitString bits;
    std::uint64_t count = 0;
    const char* expected = "";
  };
  const Case cases[] = {
      {"one bit", {1, {0x80}}, 3, "1xx"},
      {"A5", {8, {0xA5}}, 9, "10100101x"},
      // Raw content 03 FF: the byte holds ones past the fifth bit, which are not bits.
      {"five of eight", {5, {0xFF}}, 7, "11111xx"},
      {"more bits claimed than bytes", {100, {0x0F}}, 10, "00001111xx"},
      {"empty", {0, {}}, 2, "xx"},
      {"bytes but no bits", {0, {0xFF}}, 1, "x"},
      {"second byte", {16, {0x00, 0x01}}, 17, "0000000000000001x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bits_of(c.bits, c.count), c.expected);
  }
  const BitString huge{std::numeric_limits<std::uint64_t>::max(), {0xFF}};
  EXPECT_FALSE(get_bit(huge, std::numeric_limits<std::uint64_t>::max()));
  EXPECT_FALSE(get_bit(huge, 8));
  EXPECT_TRUE(*get_bit(huge, 7));
}

TEST(BitString, DebugTextOfAnOptionalBitString) {
  EXPECT_EQ(debug_text(std::optional<BitString>()), "None");
  EXPECT_EQ(debug_text(std::optional<BitString>(BitString{})),
            "Some(BitString { num_bits: 0, data: [] })");
  EXPECT_EQ(debug_text(std::optional<BitString>(BitString{1, {0x80}})),
            "Some(BitString { num_bits: 1, data: [128] })");
}

}  // namespace
}  // namespace dlms
