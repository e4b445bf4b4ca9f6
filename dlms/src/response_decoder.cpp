#include "dlms/src/response_decoder.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "dlms/src/aare_decoder.hpp"
#include "dlms/src/axdr.hpp"
#include "dlms/src/errors.hpp"
#include "platform/src/ber_reader.hpp"
#include "platform/src/overloaded.hpp"

namespace dlms {

namespace {

using platform::ByteBuffer;
using platform::ByteReader;
using platform::ByteView;
using platform::Result;

// LLC header of a response: destination LSAP E6, source LSAP E7 (response),
// quality 00 (IEC 62056-46).
constexpr std::array<std::uint8_t, 3> kLlcResponse = {0xE6, 0xE7, 0x00};

// APDU tags the decoder reads.
constexpr std::uint8_t kAareTag = 0x61;
constexpr std::uint8_t kGetResponseTag = 0xC4;
constexpr std::uint8_t kReadResponseTag = 0x0C;

// The most BER length bytes after the first length octet (81 to 84) that an AARE
// may carry.
constexpr std::size_t kBerMaxLengthBytes = 4;

// Bytes that the Read-Response data-block-result carries before its data (the
// last-block flag, the block number and the length, IEC 62056-53); read past.
constexpr std::size_t kReadDataBlockHeader = 4;

// A copy of every byte not read yet: the data of a response, copied once.
platform::Bytes rest_copy(const ByteReader& reader) {
  const ByteView rest = reader.rest();
  return {rest.begin(), rest.end()};
}

// The number of bytes of the AARE at the front of `apdu` (tag, BER length and
// content), when all of them are present. An AARE longer than 127 bytes carries
// its length in the long form (61 81 LL, 61 82 LL LL), as meters with high-level
// security send it. Every failure of the length is "Invalid pdu length": length
// octets or content cut short, the indefinite form (it gives no length to
// check), and more than four length bytes (they announce more than any buffer
// holds, even when their leading bytes are zero).
Result<std::size_t> aare_size(ByteView apdu) {
  ByteReader reader(apdu);
  if (!reader.skip(1)) return errors::invalid_pdu_length();
  const std::size_t length_start = reader.position();
  const Result<std::optional<std::size_t>> length = platform::read_ber_length(reader);
  if (!length || !*length) return errors::invalid_pdu_length();
  if (reader.position() - length_start > 1 + kBerMaxLengthBytes) {
    return errors::invalid_pdu_length();
  }
  return reader.position() + **length;
}

// AARE steps: the AARE alone goes to the AARE decoder; bytes after it are dropped.
Result<CosemPdu> decode_aare_apdu(ByteBuffer& buffer) {
  auto size = aare_size(buffer.view());
  if (!size) {
    buffer.clear();
    return std::move(size).error();
  }
  auto parameters = decode_aare(buffer.view().first(*size));
  buffer.clear();
  if (!parameters) {
    return std::move(parameters).error().with_context(errors::error_parsing_aare());
  }
  return CosemPdu{AarePdu{std::move(*parameters)}};
}

// The result choice of a Get-Response and what follows it: data (the rest, whole,
// preceded by a length for a data block) or a data-access result.
Result<GetResponseBody> read_get_result(ByteReader& reader, bool has_raw_length,
                                        std::uint32_t block_number, bool last_block) {
  ASSIGN_OR_RETURN(const std::uint8_t choice_code, reader.read_u8());
  ASSIGN_OR_RETURN(const GetDataResult choice, get_data_result_from_code(choice_code));
  switch (choice) {
    case GetDataResult::Data: {
      if (!has_raw_length) return GetResponseBody{ResponseData{rest_copy(reader)}};
      // The raw data are exactly the announced number of bytes: a block cut short
      // (a lost or misjoined segment) fails, and bytes after the block are not
      // part of it.
      ASSIGN_OR_RETURN(const std::uint32_t length, read_axdr_length(reader));
      ASSIGN_OR_RETURN(const ByteView raw_data, reader.read_bytes(length));
      return GetResponseBody{
          DataBlock{block_number, last_block, platform::Bytes(raw_data.begin(), raw_data.end())}};
    }
    case GetDataResult::DataAccessResult: {
      ASSIGN_OR_RETURN(const std::uint8_t code, reader.read_u8());
      ASSIGN_OR_RETURN(const DlmsDataAccessResult result, data_access_result_from_code(code));
      return GetResponseBody{result};
    }
  }
  return errors::unsupported_data();
}

Result<GetResponseBody> read_get_body(ByteReader& reader) {
  RETURN_IF_ERROR(reader.skip(1));  // the tag
  ASSIGN_OR_RETURN(const std::uint8_t type_code, reader.read_u8());
  ASSIGN_OR_RETURN(const GetResponseType type, get_response_type_from_code(type_code));
  // The invoke-id-and-priority byte is not compared with the request's.
  RETURN_IF_ERROR(reader.skip(1));
  switch (type) {
    case GetResponseType::Normal: return read_get_result(reader, false, 0, false);
    case GetResponseType::WithDataBlock: {
      ASSIGN_OR_RETURN(const std::uint8_t last_block, reader.read_u8());
      ASSIGN_OR_RETURN(const std::uint32_t block_number, reader.read_u32_be());
      return read_get_result(reader, true, block_number, last_block != 0);
    }
    case GetResponseType::WithList: return errors::unexpected_response();
  }
  return errors::unexpected_response();
}

Result<ReadResponseBody> read_read_body(ByteReader& reader) {
  // The tag, then the number of results: only the first result is read.
  RETURN_IF_ERROR(reader.skip(2));
  ASSIGN_OR_RETURN(const std::uint8_t choice_code, reader.read_u8());
  ASSIGN_OR_RETURN(const DlmsSingleReadResponse choice,
                   single_read_response_from_code(choice_code));
  switch (choice) {
    case DlmsSingleReadResponse::Data: return ReadResponseBody{ResponseData{rest_copy(reader)}};
    case DlmsSingleReadResponse::DataAccessError: {
      ASSIGN_OR_RETURN(const std::uint8_t code, reader.read_u8());
      ASSIGN_OR_RETURN(const DlmsDataAccessResult result, data_access_result_from_code(code));
      return ReadResponseBody{result};
    }
    case DlmsSingleReadResponse::DataBlockResult:
      RETURN_IF_ERROR(reader.skip(kReadDataBlockHeader));
      return ReadResponseBody{ResponseData{rest_copy(reader)}};
    case DlmsSingleReadResponse::BlockNumber: return errors::unsupported_read_block_number();
  }
  return errors::unsupported_read_block_number();
}

using platform::Overloaded;

Result<CosemPdu> data_access_failure(DlmsDataAccessResult result) {
  return errors::data_access_error(data_access_result_text(result));
}

// Turns a body's outcome into the PDU `Pdu` for data and `BlockPdu` for a data
// block; a data-access result becomes the "Data access error: {}" failure, which
// is not wrapped.
Result<CosemPdu> get_response_pdu(GetResponseBody body) {
  return std::visit(Overloaded{
                        [](ResponseData& data) -> Result<CosemPdu> {
                          return CosemPdu{GetResponsePdu{std::move(data)}};
                        },
                        [](DataBlock& block) -> Result<CosemPdu> {
                          return CosemPdu{GetResponseWithDataBlockPdu{std::move(block)}};
                        },
                        [](DlmsDataAccessResult result) { return data_access_failure(result); },
                    },
                    body);
}

Result<CosemPdu> read_response_pdu(ReadResponseBody body) {
  return std::visit(Overloaded{
                        [](ResponseData& data) -> Result<CosemPdu> {
                          return CosemPdu{ReadResponsePdu{std::move(data)}};
                        },
                        [](DlmsDataAccessResult result) { return data_access_failure(result); },
                    },
                    body);
}

}  // namespace

Result<GetResponseBody> decode_get_response(ByteBuffer& buffer) {
  ByteReader reader(buffer.view());
  auto body = read_get_body(reader);
  buffer.clear();
  return body;
}

Result<ReadResponseBody> decode_read_response(ByteBuffer& buffer) {
  ByteReader reader(buffer.view());
  auto body = read_read_body(reader);
  buffer.clear();
  return body;
}

Result<CosemPdu> decode_cosem_pdu(ByteBuffer& receive_buffer) {
  const ByteView received = receive_buffer.view();
  if (received.size() < kLlcResponse.size() ||
      !std::equal(kLlcResponse.begin(), kLlcResponse.end(), received.begin())) {
    receive_buffer.clear();
    return errors::bad_llc_bytes();
  }
  receive_buffer.discard_front(kLlcResponse.size());
  if (receive_buffer.empty()) return errors::missing_apdu();

  const std::uint8_t tag = receive_buffer.view().front();
  if (auto command = command_from_code(tag); !command) {
    receive_buffer.clear();
    return std::move(command).error();
  }
  switch (tag) {
    case kAareTag: return decode_aare_apdu(receive_buffer);
    case kGetResponseTag: {
      auto body = decode_get_response(receive_buffer);
      if (!body) return std::move(body).error().with_context(errors::unsupported_data());
      return get_response_pdu(std::move(*body));
    }
    case kReadResponseTag: {
      // The inner failure is not kept: the READ body reports one fixed sentence.
      auto body = decode_read_response(receive_buffer);
      if (!body) return errors::unsupported_data();
      return read_response_pdu(std::move(*body));
    }
    default: receive_buffer.clear(); return errors::unexpected_command();
  }
}

}  // namespace dlms
