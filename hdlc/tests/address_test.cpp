#include "hdlc/src/address.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "hdlc_test_support.hpp"

namespace hdlc {
namespace {

using hdlc_test::four;
using hdlc_test::from_hex;
using hdlc_test::one;
using hdlc_test::to_hex;
using hdlc_test::two;
using platform::Bytes;
using platform::ByteView;

struct DecodeCase {
  const char* name = "";
  const char* input = "";
  std::optional<HdlcAddress> address;  // empty: an error
  const char* error = "";
  std::size_t consumed = 0;
};

TEST(DecodeAddress, ReadsEachFormAndRefusesTheOthers) {
  static const DecodeCase cases[] = {
      {"one byte 1", "03", one(1), "", 1},
      {"one byte 16", "21", one(16), "", 1},
      {"one byte largest", "FF", one(0x7F), "", 1},
      {"one byte stops at the final byte", "03 55", one(1), "", 1},
      {"two bytes 0x91", "02 23", two(0x91), "", 2},
      {"two bytes keep a small value in its form", "00 03", two(1), "", 2},
      {"two bytes largest", "FE FF", two(0x3FFF), "", 2},
      {"four bytes 0x4000", "00 02 00 01", four(0x4000), "", 4},
      {"four bytes largest", "FE FE FE FF", four(0x0FFFFFFF), "", 4},
      {"four bytes small value", "00 00 00 03 21", four(1), "", 4},
      {"three bytes", "02 04 07", std::nullopt, "Invalid address size", 3},
      {"no final byte within four, fifth left unread", "02 04 06 08 0A", std::nullopt,
       "Invalid address size", 4},
      {"nothing to read", "", std::nullopt, "Address field ends with the frame", 0},
      {"ends after one byte", "02", std::nullopt, "Address field ends with the frame", 1},
      {"ends after three bytes", "02 04 06", std::nullopt, "Address field ends with the frame", 3},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes input = from_hex(c.input);
    platform::ByteReader reader{ByteView(input)};
    const platform::Result<HdlcAddress> address = decode_address(reader);
    if (c.address) {
      ASSERT_TRUE(address) << address.error().text();
      EXPECT_EQ(*address, *c.address);
    } else {
      ASSERT_FALSE(address);
      EXPECT_EQ(address.error().text(), c.error);
    }
    EXPECT_EQ(reader.position(), c.consumed);
  }
}

struct EncodeCase {
  HdlcAddress address;
  const char* wire = "";
};

TEST(EncodeAddress, WritesSevenBitGroupsWithTheFinalBitOnTheLastByte) {
  static const EncodeCase cases[] = {
      {one(0), "01"},
      {one(1), "03"},
      {one(16), "21"},
      {one(0x7F), "FF"},
      {two(1), "00 03"},
      {two(0x80), "02 01"},
      {two(0x91), "02 23"},
      {two(0x3FFF), "FE FF"},
      {four(1), "00 00 00 03"},
      {four(0x4000), "00 02 00 01"},
      {four(0x0FFFFFFF), "FE FE FE FF"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.wire);
    Bytes out;
    platform::ByteWriter writer(out);
    encode_address(c.address, writer);
    EXPECT_EQ(to_hex(out), c.wire);
  }
}

TEST(EncodeAddress, DecodesBackToTheSameFormAndValue) {
  for (const AddressForm form :
       {AddressForm::OneByte, AddressForm::TwoBytes, AddressForm::FourBytes}) {
    const std::uint32_t max = max_address_value(form);
    for (std::uint32_t value = 0; value <= max; value = value < 300 ? value + 1 : value * 3 + 7) {
      SCOPED_TRACE(value);
      const HdlcAddress address = hdlc_test::address(form, value);
      Bytes out;
      platform::ByteWriter writer(out);
      encode_address(address, writer);
      ASSERT_EQ(out.size(), address.wire_size());
      platform::ByteReader reader{ByteView(out)};
      const platform::Result<HdlcAddress> decoded = decode_address(reader);
      ASSERT_TRUE(decoded);
      EXPECT_EQ(*decoded, address);
    }
  }
}

struct MakeCase {
  const char* name = "";
  platform::Result<HdlcAddress> (*make)(std::uint32_t) = nullptr;
  std::uint32_t value = 0;
  std::optional<HdlcAddress> address;
  const char* error = "";
};

TEST(MakeAddress, FactoriesKeepTheRangeOfTheirForm) {
  static const MakeCase cases[] = {
      {"auto 0", make_auto_size_address, 0, one(0), ""},
      {"auto 0x7F", make_auto_size_address, 0x7F, one(0x7F), ""},
      {"auto 0x80", make_auto_size_address, 0x80, two(0x80), ""},
      {"auto 0x3FFF", make_auto_size_address, 0x3FFF, two(0x3FFF), ""},
      {"auto 0x4000", make_auto_size_address, 0x4000, four(0x4000), ""},
      {"auto 0x0FFFFFFF", make_auto_size_address, 0x0FFFFFFF, four(0x0FFFFFFF), ""},
      {"auto 0x10000000", make_auto_size_address, 0x10000000, std::nullopt,
       "Invalid address: 268435456"},
      {"auto -1 from JavaScript", make_auto_size_address, 0xFFFFFFFF, std::nullopt,
       "Invalid address: 4294967295"},
      {"one byte 0x7F", make_one_byte_address, 0x7F, one(0x7F), ""},
      {"one byte 0x80", make_one_byte_address, 0x80, std::nullopt,
       "Can't create one byte address with the given value"},
      {"one byte -1 from JavaScript", make_one_byte_address, 0xFFFFFFFF, std::nullopt,
       "Can't create one byte address with the given value"},
      {"two bytes 1 stays two bytes", make_two_bytes_address, 1, two(1), ""},
      {"two bytes 0x3FFF", make_two_bytes_address, 0x3FFF, two(0x3FFF), ""},
      {"two bytes 0x4000", make_two_bytes_address, 0x4000, std::nullopt,
       "Can't create two bytes address with the given value"},
      {"four bytes 1 stays four bytes", make_four_bytes_address, 1, four(1), ""},
      {"four bytes 0x0FFFFFFF", make_four_bytes_address, 0x0FFFFFFF, four(0x0FFFFFFF), ""},
      {"four bytes 0x10000000", make_four_bytes_address, 0x10000000, std::nullopt,
       "Can't create four bytes address with the given value"},
  };
  for (const MakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Result<HdlcAddress> address = c.make(c.value);
    if (c.address) {
      ASSERT_TRUE(address) << address.error().text();
      EXPECT_EQ(*address, *c.address);
      EXPECT_EQ(address->form(), c.address->form());
    } else {
      ASSERT_FALSE(address);
      EXPECT_EQ(address.error().text(), c.error);
    }
  }
}

TEST(HdlcAddressOf, RefusesValuesAboveTheForm) {
  EXPECT_TRUE(HdlcAddress::of(AddressForm::OneByte, 0x7F));
  EXPECT_FALSE(HdlcAddress::of(AddressForm::OneByte, 0x80));
  EXPECT_TRUE(HdlcAddress::of(AddressForm::TwoBytes, 0x3FFF));
  EXPECT_FALSE(HdlcAddress::of(AddressForm::TwoBytes, 0x4000));
  EXPECT_TRUE(HdlcAddress::of(AddressForm::FourBytes, 0x0FFFFFFF));
  EXPECT_FALSE(HdlcAddress::of(AddressForm::FourBytes, 0x10000000));
  EXPECT_EQ(HdlcAddress(), one(0));
}

struct EqualCase {
  HdlcAddress a;
  HdlcAddress b;
  bool equal = false;
};

TEST(IsEqualAddress, ComparesUpperAndLowerAddressesNotForms) {
  static const EqualCase cases[] = {
      {one(5), four(5), true},         {two(0x80), four(0x4000), true},
      {two(0x85), four(0x4005), true}, {two(0x80), two(0x81), false},
      {two(0x91), two(0x91), true},    {four(0x4000), four(0x8000), false},
  };
  for (const EqualCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
    EXPECT_EQ(is_equal_address(c.a, c.b), c.equal);
    EXPECT_EQ(is_equal_address(c.b, c.a), c.equal);
  }
}

}  // namespace
}  // namespace hdlc
