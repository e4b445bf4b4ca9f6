// UTF-8 decoding, one sequence at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// One step of UTF-8 decoding.
struct Utf8Step {
  // The code point of a well-formed sequence; nothing for a bad one.
  std::optional<std::uint32_t> code_point;
  // The bytes of the well-formed sequence (1 to 4); for a bad one, the bytes
  // before the first that cannot continue it (1 to 3), the "maximal subpart" of
  // the Unicode standard's practice.
  std::size_t length = 0;
  // The text ends inside a sequence that is well-formed so far.
  bool incomplete = false;
};

// Decodes the sequence that starts at `index` (below `text.size()`). Well-formed
// sequences are those of the Unicode standard: no overlong form, no surrogate,
// nothing above U+10FFFF.
[[nodiscard]] Utf8Step next_utf8_sequence(std::span<const std::uint8_t> text, std::size_t index);

// The bytes of a text, without a copy.
[[nodiscard]] inline std::span<const std::uint8_t> text_bytes(std::string_view text) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): text as its UTF-8 bytes
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace platform
