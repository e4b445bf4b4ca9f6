/*
 * Checks the byte reader, writer and buffer and the text formatting helpers against fixed byte
 * strings and literal texts. The reader tests run as one sequence on a single reader, so each
 * expectation depends on the position left by the calls before it. The buffer test does the same,
 * and compares the buffer with a plain vector that receives the same edits.
 */
#include "platform/src/bytes.hpp"

#include <gtest/gtest.h>

#include "platform/src/format.hpp"
#include "test_hex.hpp"

namespace platform {
namespace {

using test_support::from_hex;

TEST(ByteReader, ReadsBigEndianAndFailsWithoutMoving) {
  const Bytes bytes = from_hex("01 02 03 04 05 06 07 08 09 0A 0B");
  ByteReader reader(bytes);
  EXPECT_EQ(*reader.peek_u8(), 0x01);
  EXPECT_EQ(*reader.read_u8(), 0x01);
  EXPECT_EQ(*reader.read_u16_be(), 0x0203);
  EXPECT_EQ(*reader.read_u32_be(), 0x04050607U);
  EXPECT_EQ(reader.position(), 7U);

  // Seven of the eleven bytes are consumed, so four remain for an eight-byte read. The failure
  // must leave the position at 7, because the next read is expected to start at 08.
  auto too_long = reader.read_u64_be();
  ASSERT_FALSE(too_long);
  EXPECT_TRUE(too_long.error().is_end_of_input());
  EXPECT_EQ(too_long.error().text(), "Unexpected end of data [Needed=8, Remaining=4]");
  EXPECT_EQ(reader.position(), 7U);

  auto view = reader.read_bytes(3);
  ASSERT_TRUE(view);
  EXPECT_EQ(Bytes(view->begin(), view->end()), from_hex("08 09 0A"));
  EXPECT_EQ(reader.remaining(), 1U);
  EXPECT_FALSE(reader.read_bytes(2));
  EXPECT_FALSE(reader.skip(2));
  EXPECT_TRUE(reader.skip(1));
  EXPECT_TRUE(reader.at_end());
  EXPECT_FALSE(reader.read_u8());
  EXPECT_FALSE(reader.peek_u8());
}

TEST(ByteReader, ReadsSixtyFourBits) {
  const Bytes bytes = from_hex("FF FF FF FF FF FF FF FE");
  ByteReader reader(bytes);
  EXPECT_EQ(*reader.read_u64_be(), 0xFFFFFFFFFFFFFFFEULL);
}

TEST(ByteWriter, WritesInTheNamedByteOrderAndPatches) {
  Bytes out;
  ByteWriter writer(out);
  writer.put_u8(0x7E);
  writer.put_u16_be(0xA00A);
  writer.put_u32_be(0x01020304U);
  writer.put_u64_be(0x1122334455667788ULL);
  // Low byte first: 0x906E goes out as 6E 90, whereas 0xA00A above goes out as A0 0A.
  writer.put_u16_le(0x906E);
  writer.put_bytes(from_hex("AB CD"));
  // Overwrites the 7E already written at offset 0, so the total stays at 19 bytes.
  writer.patch_u8(0, 0x7F);
  EXPECT_EQ(out, from_hex("7F A0 0A 01 02 03 04 11 22 33 44 55 66 77 88 6E 90 AB CD"));
  EXPECT_EQ(writer.size(), out.size());
}

TEST(ByteBuffer, AppendsAndDiscardsFromTheFront) {
  ByteBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  buffer.append(from_hex("01 02 03"));
  buffer.append(from_hex("04"));
  buffer.discard_front(1);
  EXPECT_EQ(Bytes(buffer.view().begin(), buffer.view().end()), from_hex("02 03 04"));
  // Asking for ten bytes when three are held empties the buffer.
  buffer.discard_front(10);
  EXPECT_TRUE(buffer.empty());

  // A long stream consumed piece by piece keeps its order across compactions.
  Bytes expected;
  // Each round adds seven bytes and drops five, so 4000 remain at the end. The cast wraps at 256,
  // so fill values repeat every 256 rounds.
  for (int round = 0; round < 2000; ++round) {
    Bytes piece(7, static_cast<std::uint8_t>(round));
    buffer.append(piece);
    expected.insert(expected.end(), piece.begin(), piece.end());
    buffer.discard_front(5);
    expected.erase(expected.begin(), expected.begin() + 5);
  }
  EXPECT_EQ(Bytes(buffer.view().begin(), buffer.view().end()), expected);

  // A byte pushed straight into the append target must show up at the end of the view.
  buffer.append_target().push_back(0xEE);
  EXPECT_EQ(buffer.view().back(), 0xEE);
  EXPECT_EQ(buffer.size(), expected.size() + 1);
  buffer.release();
  EXPECT_TRUE(buffer.empty());
}

TEST(Format, FillsPlaceholdersInOrder) {
  EXPECT_EQ(fill("Mismatched {} [Expected={}, Found={}]", {"FCS", dec(std::uint64_t{1}), dec(2)}),
            "Mismatched FCS [Expected=1, Found=2]");
  // A placeholder with no argument stays as it is, and a surplus argument is dropped.
  EXPECT_EQ(fill("no args {}", {}), "no args {}");
  EXPECT_EQ(fill("{}", {"a", "ignored"}), "a");
  // The minimum is built by subtraction because 9223372036854775808 does not fit in a signed
  // 64-bit literal.
  EXPECT_EQ(dec(std::int64_t{-9223372036854775807LL - 1}), "-9223372036854775808");
  EXPECT_EQ(dec(std::uint64_t{18446744073709551615ULL}), "18446744073709551615");
  EXPECT_EQ(hex(from_hex("00 7E FF")), "007eff");
}

}  // namespace
}  // namespace platform
