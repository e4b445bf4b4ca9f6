// The pieces that the one-line debugging texts of DLMS values and PDUs are made
// of: records, wrappers, lists, optionals, byte lists, byte strings and quoted
// texts. Each piece has one shape, so every debugging text writes it the same.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/src/bytes.hpp"

namespace dlms {

// Builds "Name { a: 1, b: 2 }" one field at a time.
class RecordText {
 public:
  explicit RecordText(std::string_view name) : text_(name) { text_ += " { "; }

  RecordText&& field(std::string_view name, std::string_view value) && {
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += name;
    text_ += ": ";
    text_ += value;
    return std::move(*this);
  }

  [[nodiscard]] std::string finish() && {
    text_ += " }";
    return std::move(text_);
  }

 private:
  std::string text_;
  bool first_ = true;
};

// Name(payload).
[[nodiscard]] std::string wrapped(std::string_view name, std::string_view payload);

// "true" or "false".
[[nodiscard]] std::string bool_text(bool value);

// The items between brackets, separated by ", ": [a, b, c].
template <class T, class Print>
[[nodiscard]] std::string list_text(const std::vector<T>& items, Print print) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += print(items[i]);
  }
  text += ']';
  return text;
}

// None, or Some(the value's text).
template <class T, class Print>
[[nodiscard]] std::string optional_text(const std::optional<T>& value, Print print) {
  if (!value) return "None";
  return wrapped("Some", print(*value));
}

// The bytes in decimal as a list: [1, 2, 3].
[[nodiscard]] std::string byte_list_text(platform::ByteView bytes);

// The byte-string form: b"..." with \0 \t \n \r \" \\ escaped, printable ASCII as
// itself and every other byte as \x and two lower-case hex digits.
[[nodiscard]] std::string byte_string_debug_text(platform::ByteView bytes);

// The text between double quotes, taken byte by byte: \" \\ \n \r \t \0 escaped,
// the other C0 controls and DEL as \u{code in hex}, a C1 control written in UTF-8
// (C2 80 to C2 9F) as \u{its code point in hex}; every other byte as it is, even
// where the text is not UTF-8.
[[nodiscard]] std::string quoted_controls_escaped(std::string_view text);

// The text between double quotes, decoded as UTF-8: \" \\ \n \r \t \0 escaped,
// every other control character and the invisible format characters (soft
// hyphen, zero-width and direction marks, word joiners, the byte-order mark, the
// interlinear annotation marks) as \u{code point in hex}, and each byte of a
// sequence that is not UTF-8 as \u{fffd}, so that the line stays readable text.
[[nodiscard]] std::string quoted_unprintables_escaped(std::string_view text);

}  // namespace dlms
