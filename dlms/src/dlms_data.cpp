// The DLMS data value: type codes, deep copy and debugging text.
#include "dlms/src/dlms_data.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "dlms/src/debug_text.hpp"
#include "platform/src/format.hpp"
#include "platform/src/overloaded.hpp"

namespace dlms {

namespace {

using platform::Overloaded;

// --- type codes ---

constexpr DlmsDataType code_of_kind(const data::None& /*kind*/) {
  return DlmsDataType::None;
}
constexpr DlmsDataType code_of_kind(const data::Boolean& /*kind*/) {
  return DlmsDataType::Boolean;
}
constexpr DlmsDataType code_of_kind(const data::U8& /*kind*/) {
  return DlmsDataType::UInt8;
}
constexpr DlmsDataType code_of_kind(const data::I8& /*kind*/) {
  return DlmsDataType::Int8;
}
constexpr DlmsDataType code_of_kind(const data::U16& /*kind*/) {
  return DlmsDataType::UInt16;
}
constexpr DlmsDataType code_of_kind(const data::I16& /*kind*/) {
  return DlmsDataType::Int16;
}
constexpr DlmsDataType code_of_kind(const data::U32& /*kind*/) {
  return DlmsDataType::UInt32;
}
constexpr DlmsDataType code_of_kind(const data::I32& /*kind*/) {
  return DlmsDataType::Int32;
}
constexpr DlmsDataType code_of_kind(const data::U64& /*kind*/) {
  return DlmsDataType::UInt64;
}
constexpr DlmsDataType code_of_kind(const data::I64& /*kind*/) {
  return DlmsDataType::Int64;
}
constexpr DlmsDataType code_of_kind(const data::F32& /*kind*/) {
  return DlmsDataType::Float32;
}
constexpr DlmsDataType code_of_kind(const data::F64& /*kind*/) {
  return DlmsDataType::Float64;
}
constexpr DlmsDataType code_of_kind(const data::String& /*kind*/) {
  return DlmsDataType::String;
}
constexpr DlmsDataType code_of_kind(const data::StringUTF8& /*kind*/) {
  return DlmsDataType::StringUTF8;
}
constexpr DlmsDataType code_of_kind(const data::OctetString& /*kind*/) {
  return DlmsDataType::OctetString;
}
constexpr DlmsDataType code_of_kind(const data::BitString& /*kind*/) {
  return DlmsDataType::BitString;
}
constexpr DlmsDataType code_of_kind(const data::Date& /*kind*/) {
  return DlmsDataType::Date;
}
constexpr DlmsDataType code_of_kind(const data::DateTime& /*kind*/) {
  return DlmsDataType::DateTime;
}
constexpr DlmsDataType code_of_kind(const data::Time& /*kind*/) {
  return DlmsDataType::Time;
}
constexpr DlmsDataType code_of_kind(const data::Array& /*kind*/) {
  return DlmsDataType::Array;
}
constexpr DlmsDataType code_of_kind(const data::CompactArray& /*kind*/) {
  return DlmsDataType::CompactArray;
}
constexpr DlmsDataType code_of_kind(const data::Structure& /*kind*/) {
  return DlmsDataType::Structure;
}
constexpr DlmsDataType code_of_kind(const data::BinaryCodedDesimal& /*kind*/) {
  return DlmsDataType::BinaryCodedDesimal;
}
constexpr DlmsDataType code_of_kind(const data::Enum& /*kind*/) {
  return DlmsDataType::Enum;
}
constexpr DlmsDataType code_of_kind(const data::ByRef& /*kind*/) {
  return DlmsDataType::ByRef;
}
constexpr DlmsDataType code_of_kind(const data::RawData& /*kind*/) {
  return DlmsDataType::RawData;
}
constexpr DlmsDataType code_of_kind(const data::Unknown& /*kind*/) {
  return DlmsDataType::Unknown;
}

// --- debugging text: the leaves ---

// The decimal exponents of the shortest digits that are written in fixed
// form: from 1e-4 up to below 1e16.
constexpr int kSmallestFixedExponent = -4;
constexpr int kLargestFixedExponent = 15;

// The shortest decimal text that reads back as `value` (float or double), in
// fixed form with ".0" on whole numbers, or in exponent form as 1e16, 1.5e-7.
// Both forms are built from the shortest digits, and the form follows their
// decimal exponent, not the binary value: the float nearest 0.0001 lies just
// below it and still reads 0.0001, the float nearest 1e15 reads
// 1000000000000000.0.
template <class Float>
std::string float_text(Float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // 32 characters hold the scientific form of any double: a sign, 17 digits, a
  // point and an exponent of at most "e-324".
  std::array<char, 32> buffer{};
  const char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                        std::chars_format::scientific)
                              .ptr;
  // "-d.ddde+XX": sign, digits with a point after the first, signed exponent.
  std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  std::string text;
  if (scientific.front() == '-') {
    text += '-';
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, e)) {
    if (c != '.') digits += c;
  }
  std::string_view exponent_text = scientific.substr(e + 1);
  const bool negative_exponent = exponent_text.front() == '-';
  exponent_text.remove_prefix(1);
  while (exponent_text.size() > 1 && exponent_text.front() == '0') exponent_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  if (negative_exponent) exponent = -exponent;

  const bool fixed_form =
      value == 0 || (exponent >= kSmallestFixedExponent && exponent <= kLargestFixedExponent);
  if (!fixed_form) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) {
      text += '.';
      text += digits.substr(1);
    }
    text += 'e';
    if (negative_exponent) text += '-';
    text += exponent_text;
    return text;
  }
  if (exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
    return text;
  }
  const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integer_digits) {
    text += digits;
    text.append(integer_digits - digits.size(), '0');
    text += ".0";
    return text;
  }
  text += digits.substr(0, integer_digits);
  text += '.';
  text += digits.substr(integer_digits);
  return text;
}

std::string element_list_text(const std::vector<DlmsValue>& elements) {
  return list_text(elements, [](const DlmsValue& element) { return debug_text(element); });
}

}  // namespace

DlmsDataType type_of(const DlmsValue& value) {
  return std::visit([](const auto& kind) { return code_of_kind(kind); }, value.variant);
}

DlmsValue clone_dlms_value(const DlmsValue& value) {
  // Every payload is held by value (strings, byte vectors, element vectors), so
  // the copy constructor already copies deeply, element by element.
  return value;
}

std::string debug_text(const DlmsValue& value) {
  return std::visit(
      Overloaded{
          [](const data::None&) -> std::string { return "None"; },
          [](const data::Boolean& v) { return wrapped("Boolean", bool_text(v.value)); },
          [](const data::U8& v) { return wrapped("U8", platform::dec(v.value)); },
          [](const data::I8& v) { return wrapped("I8", platform::dec(v.value)); },
          [](const data::U16& v) { return wrapped("U16", platform::dec(v.value)); },
          [](const data::I16& v) { return wrapped("I16", platform::dec(v.value)); },
          [](const data::U32& v) { return wrapped("U32", platform::dec(v.value)); },
          [](const data::I32& v) { return wrapped("I32", platform::dec(v.value)); },
          [](const data::U64& v) { return wrapped("U64", platform::dec(v.value)); },
          [](const data::I64& v) { return wrapped("I64", platform::dec(v.value)); },
          [](const data::F32& v) { return wrapped("F32", float_text(v.value)); },
          [](const data::F64& v) { return wrapped("F64", float_text(v.value)); },
          [](const data::String& v) { return wrapped("String", quoted_controls_escaped(v.text)); },
          [](const data::StringUTF8& v) {
            return wrapped("StringUTF8", quoted_controls_escaped(v.text));
          },
          [](const data::OctetString& v) {
            return wrapped("OctetString", byte_list_text(v.bytes));
          },
          [](const data::BitString& v) { return wrapped("BitString", byte_list_text(v.bytes)); },
          [](const data::Date& v) { return wrapped("Date", byte_list_text(v.bytes)); },
          [](const data::DateTime& v) { return wrapped("DateTime", byte_list_text(v.bytes)); },
          [](const data::Time& v) { return wrapped("Time", byte_list_text(v.bytes)); },
          [](const data::Array& v) { return wrapped("Array", element_list_text(v.elements)); },
          [](const data::CompactArray& v) {
            return wrapped("CompactArray", element_list_text(v.elements));
          },
          [](const data::Structure& v) {
            return wrapped("Structure", element_list_text(v.elements));
          },
          [](const data::BinaryCodedDesimal& v) {
            return wrapped("BinaryCodedDesimal", byte_list_text(v.bytes));
          },
          [](const data::Enum& v) { return wrapped("Enum", platform::dec(v.value)); },
          [](const data::ByRef& v) { return wrapped("ByRef", platform::dec(v.value)); },
          [](const data::RawData& v) { return wrapped("RawData", byte_list_text(v.bytes)); },
          [](const data::Unknown& v) {
            return wrapped("Unknown", quoted_controls_escaped(v.message));
          },
      },
      value.variant);
}

}  // namespace dlms
