// The bit-string record of the association layer (ACSE requirements, the
// responding authentication value), its reading from a BER element, the bit test
// and its debugging text. Not the `BitString` kind of a DLMS data value, which
// holds bytes only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/src/ber_reader.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace dlms {

// Bit i lies in data[i / 8] under the mask 0x80 >> (i % 8), the first bit being
// the most significant bit of the first byte, as in BER. `num_bits` is not tied to
// the size of `data`: readers of bits check both bounds.
struct BitString {
  std::uint64_t num_bits = 0;
  platform::Bytes data;

  bool operator==(const BitString&) const = default;
};

// Reads a bit string from one BER element. A universal BIT STRING gives its data
// bytes and 8 x (data bytes) - (unused bits) bits. An element whose content the
// reader kept raw (any non-universal element, such as the context-specific
// elements of an AARE) is read as a BIT STRING's content: the first byte is the
// count of unused bits, which may exceed the bits present (the count then wraps
// modulo 2^64), the rest is the data. Fails with
// "Not enough data to cast to BitString" for raw content of fewer than 2 bytes and
// "Unable to cast variant to BitString" for any other interpreted universal type.
[[nodiscard]] platform::Result<BitString> bit_string_from_ber(const platform::BerElement& element);

// Bit `index` of `bits`; fails with "index out of bounds" unless the index is
// below `num_bits` and inside `data`. Reads nothing beyond `data`.
[[nodiscard]] platform::Result<bool> get_bit(const BitString& bits, std::uint64_t index);

// One-line debugging text: BitString { num_bits: 1, data: [128] }.
[[nodiscard]] std::string debug_text(const BitString& bits);

// None when absent, otherwise Some(...) around the text above.
[[nodiscard]] std::string debug_text(const std::optional<BitString>& bits);

}  // namespace dlms
