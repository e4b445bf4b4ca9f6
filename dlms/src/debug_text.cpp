#include "dlms/src/debug_text.hpp"

#include <cstdint>

#include "platform/src/format.hpp"
#include "platform/src/utf8.hpp"

namespace dlms {

namespace {

// Control characters and the invisible format characters, which a one-line
// diagnostic must not print raw.
bool is_unprintable(std::uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xAD ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x2064) || code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB);
}

void append_code_point_escape(std::string& out, std::uint32_t code) {
  out += "\\u{";
  out += platform::hex_number(code);
  out += '}';
}

// The escapes that both quoted forms share; false for any other character.
bool append_common_escape(std::string& out, std::uint32_t code) {
  switch (code) {
    case '"': out += "\\\""; return true;
    case '\\': out += "\\\\"; return true;
    case '\n': out += "\\n"; return true;
    case '\r': out += "\\r"; return true;
    case '\t': out += "\\t"; return true;
    case 0: out += "\\0"; return true;
    default: return false;
  }
}

}  // namespace

std::string wrapped(std::string_view name, std::string_view payload) {
  std::string text(name);
  text += '(';
  text += payload;
  text += ')';
  return text;
}

std::string bool_text(bool value) {
  return value ? "true" : "false";
}

std::string byte_list_text(platform::ByteView bytes) {
  std::string text = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ", ";
    text += platform::dec(bytes[i]);
  }
  text += ']';
  return text;
}

std::string byte_string_debug_text(platform::ByteView bytes) {
  std::string text = "b\"";
  for (const std::uint8_t byte : bytes) {
    switch (byte) {
      case 0x00: text += "\\0"; break;
      case 0x09: text += "\\t"; break;
      case 0x0A: text += "\\n"; break;
      case 0x0D: text += "\\r"; break;
      case 0x22: text += "\\\""; break;
      case 0x5C: text += "\\\\"; break;
      default:
        if (byte >= 0x20 && byte <= 0x7E) {
          text += static_cast<char>(byte);
        } else {
          text += "\\x";
          platform::append_hex_byte(text, byte);
        }
    }
  }
  text += '"';
  return text;
}

std::string quoted_controls_escaped(std::string_view text) {
  constexpr std::uint8_t kC1Lead = 0xC2;
  constexpr std::uint8_t kC1First = 0x80;
  constexpr std::uint8_t kC1Last = 0x9F;
  constexpr std::uint8_t kDelete = 0x7F;
  constexpr std::uint8_t kFirstPrintable = 0x20;
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (append_common_escape(out, byte)) continue;
    if (byte < kFirstPrintable || byte == kDelete) {
      append_code_point_escape(out, byte);
    } else if (byte == kC1Lead && i + 1 < text.size() &&
               static_cast<std::uint8_t>(text[i + 1]) >= kC1First &&
               static_cast<std::uint8_t>(text[i + 1]) <= kC1Last) {
      append_code_point_escape(out, static_cast<std::uint8_t>(text[i + 1]));
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  out += '"';
  return out;
}

std::string quoted_unprintables_escaped(std::string_view text) {
  constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
  const platform::ByteView bytes = platform::text_bytes(text);
  std::string out = "\"";
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const platform::Utf8Step step = platform::next_utf8_sequence(bytes, pos);
    if (!step.code_point) {
      // Each byte of a bad sequence stands for one replacement character.
      append_code_point_escape(out, kReplacementCharacter);
      ++pos;
      continue;
    }
    const std::uint32_t code = *step.code_point;
    if (!append_common_escape(out, code)) {
      if (is_unprintable(code)) {
        append_code_point_escape(out, code);
      } else {
        out.append(text.substr(pos, step.length));
      }
    }
    pos += step.length;
  }
  out += '"';
  return out;
}

}  // namespace dlms
