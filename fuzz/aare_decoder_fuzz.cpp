// libFuzzer target for the AARE decoder over arbitrary bytes, and for the object
// identifier reading it uses. Traps when a decoded AARE is not the same on a
// second decode, or when a byte field holds more bytes than the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dlms/src/aare_decoder.hpp"
#include "dlms/src/pdu.hpp"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exactly sized copy, so that ASan sees any read past the input.
  const std::vector<std::uint8_t> bytes(data, data + size);

  auto oid = dlms::oid_from_first_element(bytes);
  if (oid) check(oid->content.size() <= size);

  auto aare = dlms::decode_aare(bytes);
  if (!aare) {
    check(!aare.error().text().empty());
    return 0;
  }
  const dlms::AareParameters& parameters = *aare;
  check(parameters.application_context_name.content.size() <= size);
  if (parameters.user_information) check(parameters.user_information->size() <= size);
  if (parameters.implementation_information) {
    check(parameters.implementation_information->size() <= size);
  }
  if (parameters.responding_ae_qualifier) check(parameters.responding_ae_qualifier->size() <= size);
  if (parameters.mechanism_name) check(parameters.mechanism_name->content.size() <= size);

  auto again = dlms::decode_aare(bytes);
  check(again && *again == parameters);
  const std::string text = dlms::debug_text(parameters);
  check(!text.empty());
  return 0;
}
