// libFuzzer target for the BER element reader: reads elements one after another
// and exercises every view of each (byte view, u32 reading, object identifier and
// its text, class and tag texts). Traps when a read makes no progress, a view
// points outside the input, or the element tree nests deeper than the budget.
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/src/ber_reader.hpp"

namespace {

using platform::BerElement;
using platform::ByteView;

bool inside(ByteView view, ByteView input) {
  if (view.empty()) return true;
  return view.data() >= input.data() && view.data() + view.size() <= input.data() + input.size();
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void exercise(const BerElement& element, ByteView input, std::uint32_t depth) {
  check(depth <= platform::kBerMaxNesting + 1);
  check(inside(element.content_bytes, input));
  auto view = platform::ber_byte_view(element);
  if (view) check(inside(*view, input));
  (void)platform::read_ber_u32(element);
  auto oid = platform::to_object_identifier(element);
  if (oid) (void)platform::object_identifier_text(*oid);
  (void)platform::object_identifier_text(element.content_bytes, element.tag % 2 == 0);
  (void)platform::ber_class_text(element.ber_class);
  (void)platform::ber_tag_text(element.tag);
  const std::vector<BerElement>* inner = nullptr;
  if (const auto* sequence = std::get_if<platform::BerSequence>(&element.content)) {
    inner = &sequence->elements;
  } else if (const auto* set = std::get_if<platform::BerSet>(&element.content)) {
    inner = &set->elements;
  }
  if (inner == nullptr) return;
  check(depth < platform::kBerMaxNesting);
  for (const BerElement& child : *inner) exercise(child, input, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exactly sized copy, so that ASan sees any read past the input.
  const std::vector<std::uint8_t> bytes(data, data + size);
  ByteView rest(bytes);
  for (int i = 0; i < 64 && !rest.empty(); ++i) {
    auto read = platform::read_ber_element(rest);
    if (!read) break;
    check(read->rest.size() < rest.size());
    check(inside(read->rest, bytes));
    exercise(read->element, bytes, 0);
    rest = read->rest;
  }
  auto all = platform::read_ber_elements(bytes);
  if (all) {
    for (const BerElement& element : *all) exercise(element, bytes, 0);
  }
  return 0;
}
