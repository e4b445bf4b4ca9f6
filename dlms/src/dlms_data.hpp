// The DLMS typed data value (the "Data" choice of DLMS/COSEM, IEC 62056-62).
//
// A DlmsValue is exactly one of 27 kinds, each a small record in the namespace
// dlms::data, declared in this order: None, Boolean, U8, I8, U16, I16, U32, I32,
// U64, I64, F32, F64, String, StringUTF8, OctetString, BitString, Date, DateTime,
// Time, Array, CompactArray, Structure, BinaryCodedDesimal, Enum, ByRef, RawData,
// Unknown. `type_of` gives the DlmsDataType code under which a kind travels.
//
// A value owns its payload and its elements; copying is always deep, and there is
// no sharing between values. Build one directly from a record:
//   DlmsValue value = data::Structure{{data::U8{5}, data::OctetString{{1, 2}}}};
//
// Nesting: lists may nest to any depth in memory, but every value built from
// outside input (the A-XDR decoder, the JavaScript conversion) is refused when
// it holds more than kMaxDlmsValueNesting (64) levels of lists. Copy, release,
// comparison and the debugging text recurse once per level, so that limit is
// what keeps outside input from exhausting the stack. 64 is far above the depth
// of any COSEM attribute (a profile buffer is an array of structures, 2 levels;
// the deepest standard attributes stay below 10) and far below what the stack
// can hold under the sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "dlms/src/enums.hpp"
#include "platform/src/bytes.hpp"

namespace dlms {

// The deepest nesting of lists (Array, CompactArray, Structure; a raw-data value
// counts as one level too) that a value built from outside input may have.
// Deeper input fails with "DLMS data nested too deeply [Max=64]".
inline constexpr std::size_t kMaxDlmsValueNesting = 64;

struct DlmsValue;

namespace data {

struct None {
  bool operator==(const None&) const = default;
};
struct Boolean {
  bool value = false;
  bool operator==(const Boolean&) const = default;
};
struct U8 {
  std::uint8_t value = 0;
  bool operator==(const U8&) const = default;
};
struct I8 {
  std::int8_t value = 0;
  bool operator==(const I8&) const = default;
};
struct U16 {
  std::uint16_t value = 0;
  bool operator==(const U16&) const = default;
};
struct I16 {
  std::int16_t value = 0;
  bool operator==(const I16&) const = default;
};
struct U32 {
  std::uint32_t value = 0;
  bool operator==(const U32&) const = default;
};
struct I32 {
  std::int32_t value = 0;
  bool operator==(const I32&) const = default;
};
struct U64 {
  std::uint64_t value = 0;
  bool operator==(const U64&) const = default;
};
struct I64 {
  std::int64_t value = 0;
  bool operator==(const I64&) const = default;
};
// IEEE 754 single precision. Comparison is numeric (a NaN equals nothing).
struct F32 {
  float value = 0.0F;
  bool operator==(const F32&) const = default;
};
// IEEE 754 double precision. Comparison is numeric (a NaN equals nothing).
struct F64 {
  double value = 0.0;
  bool operator==(const F64&) const = default;
};
// Visible string; the text is UTF-8.
struct String {
  std::string text;
  bool operator==(const String&) const = default;
};
// UTF-8 string; same payload as String, travels under its own type code.
struct StringUTF8 {
  std::string text;
  bool operator==(const StringUTF8&) const = default;
};
struct OctetString {
  platform::Bytes bytes;
  bool operator==(const OctetString&) const = default;
};
// The packed bits of a bit string, first bit in the top bit of the first byte;
// no bit count is kept.
struct BitString {
  platform::Bytes bytes;
  bool operator==(const BitString&) const = default;
};
// 5 bytes when decoded.
struct Date {
  platform::Bytes bytes;
  bool operator==(const Date&) const = default;
};
// 12 bytes when decoded.
struct DateTime {
  platform::Bytes bytes;
  bool operator==(const DateTime&) const = default;
};
// 4 bytes when decoded.
struct Time {
  platform::Bytes bytes;
  bool operator==(const Time&) const = default;
};
struct Array {
  std::vector<DlmsValue> elements;
  bool operator==(const Array&) const = default;
};
struct CompactArray {
  std::vector<DlmsValue> elements;
  bool operator==(const CompactArray&) const = default;
};
struct Structure {
  std::vector<DlmsValue> elements;
  bool operator==(const Structure&) const = default;
};
// Exists as a kind; neither encoded nor decoded.
struct BinaryCodedDesimal {
  platform::Bytes bytes;
  bool operator==(const BinaryCodedDesimal&) const = default;
};
struct Enum {
  std::uint8_t value = 0;
  bool operator==(const Enum&) const = default;
};
// Exists as a kind; neither encoded nor decoded.
struct ByRef {
  std::uint8_t value = 0;
  bool operator==(const ByRef&) const = default;
};
// One value already in A-XDR form.
struct RawData {
  platform::Bytes bytes;
  bool operator==(const RawData&) const = default;
};
// Stands in for an array element that failed to decode; never encoded.
struct Unknown {
  std::string message;
  bool operator==(const Unknown&) const = default;
};

}  // namespace data

struct DlmsValue {
  using Variant =
      std::variant<data::None, data::Boolean, data::U8, data::I8, data::U16, data::I16, data::U32,
                   data::I32, data::U64, data::I64, data::F32, data::F64, data::String,
                   data::StringUTF8, data::OctetString, data::BitString, data::Date, data::DateTime,
                   data::Time, data::Array, data::CompactArray, data::Structure,
                   data::BinaryCodedDesimal, data::Enum, data::ByRef, data::RawData, data::Unknown>;

  Variant variant;

  DlmsValue() = default;
  // Implicit, so that a record reads as the value it makes:
  // `DlmsValue v = data::U8{5};`.
  template <class Kind>
  requires std::is_constructible_v<Variant, Kind> &&
      (!std::is_same_v<Kind, DlmsValue>)DlmsValue(Kind kind)  // NOLINT(google-explicit-constructor)
      : variant(std::move(kind)) {}

  bool operator==(const DlmsValue&) const = default;
};

// The DlmsDataType code under which the value travels (its A-XDR tag and the
// `type` of its JavaScript form); Unknown gives DlmsDataType::Unknown (254).
[[nodiscard]] DlmsDataType type_of(const DlmsValue& value);

// A deep copy: same kind, fresh storage for every text, byte and list payload.
// Cannot fail.
[[nodiscard]] DlmsValue clone_dlms_value(const DlmsValue& value);

// One-line debugging text: None; U8(5); I8(-1); F64(1.0); F32(1e-5);
// String("a\"b"); OctetString([1, 2]); Structure([U8(5), OctetString([1, 2])]);
// Array([]); Unknown("Unable to cast data"). Floats are the shortest text that
// reads back as the same number, with ".0" on whole numbers and the exponent form
// from 1e16 up and below 1e-4 (zero aside).
[[nodiscard]] std::string debug_text(const DlmsValue& value);

}  // namespace dlms
