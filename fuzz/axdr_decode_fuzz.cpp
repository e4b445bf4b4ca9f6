// libFuzzer target for the A-XDR decoder: decodes one value from the input,
// prints its debugging text, and re-encodes it where it can be encoded.
//
// Traps when a decoded value consumed nothing or more than the input, nests
// deeper than kMaxDlmsValueNesting, holds a kind the decoder never makes
// (CompactArray, RawData, BinaryCodedDesimal, ByRef), or fails the round trip:
// what the encoder writes for a decoded value must decode again, completely,
// into a value that encodes to the same bytes. Decoded values that do not encode
// (an Unknown element, a length above 255) are skipped; the input bytes
// themselves are not compared, since several forms read to one value (any
// non-zero boolean byte, long length forms, bit counts that are not a multiple
// of 8, tag 0x13, raw-data chunks).
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "dlms/src/axdr.hpp"
#include "dlms/src/dlms_data.hpp"
#include "platform/src/bytes.hpp"

namespace {

using dlms::DlmsValue;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

const std::vector<DlmsValue>* elements_of(const DlmsValue& value) {
  if (const auto* array = std::get_if<dlms::data::Array>(&value.variant)) return &array->elements;
  if (const auto* structure = std::get_if<dlms::data::Structure>(&value.variant)) {
    return &structure->elements;
  }
  return nullptr;
}

// Walks a decoded value: kinds the decoder makes, and the nesting limit.
void check_decoded(const DlmsValue& value, std::size_t depth) {
  check(!std::holds_alternative<dlms::data::CompactArray>(value.variant));
  check(!std::holds_alternative<dlms::data::RawData>(value.variant));
  check(!std::holds_alternative<dlms::data::BinaryCodedDesimal>(value.variant));
  check(!std::holds_alternative<dlms::data::ByRef>(value.variant));
  const std::vector<DlmsValue>* elements = elements_of(value);
  if (elements == nullptr) return;
  check(depth < dlms::kMaxDlmsValueNesting);
  for (const DlmsValue& element : *elements) check_decoded(element, depth + 1);
}

}  // namespace

// The libFuzzer entry point; its name is fixed by libFuzzer.
extern "C" int LLVMFuzzerTestOneInput(  // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
  const platform::ByteView input(data, size);
  platform::ByteReader reader(input);
  platform::Result<DlmsValue> value = dlms::decode_dlms_value(reader);
  if (!value) return 0;
  check(reader.position() > 0 && reader.position() <= size);
  check_decoded(*value, 0);
  (void)dlms::debug_text(*value);

  platform::Bytes first;
  if (!dlms::encode_dlms_value(*value, first)) return 0;
  platform::ByteReader again(first);
  platform::Result<DlmsValue> decoded_again = dlms::decode_dlms_value(again);
  check(decoded_again.has_value());
  if (!decoded_again) return 0;
  check(again.at_end());
  platform::Bytes second;
  check(dlms::encode_dlms_value(*decoded_again, second).has_value());
  check(second == first);

  // A deep copy encodes like its source.
  platform::Bytes copied;
  check(dlms::encode_dlms_value(dlms::clone_dlms_value(*value), copied).has_value());
  check(copied == first);
  return 0;
}
