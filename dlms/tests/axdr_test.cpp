// A-XDR encoding and decoding of DLMS data values.
#include "dlms/src/axdr.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_hex.hpp"

namespace dlms {
namespace {

using platform::ByteReader;
using platform::Bytes;
using test_support::from_hex;

Bytes repeated(std::size_t count, std::uint8_t byte) {
  Bytes out(count, byte);
  return out;
}

std::string repeated_text(const std::string& text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::vector<DlmsValue> u8_elements(std::size_t count) {
  std::vector<DlmsValue> elements;
  for (std::size_t i = 0; i < count; ++i)
    elements.emplace_back(data::U8{static_cast<std::uint8_t>(i)});
  return elements;
}

Bytes u8_encodings(std::size_t count) {
  Bytes out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(0x11);
    out.push_back(static_cast<std::uint8_t>(i));
  }
  return out;
}

Bytes encoded(const DlmsValue& value) {
  Bytes out;
  const platform::Status status = encode_dlms_value(value, out);
  EXPECT_TRUE(status) << status.error().text();
  return out;
}

// --- decoding ---

struct DecodeCase {
  const char* name = nullptr;
  Bytes input;
  DlmsValue expected;
  std::size_t left = 0;  // bytes after the value, left unread
};

TEST(AxdrDecode, Values) {
  const DecodeCase cases[] = {
      {"null data", from_hex("00"), data::None{}},
      {"boolean: any non-zero byte is true", from_hex("03 02"), data::Boolean{true}},
      {"boolean false", from_hex("03 00"), data::Boolean{false}},
      {"integer", from_hex("0F FF"), data::I8{-1}},
      {"long", from_hex("10 FF FE"), data::I16{-2}},
      {"unsigned", from_hex("11 05"), data::U8{5}},
      {"long unsigned", from_hex("12 01 02"), data::U16{258}},
      {"double long", from_hex("05 80 00 00 00"), data::I32{-2147483647 - 1}},
      {"double long unsigned", from_hex("06 FF FF FF FE"), data::U32{4294967294U}},
      {"long64", from_hex("14 FF FF FF FF FF FF FF FE"), data::I64{-2}},
      {"long64 unsigned", from_hex("15 01 02 03 04 05 06 07 08"), data::U64{0x0102030405060708ULL}},
      {"enum", from_hex("16 1B"), data::Enum{27}},
      {"float32", from_hex("17 3F 80 00 00"), data::F32{1.0F}},
      {"float64", from_hex("18 C0 04 00 00 00 00 00 00"), data::F64{-2.5}},
      {"visible string", from_hex("0A 03 61 62 63"), data::String{"abc"}},
      {"utf8 string keeps its type", from_hex("0C 03 61 62 63"), data::StringUTF8{"abc"}},
      {"utf8 string, two-byte character", from_hex("0C 02 C3 A9"), data::StringUTF8{"\xC3\xA9"}},
      {"visible string, four-byte character", from_hex("0A 04 F0 9F 98 80"),
       data::String{"\xF0\x9F\x98\x80"}},
      {"empty visible string", from_hex("0A 00"), data::String{""}},
      {"octet string", from_hex("09 02 01 02"), data::OctetString{{1, 2}}},
      {"octet string, 0x80 is a length of its own",
       joined({from_hex("09 80"), repeated(128, 0xAA)}), data::OctetString{repeated(128, 0xAA)}},
      {"octet string, A-XDR length 81 C8", joined({from_hex("09 81 C8"), repeated(200, 0x5A)}),
       data::OctetString{repeated(200, 0x5A)}},
      {"octet string, A-XDR length 82 01 00", joined({from_hex("09 82 01 00"), repeated(256, 1)}),
       data::OctetString{repeated(256, 1)}},
      {"visible string, A-XDR length 81 82", joined({from_hex("0A 81 82"), repeated(130, 'x')}),
       data::String{std::string(130, 'x')}},
      {"bit string, 12 bits take 2 bytes", from_hex("04 0C AB C0"), data::BitString{{0xAB, 0xC0}}},
      {"bit string, 1 bit takes 1 byte", from_hex("04 01 80"), data::BitString{{0x80}}},
      {"empty bit string", from_hex("04 00"), data::BitString{}},
      {"bit string, A-XDR bit count", joined({from_hex("04 82 01 00"), repeated(32, 0xF0)}),
       data::BitString{repeated(32, 0xF0)}},
      {"date", from_hex("1A 07 E2 02 0C 05"), data::Date{{0x07, 0xE2, 0x02, 0x0C, 0x05}}},
      {"time", from_hex("1B 0C 00 00 FF"), data::Time{{0x0C, 0x00, 0x00, 0xFF}}},
      {"date-time", from_hex("19 07 E2 02 0C 05 00 00 00 00 80 00 00"),
       data::DateTime{from_hex("07 E2 02 0C 05 00 00 00 00 80 00 00")}},
      {"array", from_hex("01 02 11 01 11 02"), data::Array{{data::U8{1}, data::U8{2}}}},
      {"empty array", from_hex("01 00"), data::Array{}},
      {"array, A-XDR count 81 02", from_hex("01 81 02 11 01 11 02"),
       data::Array{{data::U8{1}, data::U8{2}}}},
      {"array, 0x80 is a count of its own", joined({from_hex("01 80"), u8_encodings(128)}),
       data::Array{u8_elements(128)}},
      {"array, 0x83 is a count of its own", joined({from_hex("01 83"), u8_encodings(131)}),
       data::Array{u8_elements(131)}},
      {"compact array reads as an array", from_hex("13 01 11 01"), data::Array{{data::U8{1}}}},
      {"structure", from_hex("02 02 00 11 01"), data::Structure{{data::None{}, data::U8{1}}}},
      {"structure, A-XDR count 81 82", joined({from_hex("02 81 82"), u8_encodings(130)}),
       data::Structure{u8_elements(130)}},
      {"nested lists", from_hex("02 02 01 01 02 00 09 01 FF"),
       data::Structure{{data::Array{{data::Structure{}}}, data::OctetString{{0xFF}}}}},
      {"raw data, one chunk", from_hex("81 02 11 07"), data::U8{7}},
      {"raw data, chunks joined", from_hex("81 01 11 81 01 07"), data::U8{7}},
      {"raw data, next byte not a separator is left", from_hex("81 02 11 07 12"), data::U8{7}, 1},
      {"raw data, a trailing separator is consumed", from_hex("81 02 11 07 81"), data::U8{7}},
      {"raw data, bytes of the join after its value are ignored", from_hex("81 03 11 07 FF"),
       data::U8{7}},
      {"raw data holding raw data", from_hex("81 04 81 02 11 07"), data::U8{7}},
      {"only the first value is read", from_hex("11 01 11 02"), data::U8{1}, 2},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.input);
    platform::Result<DlmsValue> value = decode_dlms_value(reader);
    ASSERT_TRUE(value) << value.error().text();
    EXPECT_EQ(*value, c.expected) << debug_text(*value);
    EXPECT_EQ(reader.remaining(), c.left);
  }
}

// An element whose bytes were all consumed but that made no value becomes
// Unknown("Unable to cast data"); decoding goes on after it.
TEST(AxdrDecode, ArrayElementsThatFailInsideTheirBytesBecomeUnknown) {
  const DlmsValue unknown = data::Unknown{"Unable to cast data"};
  const DecodeCase cases[] = {
      {"text that is not utf-8", from_hex("01 03 0A 01 FF 11 05 00"),
       data::Array{{unknown, data::U8{5}, data::None{}}}},
      {"utf-8 text cut inside a character", from_hex("01 02 0C 02 61 C3 11 05"),
       data::Array{{unknown, data::U8{5}}}},
      {"raw data whose join holds a refused type", from_hex("01 02 81 01 07 11 05"),
       data::Array{{unknown, data::U8{5}}}},
      {"raw data whose join holds BCD", from_hex("01 02 81 02 0D 00 11 05"),
       data::Array{{unknown, data::U8{5}}}},
      {"inside a structure inside an array", from_hex("01 01 02 02 01 01 0A 01 80 11 09"),
       data::Array{{data::Structure{{data::Array{{unknown}}, data::U8{9}}}}}},
      {"every element", from_hex("01 02 0A 01 FF 0A 01 FE"), data::Array{{unknown, unknown}}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.input);
    platform::Result<DlmsValue> value = decode_dlms_value(reader);
    ASSERT_TRUE(value) << value.error().text();
    EXPECT_EQ(*value, c.expected) << debug_text(*value);
    EXPECT_EQ(reader.remaining(), c.left);
  }
}

struct FailureCase {
  const char* name = nullptr;
  Bytes input;
  const char* message = nullptr;  // nullptr: running out of input, whatever the wording
};

TEST(AxdrDecode, Failures) {
  const FailureCase cases[] = {
      {"tag 7", from_hex("07"), "Unknown Data Type code : 7"},
      {"tag 8", from_hex("08 00"), "Unknown Data Type code : 8"},
      {"tag 11", from_hex("0B"), "Unknown Data Type code : 11"},
      {"tag 14", from_hex("0E"), "Unknown Data Type code : 14"},
      {"tag 254 (Unknown is never read)", from_hex("FE"), "Unknown Data Type code : 254"},
      {"tag 255", from_hex("FF"), "Unknown Data Type code : 255"},
      {"binary coded decimal", from_hex("0D 12"),
       "Binary Coded Decimal data type not implemented yet"},
      {"by reference", from_hex("80 01"), "ByRef data type  not implemented yet"},
      {"lone invalid byte", from_hex("0A 01 FF"), "invalid utf-8 sequence of 1 bytes from index 0"},
      {"text ends inside a character", from_hex("0A 02 61 C3"),
       "incomplete utf-8 byte sequence from index 1"},
      {"lone continuation byte", from_hex("0A 02 61 80"),
       "invalid utf-8 sequence of 1 bytes from index 1"},
      {"overlong two-byte form", from_hex("0A 02 C0 80"),
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"overlong three-byte form", from_hex("0A 03 E0 80 80"),
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"surrogate", from_hex("0C 03 ED A0 80"), "invalid utf-8 sequence of 1 bytes from index 0"},
      {"above U+10FFFF", from_hex("0C 04 F4 90 80 80"),
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"F5 never starts a character", from_hex("0C 01 F5"),
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"bad second byte of a two-byte character", from_hex("0A 03 61 C3 41"),
       "invalid utf-8 sequence of 1 bytes from index 1"},
      {"bad third byte", from_hex("0A 05 61 62 E2 82 41"),
       "invalid utf-8 sequence of 2 bytes from index 2"},
      {"bad fourth byte", from_hex("0A 04 F0 9F 98 41"),
       "invalid utf-8 sequence of 3 bytes from index 0"},
      {"text ends after three of four bytes", from_hex("0A 03 F0 9F 98"),
       "incomplete utf-8 byte sequence from index 0"},
      {"structure fails with its element's error", from_hex("02 02 11 05 0D"),
       "Binary Coded Decimal data type not implemented yet"},
      {"structure with text that is not utf-8", from_hex("02 02 0A 01 FF 11 05"),
       "invalid utf-8 sequence of 1 bytes from index 0"},
      // An element whose extent is unknown fails the whole array: going on would
      // read its content bytes as the next tags.
      {"array element BCD", from_hex("01 03 0D 11 05 00"),
       "Binary Coded Decimal data type not implemented yet"},
      {"array element of a refused type", from_hex("01 02 07 11 05"), "Unknown Data Type code : 7"},
      {"array element ByRef", from_hex("01 02 80 11 05"), "ByRef data type  not implemented yet"},
      {"array element a structure that failed", from_hex("01 02 02 01 0D 11 05"),
       "Binary Coded Decimal data type not implemented yet"},
      {"array element a structure holding bad text", from_hex("01 02 02 02 0A 01 FF 11 01 11 05"),
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"top-level raw data whose join fails", from_hex("81 01 07"), "Unknown Data Type code : 7"},
      {"empty input", from_hex(""), nullptr},
      {"double long unsigned cut short", from_hex("06 00 01"), nullptr},
      {"octet string shorter than its length", from_hex("09 05 01 02"), nullptr},
      {"octet string, A-XDR length cut short", from_hex("09 82 01"), nullptr},
      {"visible string shorter than its length", from_hex("0A 81 C8 61"), nullptr},
      {"bit string shorter than its bit count", from_hex("04 11 FF FF"), nullptr},
      {"date of 4 bytes", from_hex("1A 07 E2 02 0C"), nullptr},
      {"date-time of 11 bytes", from_hex("19 07 E2 02 0C 05 00 00 00 00 80 00"), nullptr},
      {"time of 3 bytes", from_hex("1B 0C 00 00"), nullptr},
      {"count of 4294967295 and nothing after it", from_hex("01 84 FF FF FF FF"), nullptr},
      {"large count, two elements", from_hex("01 84 FF FF FF FF 00 00"), nullptr},
      {"structure count beyond the input", from_hex("02 84 FF FF FF FF 11 01"), nullptr},
      {"array: the third element missing, the second cut short", from_hex("01 03 11 01 11"),
       nullptr},
      {"array: text cut short inside an array", from_hex("01 02 0A 05 61 11 05"), nullptr},
      {"deep array: running out fails at any depth", from_hex("01 02 01 01 01 02 11 01"), nullptr},
      {"raw data alone: empty join", from_hex("81"), nullptr},
      {"raw data with an empty chunk", from_hex("81 00"), nullptr},
      {"raw data chunk shorter than its length", from_hex("81 05 11"), nullptr},
      {"raw data: separator then a chunk cut short", from_hex("81 01 11 81 02 07"), nullptr},
      {"raw data whose join is cut short", from_hex("81 01 12"), nullptr},
      {"array element raw data whose join is cut short", from_hex("01 02 81 01 12 11 05"), nullptr},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.input);
    const platform::Result<DlmsValue> value = decode_dlms_value(reader);
    ASSERT_FALSE(value) << debug_text(*value);
    if (c.message == nullptr) {
      EXPECT_TRUE(value.error().is_end_of_input()) << value.error().text();
    } else {
      EXPECT_EQ(value.error().text(), c.message);
      EXPECT_FALSE(value.error().is_end_of_input());
    }
  }
}

TEST(AxdrDecode, EndOfInputIsReportedInWords) {
  const Bytes input = from_hex("06 00 01");
  ByteReader reader(input);
  const platform::Result<DlmsValue> value = decode_dlms_value(reader);
  ASSERT_FALSE(value);
  EXPECT_EQ(value.error().text(), "Unexpected end of data [Needed=4, Remaining=2]");
}

// Every cut of a complete value fails for running out of input.
TEST(AxdrDecode, EveryTruncationRunsOutOfInput) {
  const Bytes whole = from_hex(
      "01 03 02 04 09 06 01 00 01 08 00 FF 0A 02 C3 A9 04 0C AB C0 19 07 E2 02 0C 05 00 00 00 "
      "00 80 00 00 02 02 15 00 00 00 00 00 00 00 01 81 01 11 81 02 11 07 18 3F F0 00 00 00 00 "
      "00 00");
  {
    ByteReader reader(whole);
    platform::Result<DlmsValue> value = decode_dlms_value(reader);
    ASSERT_TRUE(value) << value.error().text();
    ASSERT_TRUE(reader.at_end());
  }
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    ByteReader reader(cut);
    const platform::Result<DlmsValue> value = decode_dlms_value(reader);
    ASSERT_FALSE(value) << debug_text(*value);
    EXPECT_TRUE(value.error().is_end_of_input()) << value.error().text();
  }
}

// Lists nest at most 64 levels deep (kMaxDlmsValueNesting).
Bytes nested(std::size_t depth, std::uint8_t tag, const Bytes& innermost) {
  Bytes out;
  for (std::size_t i = 0; i < depth; ++i) {
    out.push_back(tag);
    out.push_back(0x01);
  }
  out.insert(out.end(), innermost.begin(), innermost.end());
  return out;
}

TEST(AxdrDecode, NestingLimit) {
  EXPECT_EQ(kMaxDlmsValueNesting, 64U);
  for (const std::uint8_t tag : {std::uint8_t{0x01}, std::uint8_t{0x02}, std::uint8_t{0x13}}) {
    SCOPED_TRACE(static_cast<int>(tag));
    {
      const Bytes input = nested(64, tag, from_hex("11 2A"));
      ByteReader reader(input);
      platform::Result<DlmsValue> value = decode_dlms_value(reader);
      ASSERT_TRUE(value) << value.error().text();
      EXPECT_TRUE(reader.at_end());
    }
    {
      const Bytes input = nested(65, tag, from_hex("11 2A"));
      ByteReader reader(input);
      const platform::Result<DlmsValue> value = decode_dlms_value(reader);
      ASSERT_FALSE(value);
      EXPECT_EQ(value.error().text(), "DLMS data nested too deeply [Max=64]");
    }
  }
}

TEST(AxdrDecode, HundredThousandLevelsFailCleanly) {
  const Bytes arrays = nested(100000, 0x01, from_hex("00"));
  ByteReader reader(arrays);
  const platform::Result<DlmsValue> value = decode_dlms_value(reader);
  ASSERT_FALSE(value);
  EXPECT_EQ(value.error().text(), "DLMS data nested too deeply [Max=64]");

  // The same without the innermost value and without counts: 01 01 01 ...
  const Bytes ones(100000, 0x01);
  ByteReader ones_reader(ones);
  const platform::Result<DlmsValue> ones_value = decode_dlms_value(ones_reader);
  ASSERT_FALSE(ones_value);
  EXPECT_EQ(ones_value.error().text(), "DLMS data nested too deeply [Max=64]");
}

// Raw-data values nest through their joins; each join is one level.
TEST(AxdrDecode, RawDataNestingCountsToo) {
  const auto wrap = [](std::size_t depth) {
    Bytes value = from_hex("11 07");
    for (std::size_t i = 0; i < depth; ++i) {
      Bytes outer = {0x81, static_cast<std::uint8_t>(value.size())};
      outer.insert(outer.end(), value.begin(), value.end());
      value = outer;
    }
    return value;
  };
  {
    const Bytes input = wrap(64);
    ByteReader reader(input);
    platform::Result<DlmsValue> value = decode_dlms_value(reader);
    ASSERT_TRUE(value) << value.error().text();
    EXPECT_EQ(*value, DlmsValue(data::U8{7}));
  }
  {
    const Bytes input = wrap(65);
    ByteReader reader(input);
    const platform::Result<DlmsValue> value = decode_dlms_value(reader);
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().text(), "DLMS data nested too deeply [Max=64]");
  }
}

TEST(AxdrDecode, ByteBufferConsumesOnlyTheValue) {
  platform::ByteBuffer buffer(from_hex("02 02 11 01 11 02 AA"));
  platform::Result<DlmsValue> value = decode_dlms_value(buffer);
  ASSERT_TRUE(value) << value.error().text();
  EXPECT_EQ(*value, DlmsValue(data::Structure{{data::U8{1}, data::U8{2}}}));
  ASSERT_EQ(buffer.size(), 1U);
  EXPECT_EQ(buffer.view()[0], 0xAA);

  platform::ByteBuffer failing(from_hex("02 02 11 01"));
  EXPECT_FALSE(decode_dlms_value(failing));
  EXPECT_EQ(failing.size(), 4U);
}

// Captures of real meters and peer test suites, with the values that the
// module gives for them (oracle real-captures.json, area axdr-decode). The
// expected values are written as their debugging text.
struct CaptureCase {
  const char* id;
  const char* input_hex;
  const char* expected_text;
};

TEST(AxdrDecode, RealCaptures) {
  static constexpr CaptureCase kCases[] = {
      {"axdr-dec-load-profile-24rows-real",
       "01 18 02 03 09 0C 07 E2 02 0C 05 00 00 00 00 80 00 00 11 00 06 00 01 86 A0 02 03 09 "
       "0C 07 E2 02 0C 05 01 00 00 00 80 00 00 11 00 06 00 01 88 40 02 03 09 0C 07 E2 02 0C "
       "05 02 00 00 00 80 00 00 11 00 06 00 01 89 E0 02 03 09 0C 07 E2 02 0C 05 03 00 00 00 "
       "80 00 00 11 00 06 00 01 8B 80 02 03 09 0C 07 E2 02 0C 05 04 00 00 00 80 00 00 11 00 "
       "06 00 01 8D 20 02 03 09 0C 07 E2 02 0C 05 05 00 00 00 80 00 00 11 00 06 00 01 8E C0 "
       "02 03 09 0C 07 E2 02 0C 05 06 00 00 00 80 00 00 11 00 06 00 01 90 60 02 03 09 0C 07 "
       "E2 02 0C 05 07 00 00 00 80 00 00 11 00 06 00 01 92 00 02 03 09 0C 07 E2 02 0C 05 08 "
       "00 00 00 80 00 00 11 00 06 00 01 93 A0 02 03 09 0C 07 E2 02 0C 05 09 00 00 00 80 00 "
       "00 11 00 06 00 01 95 40 02 03 09 0C 07 E2 02 0C 05 0A 00 00 00 80 00 00 11 00 06 00 "
       "01 96 E0 02 03 09 0C 07 E2 02 0C 05 0B 00 00 00 80 00 00 11 00 06 00 01 98 80 02 03 "
       "09 0C 07 E2 02 0C 05 0C 00 00 00 80 00 00 11 00 06 00 01 9A 20 02 03 09 0C 07 E2 02 "
       "0C 05 0D 00 00 00 80 00 00 11 00 06 00 01 9B C0 02 03 09 0C 07 E2 02 0C 05 0E 00 00 "
       "00 80 00 00 11 00 06 00 01 9D 60 02 03 09 0C 07 E2 02 0C 05 0F 00 00 00 80 00 00 11 "
       "00 06 00 01 9F 00 02 03 09 0C 07 E2 02 0C 05 10 00 00 00 80 00 00 11 00 06 00 01 A0 "
       "A0 02 03 09 0C 07 E2 02 0C 05 11 00 00 00 80 00 00 11 00 06 00 01 A2 40 02 03 09 0C "
       "07 E2 02 0C 05 12 00 00 00 80 00 00 11 00 06 00 01 A3 E0 02 03 09 0C 07 E2 02 0C 05 "
       "13 00 00 00 80 00 00 11 00 06 00 01 A5 80 02 03 09 0C 07 E2 02 0C 05 14 00 00 00 80 "
       "00 00 11 00 06 00 01 A7 20 02 03 09 0C 07 E2 02 0C 05 15 00 00 00 80 00 00 11 00 06 "
       "00 01 A8 C0 02 03 09 0C 07 E2 02 0C 05 16 00 00 00 80 00 00 11 00 06 00 01 AA 60 02 "
       "03 09 0C 07 E2 02 0C 05 17 00 00 00 80 00 00 11 00 06 00 01 AC 00",
       R"(Array([Structure([OctetString([7, 226, 2, 12, 5, 0, 0, 0, 0, 128, 0, 0]), U8(0), U32(1)"
       R"(00000)]), Structure([OctetString([7, 226, 2, 12, 5, 1, 0, 0, 0, 128, 0, 0]), U8(0), U3)"
       R"(2(100416)]), Structure([OctetString([7, 226, 2, 12, 5, 2, 0, 0, 0, 128, 0, 0]), U8(0),)"
       R"( U32(100832)]), Structure([OctetString([7, 226, 2, 12, 5, 3, 0, 0, 0, 128, 0, 0]), U8()"
       R"(0), U32(101248)]), Structure([OctetString([7, 226, 2, 12, 5, 4, 0, 0, 0, 128, 0, 0]), )"
       R"(U8(0), U32(101664)]), Structure([OctetString([7, 226, 2, 12, 5, 5, 0, 0, 0, 128, 0, 0])"
       R"(), U8(0), U32(102080)]), Structure([OctetString([7, 226, 2, 12, 5, 6, 0, 0, 0, 128, 0,)"
       R"( 0]), U8(0), U32(102496)]), Structure([OctetString([7, 226, 2, 12, 5, 7, 0, 0, 0, 128,)"
       R"( 0, 0]), U8(0), U32(102912)]), Structure([OctetString([7, 226, 2, 12, 5, 8, 0, 0, 0, 1)"
       R"(28, 0, 0]), U8(0), U32(103328)]), Structure([OctetString([7, 226, 2, 12, 5, 9, 0, 0, 0)"
       R"(, 128, 0, 0]), U8(0), U32(103744)]), Structure([OctetString([7, 226, 2, 12, 5, 10, 0, )"
       R"(0, 0, 128, 0, 0]), U8(0), U32(104160)]), Structure([OctetString([7, 226, 2, 12, 5, 11,)"
       R"( 0, 0, 0, 128, 0, 0]), U8(0), U32(104576)]), Structure([OctetString([7, 226, 2, 12, 5,)"
       R"( 12, 0, 0, 0, 128, 0, 0]), U8(0), U32(104992)]), Structure([OctetString([7, 226, 2, 12)"
       R"(, 5, 13, 0, 0, 0, 128, 0, 0]), U8(0), U32(105408)]), Structure([OctetString([7, 226, 2)"
       R"(, 12, 5, 14, 0, 0, 0, 128, 0, 0]), U8(0), U32(105824)]), Structure([OctetString([7, 22)"
       R"(6, 2, 12, 5, 15, 0, 0, 0, 128, 0, 0]), U8(0), U32(106240)]), Structure([OctetString([7)"
       R"(, 226, 2, 12, 5, 16, 0, 0, 0, 128, 0, 0]), U8(0), U32(106656)]), Structure([OctetStrin)"
       R"(g([7, 226, 2, 12, 5, 17, 0, 0, 0, 128, 0, 0]), U8(0), U32(107072)]), Structure([OctetS)"
       R"(tring([7, 226, 2, 12, 5, 18, 0, 0, 0, 128, 0, 0]), U8(0), U32(107488)]), Structure([Oc)"
       R"(tetString([7, 226, 2, 12, 5, 19, 0, 0, 0, 128, 0, 0]), U8(0), U32(107904)]), Structure)"
       R"(([OctetString([7, 226, 2, 12, 5, 20, 0, 0, 0, 128, 0, 0]), U8(0), U32(108320)]), Struc)"
       R"(ture([OctetString([7, 226, 2, 12, 5, 21, 0, 0, 0, 128, 0, 0]), U8(0), U32(108736)]), S)"
       R"(tructure([OctetString([7, 226, 2, 12, 5, 22, 0, 0, 0, 128, 0, 0]), U8(0), U32(109152)])"
       R"(), Structure([OctetString([7, 226, 2, 12, 5, 23, 0, 0, 0, 128, 0, 0]), U8(0), U32(1095)"
       R"(68)])]))"},
      {"axdr-dec-struct7-real",
       "02 07 06 01 90 56 0B 12 03 26 11 0F 11 04 12 00 F0 12 00 01 12 00 00 00 02 05 12 02 "
       "D0 12 0C A8 11 11 11 1E 0F C0",
       R"(Structure([U32(26236427), U16(806), U8(15), U8(4), U16(240), U16(1), U16(0)]))"},
      {"axdr-dec-lte-qos-real", "02 05 12 02 D0 12 0C A8 11 12 11 1E 0F C0",
       R"(Structure([U16(720), U16(3240), U8(18), U8(30), I8(-64)]))"},
      {"axdr-dec-gsm-cellinfo-real",
       "02 07 06 00 00 00 00 12 00 00 11 00 11 00 12 00 00 12 00 00 12 00 00",
       R"(Structure([U32(0), U16(0), U8(0), U8(0), U16(0), U16(0), U16(0)]))"},
      {"axdr-dec-profile-buffer-nulls-real",
       "01 04 02 04 09 0C 07 E3 0C 1F 02 17 00 00 00 FF C4 00 11 06 06 00 00 05 ED 06 00 00 "
       "06 54 02 04 00 11 06 06 00 00 05 ED 06 00 00 06 54 02 04 00 11 06 06 00 00 05 ED 06 "
       "00 00 06 54 02 04 00 11 06 06 00 00 05 ED 06 00 00 06 54",
       R"(Array([Structure([OctetString([7, 227, 12, 31, 2, 23, 0, 0, 0, 255, 196, 0]), U8(6), U)"
       R"(32(1517), U32(1620)]), Structure([None, U8(6), U32(1517), U32(1620)]), Structure([None)"
       R"(, U8(6), U32(1517), U32(1620)]), Structure([None, U8(6), U32(1517), U32(1620)])]))"},
      {"axdr-dec-kamstrup-han-real",
       "02 19 0A 0E 4B 61 6D 73 74 72 75 70 5F 56 30 30 30 31 09 06 01 01 00 00 05 FF 0A 10 "
       "35 37 30 36 35 36 37 31 39 36 33 38 32 34 38 35 09 06 01 01 60 01 01 FF 0A 12 36 38 "
       "34 31 31 33 31 42 4E 31 34 33 31 30 31 30 39 30 09 06 01 01 01 07 00 FF 06 00 00 09 "
       "26 09 06 01 01 02 07 00 FF 06 00 00 00 00 09 06 01 01 03 07 00 FF 06 00 00 00 00 09 "
       "06 01 01 04 07 00 FF 06 00 00 00 DF 09 06 01 01 1F 07 00 FF 06 00 00 00 5C 09 06 01 "
       "01 33 07 00 FF 06 00 00 00 8D 09 06 01 01 47 07 00 FF 06 00 00 03 72 09 06 01 01 20 "
       "07 00 FF 12 00 E6 09 06 01 01 34 07 00 FF 12 00 E6 09 06 01 01 48 07 00 FF 12 00 E4",
       R"(Structure([String("Kamstrup_V0001"), OctetString([1, 1, 0, 0, 5, 255]), String("570656)"
       R"(7196382485"), OctetString([1, 1, 96, 1, 1, 255]), String("6841131BN143101090"), OctetS)"
       R"(tring([1, 1, 1, 7, 0, 255]), U32(2342), OctetString([1, 1, 2, 7, 0, 255]), U32(0), Oct)"
       R"(etString([1, 1, 3, 7, 0, 255]), U32(0), OctetString([1, 1, 4, 7, 0, 255]), U32(223), O)"
       R"(ctetString([1, 1, 31, 7, 0, 255]), U32(92), OctetString([1, 1, 51, 7, 0, 255]), U32(14)"
       R"(1), OctetString([1, 1, 71, 7, 0, 255]), U32(882), OctetString([1, 1, 32, 7, 0, 255]), )"
       R"(U16(230), OctetString([1, 1, 52, 7, 0, 255]), U16(230), OctetString([1, 1, 72, 7, 0, 2)"
       R"(55]), U16(228)]))"},
      {"axdr-dec-han-ui-notification-body",
       "01 1B 02 02 09 06 00 00 01 00 00 FF 09 0C 07 E3 0C 10 01 07 3B 28 FF 80 00 FF 02 03 "
       "09 06 01 00 01 07 00 FF 06 00 00 04 62 02 02 0F 00 16 1B 02 03 09 06 01 00 02 07 00 "
       "FF 06 00 00 00 00 02 02 0F 00 16 1B 02 03 09 06 01 00 03 07 00 FF 06 00 00 05 E3 02 "
       "02 0F 00 16 1D 02 03 09 06 01 00 04 07 00 FF 06 00 00 00 00 02 02 0F 00 16 1D 02 03 "
       "09 06 01 00 1F 07 00 FF 10 00 00 02 02 0F FF 16 21 02 03 09 06 01 00 33 07 00 FF 10 "
       "00 4B 02 02 0F FF 16 21 02 03 09 06 01 00 47 07 00 FF 10 00 00 02 02 0F FF 16 21 02 "
       "03 09 06 01 00 20 07 00 FF 12 09 03 02 02 0F FF 16 23 02 03 09 06 01 00 34 07 00 FF "
       "12 09 C3 02 02 0F FF 16 23 02 03 09 06 01 00 48 07 00 FF 12 09 04 02 02 0F FF 16 23 "
       "02 03 09 06 01 00 15 07 00 FF 06 00 00 00 00 02 02 0F 00 16 1B 02 03 09 06 01 00 16 "
       "07 00 FF 06 00 00 00 00 02 02 0F 00 16 1B 02 03 09 06 01 00 17 07 00 FF 06 00 00 00 "
       "00 02 02 0F 00 16 1D 02 03 09 06 01 00 18 07 00 FF 06 00 00 00 00 02 02 0F 00 16 1D "
       "02 03 09 06 01 00 29 07 00 FF 06 00 00 04 62 02 02 0F 00 16 1B 02 03 09 06 01 00 2A "
       "07 00 FF 06 00 00 00 00 02 02 0F 00 16 1B 02 03 09 06 01 00 2B 07 00 FF 06 00 00 05 "
       "E2 02 02 0F 00 16 1D 02 03 09 06 01 00 2C 07 00 FF 06 00 00 00 00 02 02 0F 00 16 1D "
       "02 03 09 06 01 00 3D 07 00 FF 06 00 00 00 00 02 02 0F 00 16 1B 02 03 09 06 01 00 3E "
       "07 00 FF 06 00 00 00 00 02 02 0F 00 16 1B 02 03 09 06 01 00 3F 07 00 FF 06 00 00 00 "
       "00 02 02 0F 00 16 1D 02 03 09 06 01 00 40 07 00 FF 06 00 00 00 00 02 02 0F 00 16 1D "
       "02 03 09 06 01 00 01 08 00 FF 06 00 99 59 86 02 02 0F 00 16 1E 02 03 09 06 01 00 02 "
       "08 00 FF 06 00 00 00 08 02 02 0F 00 16 1E 02 03 09 06 01 00 03 08 00 FF 06 00 64 ED "
       "4B 02 02 0F 00 16 20 02 03 09 06 01 00 04 08 00 FF 06 00 00 00 05 02 02 0F 00 16 20",
       R"(Array([Structure([OctetString([0, 0, 1, 0, 0, 255]), OctetString([7, 227, 12, 16, 1, 7)"
       R"(, 59, 40, 255, 128, 0, 255])]), Structure([OctetString([1, 0, 1, 7, 0, 255]), U32(1122)"
       R"(), Structure([I8(0), Enum(27)])]), Structure([OctetString([1, 0, 2, 7, 0, 255]), U32(0)"
       R"(), Structure([I8(0), Enum(27)])]), Structure([OctetString([1, 0, 3, 7, 0, 255]), U32(1)"
       R"(507), Structure([I8(0), Enum(29)])]), Structure([OctetString([1, 0, 4, 7, 0, 255]), U3)"
       R"(2(0), Structure([I8(0), Enum(29)])]), Structure([OctetString([1, 0, 31, 7, 0, 255]), I)"
       R"(16(0), Structure([I8(-1), Enum(33)])]), Structure([OctetString([1, 0, 51, 7, 0, 255]),)"
       R"( I16(75), Structure([I8(-1), Enum(33)])]), Structure([OctetString([1, 0, 71, 7, 0, 255)"
       R"(]), I16(0), Structure([I8(-1), Enum(33)])]), Structure([OctetString([1, 0, 32, 7, 0, 2)"
       R"(55]), U16(2307), Structure([I8(-1), Enum(35)])]), Structure([OctetString([1, 0, 52, 7,)"
       R"( 0, 255]), U16(2499), Structure([I8(-1), Enum(35)])]), Structure([OctetString([1, 0, 7)"
       R"(2, 7, 0, 255]), U16(2308), Structure([I8(-1), Enum(35)])]), Structure([OctetString([1,)"
       R"( 0, 21, 7, 0, 255]), U32(0), Structure([I8(0), Enum(27)])]), Structure([OctetString([1)"
       R"(, 0, 22, 7, 0, 255]), U32(0), Structure([I8(0), Enum(27)])]), Structure([OctetString([)"
       R"(1, 0, 23, 7, 0, 255]), U32(0), Structure([I8(0), Enum(29)])]), Structure([OctetString()"
       R"([1, 0, 24, 7, 0, 255]), U32(0), Structure([I8(0), Enum(29)])]), Structure([OctetString)"
       R"(([1, 0, 41, 7, 0, 255]), U32(1122), Structure([I8(0), Enum(27)])]), Structure([OctetSt)"
       R"(ring([1, 0, 42, 7, 0, 255]), U32(0), Structure([I8(0), Enum(27)])]), Structure([OctetS)"
       R"(tring([1, 0, 43, 7, 0, 255]), U32(1506), Structure([I8(0), Enum(29)])]), Structure([Oc)"
       R"(tetString([1, 0, 44, 7, 0, 255]), U32(0), Structure([I8(0), Enum(29)])]), Structure([O)"
       R"(ctetString([1, 0, 61, 7, 0, 255]), U32(0), Structure([I8(0), Enum(27)])]), Structure([)"
       R"(OctetString([1, 0, 62, 7, 0, 255]), U32(0), Structure([I8(0), Enum(27)])]), Structure()"
       R"([OctetString([1, 0, 63, 7, 0, 255]), U32(0), Structure([I8(0), Enum(29)])]), Structure)"
       R"(([OctetString([1, 0, 64, 7, 0, 255]), U32(0), Structure([I8(0), Enum(29)])]), Structur)"
       R"(e([OctetString([1, 0, 1, 8, 0, 255]), U32(10049926), Structure([I8(0), Enum(30)])]), S)"
       R"(tructure([OctetString([1, 0, 2, 8, 0, 255]), U32(8), Structure([I8(0), Enum(30)])]), S)"
       R"(tructure([OctetString([1, 0, 3, 8, 0, 255]), U32(6614347), Structure([I8(0), Enum(32)])"
       R"()]), Structure([OctetString([1, 0, 4, 8, 0, 255]), U32(5), Structure([I8(0), Enum(32)])"
       R"()])]))"},
      {"axdr-dec-aidon-no-list-2",
       "01 0C 02 02 09 06 01 01 00 02 81 FF 0A 0B 41 49 44 4F 4E 5F 56 30 30 30 31 02 02 09 "
       "06 00 00 60 01 00 FF 0A 10 37 33 35 39 39 39 32 38 39 32 35 38 37 36 36 35 02 02 09 "
       "06 00 00 60 01 07 FF 0A 04 36 35 32 35 02 03 09 06 01 00 01 07 00 FF 06 00 00 01 18 "
       "02 02 0F 00 16 1B 02 03 09 06 01 00 02 07 00 FF 06 00 00 00 00 02 02 0F 00 16 1B 02 "
       "03 09 06 01 00 03 07 00 FF 06 00 00 00 00 02 02 0F 00 16 1D 02 03 09 06 01 00 04 07 "
       "00 FF 06 00 00 00 80 02 02 0F 00 16 1D 02 03 09 06 01 00 1F 07 00 FF 10 00 0D 02 02 "
       "0F FF 16 21 02 03 09 06 01 00 47 07 00 FF 10 00 09 02 02 0F FF 16 21 02 03 09 06 01 "
       "00 20 07 00 FF 12 08 E2 02 02 0F FF 16 23 02 03 09 06 01 00 34 07 00 FF 12 08 FD 02 "
       "02 0F FF 16 23 02 03 09 06 01 00 48 07 00 FF 12 09 04 02 02 0F FF 16 23",
       R"(Array([Structure([OctetString([1, 1, 0, 2, 129, 255]), String("AIDON_V0001")]), Struct)"
       R"(ure([OctetString([0, 0, 96, 1, 0, 255]), String("7359992892587665")]), Structure([Octe)"
       R"(tString([0, 0, 96, 1, 7, 255]), String("6525")]), Structure([OctetString([1, 0, 1, 7, )"
       R"(0, 255]), U32(280), Structure([I8(0), Enum(27)])]), Structure([OctetString([1, 0, 2, 7)"
       R"(, 0, 255]), U32(0), Structure([I8(0), Enum(27)])]), Structure([OctetString([1, 0, 3, 7)"
       R"(, 0, 255]), U32(0), Structure([I8(0), Enum(29)])]), Structure([OctetString([1, 0, 4, 7)"
       R"(, 0, 255]), U32(128), Structure([I8(0), Enum(29)])]), Structure([OctetString([1, 0, 31)"
       R"(, 7, 0, 255]), I16(13), Structure([I8(-1), Enum(33)])]), Structure([OctetString([1, 0,)"
       R"( 71, 7, 0, 255]), I16(9), Structure([I8(-1), Enum(33)])]), Structure([OctetString([1, )"
       R"(0, 32, 7, 0, 255]), U16(2274), Structure([I8(-1), Enum(35)])]), Structure([OctetString)"
       R"(([1, 0, 52, 7, 0, 255]), U16(2301), Structure([I8(-1), Enum(35)])]), Structure([OctetS)"
       R"(tring([1, 0, 72, 7, 0, 255]), U16(2308), Structure([I8(-1), Enum(35)])])]))"},
      {"axdr-dec-kaifa-no-list-3",
       "02 12 09 07 4B 46 4D 5F 30 30 31 09 10 36 39 37 30 36 33 31 34 30 32 36 31 34 34 37 "
       "36 09 08 4D 41 33 30 34 48 33 45 06 00 00 13 28 06 00 00 00 00 06 00 00 00 00 06 00 "
       "00 01 79 06 00 00 38 EB 06 00 00 3D 1B 06 00 00 25 35 06 00 00 08 91 06 00 00 00 00 "
       "06 00 00 08 9D 09 0C 07 E4 01 19 06 0E 00 0A FF 80 00 00 06 04 BE 76 E8 06 00 00 00 "
       "00 06 00 0D 92 2D 06 00 30 FE B4",
       R"(Structure([OctetString([75, 70, 77, 95, 48, 48, 49]), OctetString([54, 57, 55, 48, 54,)"
       R"( 51, 49, 52, 48, 50, 54, 49, 52, 52, 55, 54]), OctetString([77, 65, 51, 48, 52, 72, 51)"
       R"(, 69]), U32(4904), U32(0), U32(0), U32(377), U32(14571), U32(15643), U32(9525), U32(21)"
       R"(93), U32(0), U32(2205), OctetString([7, 228, 1, 25, 6, 14, 0, 10, 255, 128, 0, 0]), U3)"
       R"(2(79591144), U32(0), U32(889389), U32(3210932)]))"},
      {"axdr-dec-kaifa-se-list",
       "02 24 09 06 01 00 00 02 81 FF 09 07 4B 46 4D 5F 30 30 31 09 06 00 00 60 01 00 FF 09 "
       "10 37 33 34 30 37 33 34 30 37 33 34 30 37 33 34 30 09 06 00 00 60 01 07 FF 09 07 4D "
       "41 33 30 34 48 34 09 06 01 00 01 07 00 FF 06 00 00 0B 00 09 06 01 00 02 07 00 FF 06 "
       "00 00 00 00 09 06 01 00 03 07 00 FF 06 00 00 00 00 09 06 01 00 04 07 00 FF 06 00 00 "
       "00 42 09 06 01 00 1F 07 00 FF 06 00 00 1A 7D 09 06 01 00 33 07 00 FF 06 00 00 03 16 "
       "09 06 01 00 47 07 00 FF 06 00 00 17 ED 09 06 01 00 20 07 00 FF 06 00 00 09 12 09 06 "
       "01 00 34 07 00 FF 06 00 00 08 FC 09 06 01 00 48 07 00 FF 06 00 00 08 F1 09 06 00 00 "
       "01 00 00 FF 09 0C 07 E5 09 16 03 11 23 1E FF FF C4 00 09 06 01 00 01 08 00 FF 06 00 "
       "49 0B 23 09 06 01 00 02 08 00 FF 06 00 00 00 00 09 06 01 00 03 08 00 FF 06 00 00 66 "
       "74 09 06 01 00 04 08 00 FF 06 00 08 D3 E0",
       R"(Structure([OctetString([1, 0, 0, 2, 129, 255]), OctetString([75, 70, 77, 95, 48, 48, 4)"
       R"(9]), OctetString([0, 0, 96, 1, 0, 255]), OctetString([55, 51, 52, 48, 55, 51, 52, 48, )"
       R"(55, 51, 52, 48, 55, 51, 52, 48]), OctetString([0, 0, 96, 1, 7, 255]), OctetString([77,)"
       R"( 65, 51, 48, 52, 72, 52]), OctetString([1, 0, 1, 7, 0, 255]), U32(2816), OctetString([)"
       R"(1, 0, 2, 7, 0, 255]), U32(0), OctetString([1, 0, 3, 7, 0, 255]), U32(0), OctetString([)"
       R"(1, 0, 4, 7, 0, 255]), U32(66), OctetString([1, 0, 31, 7, 0, 255]), U32(6781), OctetStr)"
       R"(ing([1, 0, 51, 7, 0, 255]), U32(790), OctetString([1, 0, 71, 7, 0, 255]), U32(6125), O)"
       R"(ctetString([1, 0, 32, 7, 0, 255]), U32(2322), OctetString([1, 0, 52, 7, 0, 255]), U32()"
       R"(2300), OctetString([1, 0, 72, 7, 0, 255]), U32(2289), OctetString([0, 0, 1, 0, 0, 255])"
       R"(), OctetString([7, 229, 9, 22, 3, 17, 35, 30, 255, 255, 196, 0]), OctetString([1, 0, 1)"
       R"(, 8, 0, 255]), U32(4786979), OctetString([1, 0, 2, 8, 0, 255]), U32(0), OctetString([1)"
       R"(, 0, 3, 8, 0, 255]), U32(26228), OctetString([1, 0, 4, 8, 0, 255]), U32(578528)]))"},
      {"axdr-dec-kamstrup-no-list-2-single-phase-real-sample",
       "02 23 0A 0E 4B 61 6D 73 74 72 75 70 5F 56 30 30 30 31 09 06 01 01 00 00 05 FF 0A 10 "
       "35 37 30 35 37 30 35 37 30 35 37 30 35 37 30 32 09 06 01 01 60 01 01 FF 0A 12 36 38 "
       "36 31 31 31 31 42 4E 32 34 32 31 30 31 30 34 30 09 06 01 01 01 07 00 FF 06 00 00 27 "
       "42 09 06 01 01 02 07 00 FF 06 00 00 00 00 09 06 01 01 03 07 00 FF 06 00 00 00 00 09 "
       "06 01 01 04 07 00 FF 06 00 00 01 17 09 06 01 01 1F 07 00 FF 06 00 00 11 A0 00 00 00 "
       "00 09 06 01 01 20 07 00 FF 12 00 DF 00 00 00 00 09 06 00 01 01 00 00 FF 09 0C 07 E5 "
       "0B 18 03 00 00 19 FF 80 00 00 09 06 01 01 01 08 00 FF 06 00 76 2E E2 09 06 01 01 02 "
       "08 00 FF 06 00 00 00 00 09 06 01 01 03 08 00 FF 06 00 00 35 A3 09 06 01 01 04 08 00 "
       "FF 06 00 11 6B 53",
       R"(Structure([String("Kamstrup_V0001"), OctetString([1, 1, 0, 0, 5, 255]), String("570570)"
       R"(5705705702"), OctetString([1, 1, 96, 1, 1, 255]), String("6861111BN242101040"), OctetS)"
       R"(tring([1, 1, 1, 7, 0, 255]), U32(10050), OctetString([1, 1, 2, 7, 0, 255]), U32(0), Oc)"
       R"(tetString([1, 1, 3, 7, 0, 255]), U32(0), OctetString([1, 1, 4, 7, 0, 255]), U32(279), )"
       R"(OctetString([1, 1, 31, 7, 0, 255]), U32(4512), None, None, None, None, OctetString([1,)"
       R"( 1, 32, 7, 0, 255]), U16(223), None, None, None, None, OctetString([0, 1, 1, 0, 0, 255)"
       R"(]), OctetString([7, 229, 11, 24, 3, 0, 0, 25, 255, 128, 0, 0]), OctetString([1, 1, 1, )"
       R"(8, 0, 255]), U32(7745250), OctetString([1, 1, 2, 8, 0, 255]), U32(0), OctetString([1, )"
       R"(1, 3, 8, 0, 255]), U32(13731), OctetString([1, 1, 4, 8, 0, 255]), U32(1141587)]))"},
      {"axdr-dec-kamstrup-se-list-real-sample",
       "02 19 0A 0E 4B 61 6D 73 74 72 75 70 5F 56 30 30 30 31 09 06 01 01 00 00 05 FF 0A 10 "
       "35 37 30 35 37 30 35 37 30 35 37 30 35 37 30 37 09 06 01 01 60 01 01 FF 0A 12 36 38 "
       "34 31 31 33 38 42 4E 32 34 35 31 30 31 30 39 30 09 06 01 01 01 07 00 FF 06 00 00 03 "
       "3A 09 06 01 01 02 07 00 FF 06 00 00 00 00 09 06 01 01 03 07 00 FF 06 00 00 00 68 09 "
       "06 01 01 04 07 00 FF 06 00 00 00 B0 09 06 01 01 1F 07 00 FF 06 00 00 00 ED 09 06 01 "
       "01 33 07 00 FF 06 00 00 00 59 09 06 01 01 47 07 00 FF 06 00 00 00 4B 09 06 01 01 20 "
       "07 00 FF 12 00 E8 09 06 01 01 34 07 00 FF 12 00 E9 09 06 01 01 48 07 00 FF 12 00 EC",
       R"(Structure([String("Kamstrup_V0001"), OctetString([1, 1, 0, 0, 5, 255]), String("570570)"
       R"(5705705707"), OctetString([1, 1, 96, 1, 1, 255]), String("6841138BN245101090"), OctetS)"
       R"(tring([1, 1, 1, 7, 0, 255]), U32(826), OctetString([1, 1, 2, 7, 0, 255]), U32(0), Octe)"
       R"(tString([1, 1, 3, 7, 0, 255]), U32(104), OctetString([1, 1, 4, 7, 0, 255]), U32(176), )"
       R"(OctetString([1, 1, 31, 7, 0, 255]), U32(237), OctetString([1, 1, 51, 7, 0, 255]), U32()"
       R"(89), OctetString([1, 1, 71, 7, 0, 255]), U32(75), OctetString([1, 1, 32, 7, 0, 255]), )"
       R"(U16(232), OctetString([1, 1, 52, 7, 0, 255]), U16(233), OctetString([1, 1, 72, 7, 0, 2)"
       R"(55]), U16(236)]))"},
  };
  for (const CaptureCase& c : kCases) {
    SCOPED_TRACE(c.id);
    const Bytes input = from_hex(c.input_hex);
    ByteReader reader(input);
    platform::Result<DlmsValue> value = decode_dlms_value(reader);
    ASSERT_TRUE(value) << value.error().text();
    EXPECT_EQ(debug_text(*value), c.expected_text);
    // Every capture is made of kinds that encode back to the bytes read.
    const Bytes read(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(
                                                        input.size() - reader.remaining()));
    EXPECT_EQ(encoded(*value), read);
  }
}

// --- lengths ---

TEST(AxdrLength, Reading) {
  struct Row {
    const char* input;
    std::uint32_t length;
    std::size_t consumed;
  };
  static constexpr Row kRows[] = {
      {"00", 0, 1},
      {"7F", 127, 1},
      {"80", 128, 1},
      {"83 01", 131, 1},
      {"85", 133, 1},
      {"FF", 255, 1},
      {"81 80", 128, 2},
      {"81 FF", 255, 2},
      {"81 05", 5, 2},
      {"82 01 00", 256, 3},
      {"82 FF FF", 65535, 3},
      {"84 00 01 00 00", 65536, 5},
      {"84 FF FF FF FF 00", 4294967295U, 5},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.input);
    const Bytes input = from_hex(row.input);
    ByteReader reader(input);
    const platform::Result<std::uint32_t> length = read_axdr_length(reader);
    ASSERT_TRUE(length) << length.error().text();
    EXPECT_EQ(*length, row.length);
    EXPECT_EQ(reader.position(), row.consumed);
  }
  for (const char* cut : {"", "81", "82 01", "84 00 00 00"}) {
    SCOPED_TRACE(cut);
    const Bytes input = from_hex(cut);
    ByteReader reader(input);
    const platform::Result<std::uint32_t> length = read_axdr_length(reader);
    ASSERT_FALSE(length);
    EXPECT_TRUE(length.error().is_end_of_input());
  }
}

TEST(AxdrLength, Writing) {
  struct Row {
    std::uint32_t length;
    const char* bytes;
  };
  static constexpr Row kRows[] = {
      {0, "00"},
      {127, "7F"},
      {128, "81 80"},
      {255, "81 FF"},
      {256, "82 01 00"},
      {65535, "82 FF FF"},
      {65536, "84 00 01 00 00"},
      {4294967295U, "84 FF FF FF FF"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.length);
    Bytes out = {0xEE};
    write_axdr_length(row.length, out);
    EXPECT_EQ(out, joined({Bytes{0xEE}, from_hex(row.bytes)}));
  }
}

// --- encoding ---

struct EncodeCase {
  const char* name = nullptr;
  DlmsValue value;
  Bytes expected;
};

TEST(AxdrEncode, Values) {
  const EncodeCase cases[] = {
      {"null data", data::None{}, from_hex("00")},
      {"boolean true", data::Boolean{true}, from_hex("03 01")},
      {"boolean false", data::Boolean{false}, from_hex("03 00")},
      {"unsigned", data::U8{5}, from_hex("11 05")},
      {"integer", data::I8{-1}, from_hex("0F FF")},
      {"long unsigned", data::U16{258}, from_hex("12 01 02")},
      {"long", data::I16{-2}, from_hex("10 FF FE")},
      {"double long unsigned", data::U32{0x01020304}, from_hex("06 01 02 03 04")},
      {"double long", data::I32{-1}, from_hex("05 FF FF FF FF")},
      {"long64 unsigned", data::U64{18446744073709551615ULL},
       from_hex("15 FF FF FF FF FF FF FF FF")},
      {"long64", data::I64{-9223372036854775807LL - 1}, from_hex("14 80 00 00 00 00 00 00 00")},
      {"enum", data::Enum{27}, from_hex("16 1B")},
      {"float32", data::F32{1.0F}, from_hex("17 3F 80 00 00")},
      {"float64", data::F64{1.0}, from_hex("18 3F F0 00 00 00 00 00 00")},
      {"visible string", data::String{"abc"}, from_hex("0A 03 61 62 63")},
      {"utf8 string counts bytes", data::StringUTF8{"\xC3\xA9"}, from_hex("0C 02 C3 A9")},
      {"octet string", data::OctetString{{1, 2}}, from_hex("09 02 01 02")},
      {"octet string of 127 bytes", data::OctetString{repeated(127, 3)},
       joined({from_hex("09 7F"), repeated(127, 3)})},
      {"octet string of 200 bytes", data::OctetString{repeated(200, 3)},
       joined({from_hex("09 81 C8"), repeated(200, 3)})},
      {"visible string of 255 bytes", data::String{std::string(255, 'a')},
       joined({from_hex("0A 81 FF"), repeated(255, 'a')})},
      {"bit string counts bits", data::BitString{{0x80}}, from_hex("04 08 80")},
      {"bit string of 16 bytes", data::BitString{repeated(16, 1)},
       joined({from_hex("04 81 80"), repeated(16, 1)})},
      {"bit string of 32 bytes", data::BitString{repeated(32, 1)},
       joined({from_hex("04 82 01 00"), repeated(32, 1)})},
      {"bit string of 255 bytes", data::BitString{repeated(255, 1)},
       joined({from_hex("04 82 07 F8"), repeated(255, 1)})},
      {"empty bit string", data::BitString{}, from_hex("04 00")},
      {"date", data::Date{{0x07, 0xE2, 0x02, 0x0C, 0x05}}, from_hex("1A 07 E2 02 0C 05")},
      {"date of 3 bytes is written as it is", data::Date{{1, 2, 3}}, from_hex("1A 01 02 03")},
      {"time", data::Time{{1, 2, 3, 4}}, from_hex("1B 01 02 03 04")},
      {"date-time", data::DateTime{repeated(12, 9)}, joined({from_hex("19"), repeated(12, 9)})},
      {"structure", data::Structure{{data::None{}, data::U8{1}}}, from_hex("02 02 00 11 01")},
      {"structure of 130 members", data::Structure{u8_elements(130)},
       joined({from_hex("02 81 82"), u8_encodings(130)})},
      {"array of 129", data::Array{u8_elements(129)},
       joined({from_hex("01 81 81"), u8_encodings(129)})},
      {"array of 255", data::Array{u8_elements(255)},
       joined({from_hex("01 81 FF"), u8_encodings(255)})},
      {"empty array", data::Array{}, from_hex("01 00")},
      {"compact array as a plain list", data::CompactArray{{data::U8{1}}}, from_hex("13 01 11 01")},
      {"raw data", data::RawData{{0x11, 0x07}}, from_hex("81 02 11 07")},
      {"raw data of 200 bytes has a one-byte length", data::RawData{repeated(200, 0)},
       joined({from_hex("81 C8"), repeated(200, 0)})},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out = {0xEE};  // appended after what is there
    const platform::Status status = encode_dlms_value(c.value, out);
    ASSERT_TRUE(status) << status.error().text();
    EXPECT_EQ(out, joined({Bytes{0xEE}, c.expected}));
  }
}

struct EncodeFailureCase {
  const char* name = nullptr;
  DlmsValue value;
  const char* message = nullptr;
};

TEST(AxdrEncode, Failures) {
  const char* const out_of_range = "out of range integral type conversion attempted";
  const EncodeFailureCase cases[] = {
      {"octet string of 256 bytes", data::OctetString{repeated(256, 0)}, out_of_range},
      {"visible string of 256 bytes", data::String{std::string(256, 'a')}, out_of_range},
      {"utf8 string of 128 characters in 256 bytes",
       data::StringUTF8{repeated_text("\xC3\xA9", 128)}, out_of_range},
      {"raw data of 256 bytes", data::RawData{repeated(256, 0)}, out_of_range},
      {"bit string of 256 bytes", data::BitString{repeated(256, 0)}, out_of_range},
      {"array of 256", data::Array{u8_elements(256)}, out_of_range},
      {"compact array of 256", data::CompactArray{u8_elements(256)}, out_of_range},
      {"structure of 256", data::Structure{u8_elements(256)}, out_of_range},
      {"binary coded decimal", data::BinaryCodedDesimal{{0x12}},
       "Binary Coded Decimal data type not implemented yet"},
      {"by reference", data::ByRef{1}, "ByRef data type  not implemented yet"},
      {"unknown fails with its own text", data::Unknown{"Unable to cast data"},
       "Unable to cast data"},
      {"a list fails with its element's error",
       data::Structure{{data::U8{1}, data::Array{{data::Unknown{"bad element"}}}}}, "bad element"},
  };
  for (const EncodeFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    const platform::Status status = encode_dlms_value(c.value, out);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().text(), c.message);
  }
}

// The refused kinds write nothing; a length-carrying kind writes at least its
// tag before it fails (callers discard what was written).
TEST(AxdrEncode, WhatAFailureLeaves) {
  Bytes out;
  EXPECT_FALSE(encode_dlms_value(data::ByRef{}, out));
  EXPECT_FALSE(encode_dlms_value(data::BinaryCodedDesimal{}, out));
  EXPECT_FALSE(encode_dlms_value(data::Unknown{"x"}, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(encode_dlms_value(data::OctetString{repeated(300, 0)}, out));
  EXPECT_EQ(out, from_hex("09"));
}

// --- round trips ---

TEST(AxdrRoundTrip, SymmetricKindsComeBackEqual) {
  const DlmsValue value = data::Structure{{
      data::None{},
      data::Boolean{true},
      data::Boolean{false},
      data::U8{200},
      data::I8{-100},
      data::U16{60000},
      data::I16{-30000},
      data::U32{4000000000U},
      data::I32{-2000000000},
      data::U64{18000000000000000000ULL},
      data::I64{-9000000000000000000LL},
      data::F32{-0.1F},
      data::F64{3.141592653589793},
      data::String{"Kamstrup_V0001"},
      data::StringUTF8{"\xE2\x82\xAC 5"},
      data::OctetString{repeated(200, 0x42)},
      data::BitString{{0xAB, 0xCD}},
      data::Date{{0x07, 0xE5, 0x0B, 0x18, 0x03}},
      data::DateTime{from_hex("07 E5 0B 18 03 00 00 19 FF 80 00 00")},
      data::Time{{0x0C, 0x1E, 0x00, 0xFF}},
      data::Array{{data::Structure{{data::Enum{30}, data::I8{-3}}}, data::Structure{}}},
      data::Structure{u8_elements(130)},
      data::Enum{255},
  }};
  const Bytes bytes = encoded(value);
  ByteReader reader(bytes);
  platform::Result<DlmsValue> decoded = decode_dlms_value(reader);
  ASSERT_TRUE(decoded) << decoded.error().text();
  EXPECT_EQ(*decoded, value);
  EXPECT_TRUE(reader.at_end());
}

// Kinds that do not come back as written.
TEST(AxdrRoundTrip, AsymmetricKinds) {
  struct Row {
    const char* name = nullptr;
    DlmsValue written;
    DlmsValue read;
  };
  const Row rows[] = {
      {"compact array reads back as an array", data::CompactArray{{data::U8{1}}},
       data::Array{{data::U8{1}}}},
      {"raw data reads back as the value it holds", data::RawData{{0x11, 0x07}}, data::U8{7}},
      {"raw data inside a structure",
       data::Structure{{data::RawData{from_hex("02 01 0A 01 41")}, data::U8{1}}},
       data::Structure{{data::Structure{{data::String{"A"}}}, data::U8{1}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes bytes = encoded(row.written);
    ByteReader reader(bytes);
    platform::Result<DlmsValue> decoded = decode_dlms_value(reader);
    ASSERT_TRUE(decoded) << decoded.error().text();
    EXPECT_EQ(*decoded, row.read) << debug_text(*decoded);
  }
  // Read first: a bit count that is no multiple of 8 and a boolean byte other
  // than 01 are written back in their own form.
  struct BytesRow {
    const char* input;
    const char* rewritten;
  };
  static constexpr BytesRow kBytesRows[] = {
      {"04 0C AB C0", "04 10 AB C0"},
      {"03 02", "03 01"},
      {"09 81 05 01 02 03 04 05", "09 05 01 02 03 04 05"},
      {"13 01 11 01", "01 01 11 01"},
      {"81 01 11 81 01 07", "11 07"},
  };
  for (const BytesRow& row : kBytesRows) {
    SCOPED_TRACE(row.input);
    const Bytes input = from_hex(row.input);
    ByteReader reader(input);
    platform::Result<DlmsValue> decoded = decode_dlms_value(reader);
    ASSERT_TRUE(decoded) << decoded.error().text();
    EXPECT_EQ(encoded(*decoded), from_hex(row.rewritten));
  }
}

}  // namespace
}  // namespace dlms
