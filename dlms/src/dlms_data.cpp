// The DLMS data value: type codes, deep copy and debugging text.
#include "dlms/src/dlms_data.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "platform/src/format.hpp"

namespace dlms {

namespace {

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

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

// Exponent form from this magnitude up, and below kSmallestFixed (zero aside).
constexpr double kLargestFixed = 1e16;
constexpr double kSmallestFixed = 1e-4;

// The shortest decimal text that reads back as `value` (float or double), in
// fixed form with ".0" on whole numbers, or in exponent form as 1e16, 1.5e-7.
template <class Float>
std::string float_text(Float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // 64 characters hold the longest shortest form of a double in either notation
  // (up to 17 digits, a sign, a point and an exponent; fixed form only below 1e16).
  std::array<char, 64> buffer{};
  const double magnitude = std::fabs(static_cast<double>(value));
  const bool exponent_form =
      magnitude >= kLargestFixed || (magnitude != 0.0 && magnitude < kSmallestFixed);
  if (!exponent_form) {
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    std::string text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  // Scientific form "d.ddde+XX": keep the mantissa, rewrite the exponent
  // without its plus sign and leading zeros.
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::scientific);
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = scientific.find('e');
  std::string text(scientific.substr(0, e));
  text += 'e';
  std::string_view exponent = scientific.substr(e + 1);
  if (!exponent.empty() && exponent.front() == '-') {
    text += '-';
    exponent.remove_prefix(1);
  } else if (!exponent.empty() && exponent.front() == '+') {
    exponent.remove_prefix(1);
  }
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  text += exponent;
  return text;
}

void append_hex_digits(std::string& out, std::uint32_t value) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::array<char, 8> digits{};
  std::size_t count = 0;
  do {
    digits.at(count++) = kDigits[value & 0xFU];
    value >>= 4U;
  } while (value != 0);
  while (count > 0) out += digits.at(--count);
}

// Text in double quotes; quotes, backslashes and control characters (C0, DEL
// and the C1 range U+0080 to U+009F) escaped.
std::string quoted_text(std::string_view text) {
  constexpr std::uint8_t kC1Lead = 0xC2;
  constexpr std::uint8_t kC1First = 0x80;
  constexpr std::uint8_t kC1Last = 0x9F;
  constexpr std::uint8_t kDelete = 0x7F;
  constexpr std::uint8_t kFirstPrintable = 0x20;
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    switch (byte) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\0': out += "\\0"; continue;
      default: break;
    }
    if (byte < kFirstPrintable || byte == kDelete) {
      out += "\\u{";
      append_hex_digits(out, byte);
      out += '}';
    } else if (byte == kC1Lead && i + 1 < text.size() &&
               static_cast<std::uint8_t>(text[i + 1]) >= kC1First &&
               static_cast<std::uint8_t>(text[i + 1]) <= kC1Last) {
      out += "\\u{";
      append_hex_digits(out, static_cast<std::uint8_t>(text[i + 1]));
      out += '}';
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  out += '"';
  return out;
}

std::string byte_list_text(const platform::Bytes& bytes) {
  std::string out = "[";
  bool first = true;
  for (const std::uint8_t byte : bytes) {
    if (!first) out += ", ";
    first = false;
    out += platform::dec(byte);
  }
  out += ']';
  return out;
}

std::string element_list_text(const std::vector<DlmsValue>& elements) {
  std::string out = "[";
  bool first = true;
  for (const DlmsValue& element : elements) {
    if (!first) out += ", ";
    first = false;
    out += debug_text(element);
  }
  out += ']';
  return out;
}

std::string wrapped(std::string_view name, std::string_view payload) {
  std::string out(name);
  out += '(';
  out += payload;
  out += ')';
  return out;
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
          [](const data::Boolean& v) { return wrapped("Boolean", v.value ? "true" : "false"); },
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
          [](const data::String& v) { return wrapped("String", quoted_text(v.text)); },
          [](const data::StringUTF8& v) { return wrapped("StringUTF8", quoted_text(v.text)); },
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
          [](const data::Unknown& v) { return wrapped("Unknown", quoted_text(v.message)); },
      },
      value.variant);
}

}  // namespace dlms
