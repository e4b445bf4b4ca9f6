/*
 * Checks the hex formatters and the UTF-8 decoder that takes one sequence per call. The decoder
 * test is a table: each row gives input bytes with the expected code point, length and incomplete
 * flag, and a single loop decodes each row from offset 0.
 */
#include "platform/src/format.hpp"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/src/bytes.hpp"
#include "platform/src/utf8.hpp"
#include "test_hex.hpp"

namespace platform {
namespace {

using test_support::from_hex;

TEST(Format, HexFamilyIsLowerCase) {
  const Bytes bytes = from_hex("00 0A 7E FF");
  EXPECT_EQ(hex(bytes), "000a7eff");
  EXPECT_EQ(spaced_hex(bytes), "00 0a 7e ff");
  EXPECT_EQ(spaced_hex(from_hex("")), "");
  // Bytes are appended as two digits after the existing text, so 0x0A gives "0a"; hex_number below
  // pads nothing, so 14 gives "e".
  std::string text = "x";
  append_hex_byte(text, 0x0A);
  append_hex_byte(text, 0xBC);
  EXPECT_EQ(text, "x0abc");
  EXPECT_EQ(hex_number(0), "0");
  EXPECT_EQ(hex_number(14), "e");
  EXPECT_EQ(hex_number(0xFFFD), "fffd");
  EXPECT_EQ(hex_number(0xFFFFFFFFFFFFFFFFULL), "ffffffffffffffff");
}

TEST(Utf8, OneSequenceAtATime) {
  struct Case {
    const char* name;
    const char* bytes;
    std::uint32_t code_point;  // 0xFFFFFFFF: a bad sequence
    // For a bad sequence this counts the bytes up to the one that breaks it: E2 82 41 gives 2,
    // leaving 41 to be decoded next, while E0 9F 80 gives 1 because 9F cannot follow E0.
    std::size_t length;
    // True when the input stops inside a sequence that is valid so far, as with F0 9F 98.
    bool incomplete;
  };
  // Lies above 0x10FFFF, so it cannot clash with a real code point.
  constexpr std::uint32_t kBad = 0xFFFFFFFF;
  static constexpr Case kCases[] = {
      {"ASCII", "41", 0x41, 1, false},
      {"two bytes", "C3 A9", 0xE9, 2, false},
      {"three bytes", "E2 82 AC", 0x20AC, 3, false},
      {"four bytes", "F0 9F 98 80", 0x1F600, 4, false},
      {"highest code point", "F4 8F BF BF", 0x10FFFF, 4, false},
      {"lone continuation", "80", kBad, 1, false},
      {"overlong lead", "C0 80", kBad, 1, false},
      {"lead above F4", "F5 80 80 80", kBad, 1, false},
      {"overlong three bytes", "E0 9F 80", kBad, 1, false},
      {"surrogate", "ED A0 80", kBad, 1, false},
      {"above U+10FFFF", "F4 90 80 80", kBad, 1, false},
      {"bad third byte", "E2 82 41", kBad, 2, false},
      {"ends inside", "F0 9F 98", kBad, 3, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = from_hex(c.bytes);
    const Utf8Step step = next_utf8_sequence(bytes, 0);
    EXPECT_EQ(step.code_point.value_or(kBad), c.code_point);
    EXPECT_EQ(step.length, c.length);
    EXPECT_EQ(step.incomplete, c.incomplete);
  }
}

}  // namespace
}  // namespace platform
