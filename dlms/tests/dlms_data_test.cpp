// The DLMS data value: type codes, deep copy and the debugging text.
#include "dlms/src/dlms_data.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace dlms {
namespace {

TEST(DlmsValueType, EveryKindTravelsUnderItsCode) {
  struct Row {
    DlmsValue value;
    unsigned code = 0;
  };
  const Row rows[] = {
      {data::None{}, 0},
      {data::Boolean{true}, 3},
      {data::U8{}, 17},
      {data::I8{}, 15},
      {data::U16{}, 18},
      {data::I16{}, 16},
      {data::U32{}, 6},
      {data::I32{}, 5},
      {data::U64{}, 21},
      {data::I64{}, 20},
      {data::F32{}, 23},
      {data::F64{}, 24},
      {data::String{}, 10},
      {data::StringUTF8{}, 12},
      {data::OctetString{}, 9},
      {data::BitString{}, 4},
      {data::Date{}, 26},
      {data::DateTime{}, 25},
      {data::Time{}, 27},
      {data::Array{}, 1},
      {data::CompactArray{}, 19},
      {data::Structure{}, 2},
      {data::BinaryCodedDesimal{}, 13},
      {data::Enum{}, 22},
      {data::ByRef{}, 128},
      {data::RawData{}, 129},
      {data::Unknown{}, 254},
  };
  ASSERT_EQ(std::size(rows), std::variant_size_v<DlmsValue::Variant>);
  std::size_t index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(debug_text(row.value));
    // The rows stand in declaration order of the kinds.
    EXPECT_EQ(row.value.variant.index(), index++);
    EXPECT_EQ(code_of(type_of(row.value)), row.code);
  }
  EXPECT_EQ(DlmsValue{}, DlmsValue(data::None{}));
}

TEST(DlmsValueCopy, DeepCopyOutlivesTheSource) {
  auto source = std::make_unique<DlmsValue>(data::Array{{
      data::Structure{{data::String{"meter"}, data::OctetString{{1, 0, 1, 8, 0, 255}}}},
  }});
  const DlmsValue copy = clone_dlms_value(*source);
  EXPECT_EQ(copy, *source);
  source.reset();
  EXPECT_EQ(debug_text(copy),
            R"(Array([Structure([String("meter"), OctetString([1, 0, 1, 8, 0, 255])])]))");
}

TEST(DlmsValueCopy, EmptyPayloadsKeepTheirKind) {
  const DlmsValue empties[] = {data::Array{}, data::CompactArray{}, data::Structure{},
                               data::OctetString{}};
  for (const DlmsValue& value : empties) {
    const DlmsValue copy = clone_dlms_value(value);
    EXPECT_EQ(copy.variant.index(), value.variant.index());
    EXPECT_EQ(copy, value);
  }
  // The three list kinds hold the same payload but are different values.
  EXPECT_NE(DlmsValue(data::Array{}), DlmsValue(data::Structure{}));
  EXPECT_NE(DlmsValue(data::String{"a"}), DlmsValue(data::StringUTF8{"a"}));
}

TEST(DlmsValueDebugText, Kinds) {
  struct Row {
    DlmsValue value;
    const char* text = nullptr;
  };
  const Row rows[] = {
      {data::None{}, "None"},
      {data::Boolean{true}, "Boolean(true)"},
      {data::Boolean{false}, "Boolean(false)"},
      {data::U8{255}, "U8(255)"},
      {data::I8{-1}, "I8(-1)"},
      {data::I8{-128}, "I8(-128)"},
      {data::U16{65535}, "U16(65535)"},
      {data::I16{-32768}, "I16(-32768)"},
      {data::U32{4294967295U}, "U32(4294967295)"},
      {data::I32{std::numeric_limits<std::int32_t>::min()}, "I32(-2147483648)"},
      {data::U64{18446744073709551615ULL}, "U64(18446744073709551615)"},
      {data::I64{std::numeric_limits<std::int64_t>::min()}, "I64(-9223372036854775808)"},
      {data::Enum{27}, "Enum(27)"},
      {data::ByRef{3}, "ByRef(3)"},
      {data::OctetString{{1, 2}}, "OctetString([1, 2])"},
      {data::BitString{{128, 0}}, "BitString([128, 0])"},
      {data::Date{{7, 226, 2, 12, 5}}, "Date([7, 226, 2, 12, 5])"},
      {data::DateTime{}, "DateTime([])"},
      {data::Time{{0, 0, 0, 255}}, "Time([0, 0, 0, 255])"},
      {data::BinaryCodedDesimal{{0x12}}, "BinaryCodedDesimal([18])"},
      {data::RawData{{0x11, 0x07}}, "RawData([17, 7])"},
      {data::Array{}, "Array([])"},
      {data::CompactArray{{data::U8{1}}}, "CompactArray([U8(1)])"},
      {data::Structure{{data::U8{5}, data::OctetString{{1, 2}}}},
       "Structure([U8(5), OctetString([1, 2])])"},
      {data::Unknown{"Unable to cast data"}, R"(Unknown("Unable to cast data"))"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(debug_text(row.value), row.text);
  }
}

TEST(DlmsValueDebugText, TextIsQuotedAndEscaped) {
  struct Row {
    DlmsValue value;
    const char* text = nullptr;
  };
  const Row rows[] = {
      {data::String{"abc"}, R"(String("abc"))"},
      {data::StringUTF8{"\xC3\xA9t\xC3\xA9"}, "StringUTF8(\"\xC3\xA9t\xC3\xA9\")"},
      {data::String{"say \"hi\""}, R"(String("say \"hi\""))"},
      {data::String{"C:\\meter"}, R"(String("C:\\meter"))"},
      {data::String{"a\nb\rc\td"}, R"(String("a\nb\rc\td"))"},
      {data::String{std::string("nul\0end", 7)}, R"(String("nul\0end"))"},
      {data::String{"\x01\x1B\x7F"}, R"(String("\u{1}\u{1b}\u{7f}"))"},
      {data::String{"\xC2\x85"}, R"(String("\u{85}"))"},
      {data::String{""}, R"(String(""))"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(debug_text(row.value), row.text);
  }
}

TEST(DlmsValueDebugText, FloatsShortestRoundTrip) {
  struct Row {
    DlmsValue value;
    const char* text = nullptr;
  };
  const Row rows[] = {
      {data::F64{1.0}, "F64(1.0)"},
      {data::F64{0.0}, "F64(0.0)"},
      {data::F64{-0.0}, "F64(-0.0)"},
      {data::F64{-2.5}, "F64(-2.5)"},
      {data::F64{0.1}, "F64(0.1)"},
      {data::F64{123456.789}, "F64(123456.789)"},
      {data::F64{1e15}, "F64(1000000000000000.0)"},
      {data::F64{9999999999999998.0}, "F64(9999999999999998.0)"},
      {data::F64{1e16}, "F64(1e16)"},
      {data::F64{1.5e16}, "F64(1.5e16)"},
      {data::F64{-1e300}, "F64(-1e300)"},
      {data::F64{std::numeric_limits<double>::max()}, "F64(1.7976931348623157e308)"},
      {data::F64{0.0001}, "F64(0.0001)"},
      {data::F64{0.00012}, "F64(0.00012)"},
      {data::F64{1e-5}, "F64(1e-5)"},
      {data::F64{0.000099999}, "F64(9.9999e-5)"},
      {data::F64{-2.5e-7}, "F64(-2.5e-7)"},
      {data::F64{std::numeric_limits<double>::denorm_min()}, "F64(5e-324)"},
      {data::F64{std::numeric_limits<double>::infinity()}, "F64(inf)"},
      {data::F64{-std::numeric_limits<double>::infinity()}, "F64(-inf)"},
      {data::F64{std::numeric_limits<double>::quiet_NaN()}, "F64(NaN)"},
      {data::F32{1.0F}, "F32(1.0)"},
      {data::F32{0.1F}, "F32(0.1)"},
      {data::F32{16777216.0F}, "F32(16777216.0)"},
      {data::F32{1e16F}, "F32(1e16)"},
      {data::F32{1e-5F}, "F32(1e-5)"},
      {data::F32{0.0001F}, "F32(0.0001)"},
      {data::F32{1e15F}, "F32(1000000000000000.0)"},
      {data::F32{-0.0F}, "F32(-0.0)"},
      {data::F32{std::numeric_limits<float>::max()}, "F32(3.4028235e38)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(debug_text(row.value), row.text);
  }
}

}  // namespace
}  // namespace dlms
