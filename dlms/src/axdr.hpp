// A-XDR encoding and decoding of DLMS data values (IEC 62056-6-2 typed data,
// A-XDR rules of IEC 61334-6).
//
// One value is a tag byte (its DlmsDataType code) and the content: big-endian
// integers, IEEE 754 floats, lengths and counts in the A-XDR length form
// (below 0x80 one byte; else 0x81, 0x82 or 0x84 and 1, 2 or 4 bytes), nested
// values each with their own tag. The codec's own narrowings:
// - the encoder writes no length, count or bit-string byte count above 255;
// - Binary Coded Decimal (0x0D) and ByRef (0x80) are refused both ways;
// - CompactArray is written as a plain list under tag 0x13 and tag 0x13 is read
//   like an array (0x01);
// - tag 0x81 carries one value already in A-XDR form, in one-byte-length chunks
//   separated by 0x81 bytes.
//
// Decoding refuses lists nested more than kMaxDlmsValueNesting (64) levels deep
// (dlms_data.hpp), so that no input exhausts the stack, and never allocates in
// proportion to a count or length before the bytes for it are known to be there.
#pragma once

#include <cstdint>

#include "dlms/src/dlms_data.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace dlms {

// Appends the A-XDR form of `value` to `out`. Fails with
// "out of range integral type conversion attempted" for a text, octet string,
// raw-data value, list count or bit-string byte count above 255; with
// "Binary Coded Decimal data type not implemented yet" and
// "ByRef data type  not implemented yet" for those kinds; with the value's own
// text for Unknown; a list fails with its first failing element's error. After a
// failure `out` holds whatever was appended before it: callers discard it.
[[nodiscard]] platform::Status encode_dlms_value(const DlmsValue& value, platform::Bytes& out);

// Reads one value from the front of `reader`; on success its bytes are consumed
// and whatever follows is left. Failures:
// - "Unknown Data Type code : {}" for a tag that is no type code;
// - "Binary Coded Decimal data type not implemented yet" (0x0D) and
//   "ByRef data type  not implemented yet" (0x80);
// - "invalid utf-8 sequence of {} bytes from index {}" and
//   "incomplete utf-8 byte sequence from index {}" for text that is not UTF-8;
// - "DLMS data nested too deeply [Max=64]";
// - an end-of-input report ("Unexpected end of data [Needed={}, Remaining={}]")
//   when the input ends before the value, at any depth, also inside an array.
// Inside an array, an element whose bytes were all consumed but which did not
// make a value (text that is not UTF-8, a raw-data value whose joined chunks do
// not decode to a value) becomes Unknown("Unable to cast data") and decoding
// goes on; any other element failure fails the whole decode. A structure fails
// with its first failing element's error.
[[nodiscard]] platform::Result<DlmsValue> decode_dlms_value(platform::ByteReader& reader);

// As above, from the front of `buffer`; on success the value's bytes are removed
// from the buffer. On failure the buffer is left as it was.
[[nodiscard]] platform::Result<DlmsValue> decode_dlms_value(platform::ByteBuffer& buffer);

// Reads an A-XDR length: a first byte b; 0x81, 0x82 and 0x84 are followed by
// 1, 2 or 4 big-endian bytes that hold the length; any other b is the length
// itself. Consumes 1, 2, 3 or 5 bytes; fails with an end-of-input report when
// they are not all there.
[[nodiscard]] platform::Result<std::uint32_t> read_axdr_length(platform::ByteReader& reader);

// Appends `length` in the shortest A-XDR length form: below 0x80 one byte, up to
// 0xFF 0x81 and one byte, up to 0xFFFF 0x82 and two bytes, else 0x84 and four.
void write_axdr_length(std::uint32_t length, platform::Bytes& out);

}  // namespace dlms
