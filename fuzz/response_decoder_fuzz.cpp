// libFuzzer target for the response decoder. The first byte chooses the framing:
// when its low four bits are zero, the rest of the input is decoded as it stands;
// otherwise the LLC header E6 E7 00 is put in front of the rest, so that most
// inputs reach the APDU decoders. Traps when the receive buffer is not left
// empty, when the data of a decoded response are not the tail of the input, or
// when a data block's raw data are not a run of the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dlms/src/pdu.hpp"
#include "dlms/src/response_decoder.hpp"
#include "platform/src/bytes.hpp"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// The raw data of a GET or READ response is every byte after some point of the
// input: it must be a tail of it.
void check_is_tail(const platform::Bytes& data, const std::vector<std::uint8_t>& input) {
  check(data.size() <= input.size());
  check(
      std::equal(data.begin(), data.end(), input.end() - static_cast<std::ptrdiff_t>(data.size())));
}

// A data block's raw data is exactly its announced length: a run of the input,
// which bytes of the input may follow.
void check_is_run(const platform::Bytes& data, const std::vector<std::uint8_t>& input) {
  check(std::search(input.begin(), input.end(), data.begin(), data.end()) != input.end());
}

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> input;
  if ((data[0] & 0x0FU) != 0) input = {0xE6, 0xE7, 0x00};
  input.insert(input.end(), data + 1, data + size);

  // An exactly sized buffer, so that ASan sees any read past the input.
  platform::ByteBuffer buffer{platform::ByteView(input)};
  auto result = dlms::decode_cosem_pdu(buffer);
  check(buffer.empty());
  if (!result) {
    check(!result.error().text().empty());
    return 0;
  }
  const dlms::CosemPdu& pdu = *result;
  if (const auto* get = std::get_if<dlms::GetResponsePdu>(&pdu)) {
    check_is_tail(get->response.data, input);
  } else if (const auto* block = std::get_if<dlms::GetResponseWithDataBlockPdu>(&pdu)) {
    check_is_run(block->block.raw_data, input);
  } else if (const auto* read = std::get_if<dlms::ReadResponsePdu>(&pdu)) {
    check_is_tail(read->response.data, input);
  } else {
    check(std::holds_alternative<dlms::AarePdu>(pdu));
  }
  const std::string text = dlms::debug_text(pdu);
  check(!text.empty());
  return 0;
}
