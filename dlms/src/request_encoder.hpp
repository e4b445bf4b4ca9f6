// Encoding of the request APDUs a client sends behind the LLC header E6 E6 00
// (IEC 62056-46 / IEC 62056-5-3): the association request (AARQ), the
// GET-Request (normal, next, with list) and the short-name READ-Request.
//
// Multi-byte integers are written big-endian, signed ones in two's complement.
// Byte fields of the AARQ (titles, qualifiers, the calling authentication value,
// the implementation information, the user information) are written exactly as
// stored: they hold complete encoded elements.
#pragma once

#include <cstdint>

#include "dlms/src/pdu.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace dlms {

// Empties `send_buffer` (releasing its storage), then writes the LLC header
// E6 E6 00 and the APDU of `pdu`, which is only read. On success the buffer holds
// exactly the request; after a failure it holds the bytes written up to the
// failure, which are never to be sent. Fails with "Error, invalid pdu request
// received,[Expected: AARQ, ReadRequest; Received: " followed by the PDU's
// debugging text for a response PDU, and with the failures of `encode_aarq`,
// `encode_read_request` and `encode_get_request`.
[[nodiscard]] platform::Status encode_cosem_pdu(platform::ByteBuffer& send_buffer,
                                                const CosemPdu& pdu);

// Appends an AARQ: 60, its length in BER form (one byte below 0x80, 81 and one
// byte up to 0xFF), the protocol version element 80 02 07 80 for version 1 (none
// for version 0), the application context name, then every present field in the
// order of `AarqParameters`. Fails with "out of range integral type conversion
// attempted" when the content after the length is 256 bytes or more, and with
// "Unsupported AARQ protocol version [Expected=0 or 1, Found={}]" for any other
// protocol version.
[[nodiscard]] platform::Status encode_aarq(platform::Bytes& out, const AarqParameters& parameters);

// Appends a READ-Request: 05, the number of variables, then 02 and the object
// name of each (VariableName), or 05 01 04, the object name, the selector and
// the parameter in A-XDR (Parameterized). Fails with "Unable to read more than
// 255 variables [Found={}]" for a longer list and with the A-XDR encoder's
// message for a parameter it cannot encode.
[[nodiscard]] platform::Status encode_read_request(platform::Bytes& out,
                                                   const ReadRequest& request);

// Appends a GET-Request: C0, the kind (01 normal, 02 next, 03 with list), the
// invoke-id-and-priority byte, then the descriptor and selection bytes (normal,
// each element of a list) or the 4-byte block number (next). Fails with the
// A-XDR encoder's message for selective-access parameters it cannot encode and
// with "Unable to get more than 255 attributes [Found={}]" for a longer list.
[[nodiscard]] platform::Status encode_get_request(platform::Bytes& out, const GetRequest& request);

// Appends the bytes of an attribute descriptor: the class id (2 bytes), the
// instance id as stored (no length), the attribute id (1 byte).
void encode_attribute_descriptor(platform::Bytes& out, const CosemAttributeDescriptor& descriptor);

// The 16-bit object name written for a short-name variable (modulo 65536, the
// short name taken as its two's-complement bits): short_name + 8 * index for an
// index below 0x8000, short_name + 0x7FF8 for every larger index.
[[nodiscard]] std::uint16_t object_name(const VariableAccess& access);

}  // namespace dlms
