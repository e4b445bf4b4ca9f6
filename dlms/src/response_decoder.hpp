// Decoding of the response APDUs a client receives behind the LLC header
// E6 E7 00 (IEC 62056-46 / IEC 62056-5-3): the AARE, the Get-Response (normal and
// with data block) and the short-name Read-Response.
//
// The A-XDR data of a GET or READ response is not decoded here: it is copied once
// into the PDU as raw bytes and decoded later, on request.
#pragma once

#include <variant>

#include "dlms/src/enums.hpp"
#include "dlms/src/pdu.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace dlms {

// What the body of a Get-Response carries: data, one block of data, or a
// data-access result in place of data.
using GetResponseBody = std::variant<ResponseData, DataBlock, DlmsDataAccessResult>;
// What the body of a Read-Response carries (its first result only).
using ReadResponseBody = std::variant<ResponseData, DlmsDataAccessResult>;

// Decodes the one APDU at the front of a codec's receive buffer and leaves the
// buffer empty on every outcome, so each call decodes exactly the bytes appended
// before it. Returns an `AarePdu`, `GetResponsePdu`, `GetResponseWithDataBlockPdu`
// or `ReadResponsePdu`. Fails with "Bad LLC bytes received" for fewer than 3 bytes
// or a header other than E6 E7 00, "No APDU after the LLC header",
// "Unsupported Dlms Command: {}" for an unknown tag byte, "Unexpected command
// received" for a known tag that is not one of the three responses,
// "Invalid pdu length" for an AARE whose BER length runs past the bytes,
// "Error parsing aare object" around any failure of the AARE decoder,
// "Data access error: {}" with the text of a data-access result, and
// "Unsupported data received" for any other failure of a GET or READ body.
[[nodiscard]] platform::Result<CosemPdu> decode_cosem_pdu(platform::ByteBuffer& receive_buffer);

// Reads a Get-Response whose tag byte 0xC4 is at the front of `buffer` and empties
// the buffer. Fails with "Invalid get response received", "Unexpected response
// received" (with list), "Invalid get data result received", "Invalid value for
// Data Access Result", or an end-of-input report when the body ends early.
[[nodiscard]] platform::Result<GetResponseBody> decode_get_response(platform::ByteBuffer& buffer);

// Reads a Read-Response whose tag byte 0x0C is at the front of `buffer` and
// empties the buffer; only the first result is read, and its data keep the bytes
// of any further results. Fails with "Invalid value for DlmsSingleReadResponse",
// "Invalid value for Data Access Result", "Unsupported read response: BlockNumber",
// or an end-of-input report when the body ends early.
[[nodiscard]] platform::Result<ReadResponseBody> decode_read_response(platform::ByteBuffer& buffer);

}  // namespace dlms
