#include "hdlc/src/stream_decoder.hpp"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "hdlc/src/crc16.hpp"
#include "hdlc/src/errors.hpp"

namespace hdlc {

using frame_layout::kCheckSequenceSize;
using frame_layout::kControlSize;
using frame_layout::kFlagSize;
using frame_layout::kFormatSize;
using frame_layout::kLongestAddressSize;
using platform::ByteView;
using platform::ErrorReport;
using platform::Result;
using platform::Status;

namespace {

// The smallest frame with its flags: format, two one-byte addresses, control,
// FCS.
constexpr std::size_t kSmallestFrame = kFlagSize + kFormatSize +
                                       2 * address_wire_size(AddressForm::OneByte) + kControlSize +
                                       kCheckSequenceSize + kFlagSize;
static_assert(kSmallestFrame == 9);
// An incomplete frame's header is checked once this many bytes are buffered:
// the flag, the longest header (format, two four-byte addresses, control) and
// an HCS.
constexpr std::size_t kHeaderCheckSpan =
    kFlagSize + kFormatSize + 2 * kLongestAddressSize + kControlSize + kCheckSequenceSize;
static_assert(kHeaderCheckSpan == 14);
// The first format byte: the frame format type in its high four bits, then the
// segmentation bit.
constexpr auto kFormatTypeByteMask = static_cast<std::uint8_t>(kFormatTypeMask >> 8U);
constexpr auto kFormatType3Byte = static_cast<std::uint8_t>(kFormatType3 >> 8U);
constexpr auto kSegmentedByteBit = static_cast<std::uint8_t>(kSegmentedBit >> 8U);

using Decoded = Result<std::optional<HdlcFrame>>;

Decoded not_yet() {
  return std::optional<HdlcFrame>{};
}

// The index of the first 0x7E followed by a byte with high four bits 0xA, or
// nothing. The last byte can only be the flag of a start whose format has not
// arrived, so the search for flags stops before it.
std::optional<std::size_t> find_frame_start(ByteView bytes) {
  const std::uint8_t* data = bytes.data();
  std::size_t index = 0;
  while (index + 1 < bytes.size()) {
    // Between frames the buffer nearly always begins at a flag: look there
    // before paying for a search.
    if (data[index] != kFlag) {
      const void* flag = std::memchr(data + index, kFlag, bytes.size() - 1 - index);
      if (flag == nullptr) return std::nullopt;
      index = static_cast<std::size_t>(static_cast<const std::uint8_t*>(flag) - data);
    }
    if ((data[index + 1] & kFormatTypeByteMask) == kFormatType3Byte) return index;
    ++index;
  }
  return std::nullopt;
}

// The two check bytes at `offset`, read first byte high.
std::uint16_t read_check_bytes(ByteView bytes, std::size_t offset) {
  return static_cast<std::uint16_t>((bytes[offset] << 8U) | bytes[offset + 1]);
}

// Whether the two check bytes `received` (read first byte high) match the
// complemented CRC `crc`, which goes on the wire low byte first. Tested before
// any Status is made: on the success path the decoder builds no result object
// per check.
bool is_crc_match(std::uint16_t received, std::uint16_t crc) {
  return received == static_cast<std::uint16_t>((crc << 8U) | (crc >> 8U));
}

bool is_crc_match(std::uint16_t received, ByteView covered) {
  return is_crc_match(received, compute_crc16(covered));
}

// The mismatch error of check_crc; only called once is_crc_match has failed.
ErrorReport crc_mismatch(std::uint16_t received, ByteView covered, CheckSequence which) {
  Status status = check_crc(received, covered, which);
  assert(!status);
  return std::move(status).error();
}

// The errors of a failed address field: the inner error hidden behind the
// message that names the address.
ErrorReport destination_address_error(AddressFieldFault fault) {
  return address_field_error(fault).with_context(errors::invalid_destination_address());
}

ErrorReport source_address_error(AddressFieldFault fault) {
  return address_field_error(fault).with_context(errors::invalid_source_address());
}

// The header pre-check of an incomplete frame. `buffered` starts at the flag
// and holds at least kHeaderCheckSpan bytes, enough for the longest header and
// an HCS; it is only read, through a copy. The HCS is checked for the kinds
// that always carry one; 0x63 may or may not carry an information field,
// which only the length of the complete frame tells, so its HCS waits for the
// complete frame.
Status check_header(ByteView buffered) {
  std::array<std::uint8_t, kHeaderCheckSpan - kFlagSize> header{};
  std::memcpy(header.data(), buffered.data() + kFlagSize, header.size());
  const ByteView bytes(header);
  const AddressField dst = read_address_field(bytes.subspan(kFormatSize));
  if (dst.fault != AddressFieldFault::None) return destination_address_error(dst.fault);
  const AddressField src = read_address_field(bytes.subspan(kFormatSize + dst.size));
  if (src.fault != AddressFieldFault::None) return source_address_error(src.fault);
  const std::size_t header_size = kFormatSize + dst.size + src.size + kControlSize;
  const std::uint8_t control = bytes[header_size - 1];
  const std::optional<ControlFrameTypes> type = read_control_byte(control);
  if (!type) return ErrorReport(errors::unknown_control_byte());
  switch (*type) {
    case ControlFrameTypes::Information:
    case ControlFrameTypes::FrameRejected:
    case ControlFrameTypes::UnnumberedInformation: {
      const std::uint16_t hcs = read_check_bytes(bytes, header_size);
      if (is_crc_match(hcs, bytes.first(header_size))) return platform::ok();
      return crc_mismatch(hcs, bytes.first(header_size), CheckSequence::Hcs);
    }
    case ControlFrameTypes::ReceiveReady:
    case ControlFrameTypes::ReceiveNotReady:
    case ControlFrameTypes::Snrm:
    case ControlFrameTypes::Disconnect:
    case ControlFrameTypes::UnnumberedAck:
    case ControlFrameTypes::UnnumberedAckWithInformation:
    case ControlFrameTypes::DisconnectedMode: return platform::ok();
  }
  return platform::ok();
}

// The source address field of a complete frame, which follows the destination
// field `dst`: read only once `dst` has been read (an empty field otherwise).
AddressField read_source_address_field(ByteView body, const AddressField& dst) {
  if (dst.fault != AddressFieldFault::None) return {};
  return read_address_field(body.subspan(kFormatSize + dst.size));
}

// The complemented CRCs of both check sequences of a complete frame, from one
// pass over `body` up to the FCS at `fcs_offset`: the pass's state after the
// first `header_size` bytes is the HCS. For a frame whose header was not read
// (`header_size` 0) only the FCS is computed.
struct FrameCrcs {
  std::uint16_t hcs = 0;
  std::uint16_t fcs = 0;
};

FrameCrcs compute_crcs(ByteView body, std::size_t header_size, std::size_t fcs_offset) {
  if (header_size == 0) return {.hcs = 0, .fcs = compute_crc16(body.first(fcs_offset))};
  const std::uint16_t after_header = update_crc16(kCrc16Initial, body.first(header_size));
  const std::uint16_t before_fcs =
      update_crc16(after_header, body.subspan(header_size, fcs_offset - header_size));
  return {.hcs = finish_crc16(after_header), .fcs = finish_crc16(before_fcs)};
}

// The kind that `control` names in a complete frame with `after_control` bytes
// after its control byte, or nothing for a byte that names no kind.
std::optional<ControlFrameTypes> read_frame_kind(std::uint8_t control, std::size_t after_control) {
  // The stream's usual kind, told without asking read_control_byte.
  if (is_information_control(control)) return ControlFrameTypes::Information;
  const std::optional<ControlFrameTypes> kind = read_control_byte(control);
  // 0x63 carries an information field unless only the FCS follows it.
  if (kind == ControlFrameTypes::UnnumberedAck && after_control > kCheckSequenceSize) {
    return ControlFrameTypes::UnnumberedAckWithInformation;
  }
  return kind;
}

// The checks of what follows the header (its first `header_size` bytes) of a
// complete frame of `kind`, and its information field, set in `information`
// for the kinds that have one. Those kinds need room for an HCS and the FCS,
// and their HCS must match `hcs_crc`, the header's CRC; the others need room
// for the FCS, and whatever lies between their control byte and the FCS is
// covered by the FCS and ignored: an Snrm carrying parameters decodes as a
// plain Snrm.
std::optional<ErrorReport> read_information_field(ByteView body, std::size_t header_size,
                                                  ControlFrameTypes kind, std::uint16_t hcs_crc,
                                                  ByteView& information) {
  const std::size_t after_control = body.size() - header_size;
  if (kind != ControlFrameTypes::Information && !has_information_field(kind)) {
    if (after_control < kCheckSequenceSize) {
      return ErrorReport(errors::frame_too_short("FCS", body.size()));
    }
    return std::nullopt;
  }
  if (after_control < 2 * kCheckSequenceSize) {
    return ErrorReport(errors::frame_too_short("HCS", body.size()));
  }
  // Room for both check sequences: the header lies before the FCS, so
  // compute_crcs has had it.
  const std::uint16_t hcs = read_check_bytes(body, header_size);
  if (!is_crc_match(hcs, hcs_crc)) {
    return crc_mismatch(hcs, body.first(header_size), CheckSequence::Hcs);
  }
  information =
      body.subspan(header_size + kCheckSequenceSize, after_control - 2 * kCheckSequenceSize);
  return std::nullopt;
}

// Checks the complete frame whose L bytes after the opening flag (format
// through FCS) are `body` and fills `frame` from them: the error of the first
// failing check, or nothing. Nothing outside `body` is read. (An optional
// error rather than a Status: on the success path, once per frame, no error
// object is made at all.)
//
// The checks, in order: room for the FCS, the FCS, the destination and the
// source address, room for the control byte, the control byte, then room for
// the rest and the HCS of the kinds with an information field. The header is
// located before the FCS is checked, so that one CRC pass over the frame
// yields both check sequences. Its fields are read from all L bytes, FCS
// included: a frame too short for its header runs into the FCS and is then
// refused by the length checks, never by reading past the frame. (The header's
// parts stay plain locals: gathered in a struct they cost the hot path a
// round trip through memory.)
std::optional<ErrorReport> read_frame(ByteView body, HdlcFrame& frame) {
  const std::size_t length = body.size();
  if (length < kCheckSequenceSize) return ErrorReport(errors::frame_too_short("FCS", length));
  const std::size_t fcs_offset = length - kCheckSequenceSize;
  const AddressField dst = read_address_field(body.subspan(kFormatSize));
  const AddressField src = read_source_address_field(body, dst);
  const std::size_t control_offset = kFormatSize + dst.size + src.size;
  const std::size_t header_size = control_offset + kControlSize;
  const bool is_header_read = dst.fault == AddressFieldFault::None &&
                              src.fault == AddressFieldFault::None && header_size <= fcs_offset;
  const FrameCrcs crcs = compute_crcs(body, is_header_read ? header_size : 0, fcs_offset);

  const std::uint16_t fcs = read_check_bytes(body, fcs_offset);
  if (!is_crc_match(fcs, crcs.fcs)) {
    return crc_mismatch(fcs, body.first(fcs_offset), CheckSequence::Fcs);
  }
  if (dst.fault != AddressFieldFault::None) return destination_address_error(dst.fault);
  if (src.fault != AddressFieldFault::None) return source_address_error(src.fault);
  if (control_offset >= length) {
    return ErrorReport(errors::frame_too_short("control byte", length));
  }
  const std::uint8_t control = body[control_offset];
  const std::optional<ControlFrameTypes> kind = read_frame_kind(control, length - header_size);
  if (!kind) return ErrorReport(errors::unknown_control_byte());
  ByteView information;
  if (std::optional<ErrorReport> error =
          read_information_field(body, header_size, *kind, crcs.hcs, information)) {
    return error;
  }

  frame.dst_address = dst.address;
  frame.src_address = src.address;
  frame.segmented = (body[0] & kSegmentedByteBit) != 0;
  set_payload(frame.payload, *kind, control, information);
  return std::nullopt;
}

// Reads the complete frame whose L bytes after the flag are `body`, and
// consumes the `start` bytes before it and its L + 1 bytes whatever the
// outcome; the closing flag stays, as it may open the next frame. The frame is
// read in place, before the buffer changes, and built once, straight into the
// result that the caller receives (one named result, one return).
Decoded take_frame(platform::ByteBuffer& receive_buffer, std::size_t start, ByteView body) {
  Decoded result(std::optional<HdlcFrame>{});
  if (std::optional<ErrorReport> error = read_frame(body, result->emplace())) {
    result = std::move(*error);
  }
  receive_buffer.discard_front(start + kFlagSize + body.size());
  return result;
}

}  // namespace

Result<std::optional<HdlcFrame>> decode_frame(platform::ByteBuffer& receive_buffer) {
  const ByteView buffered = receive_buffer.view();
  if (buffered.size() < 2) return not_yet();

  const std::optional<std::size_t> found = find_frame_start(buffered);
  if (!found) {
    // The last byte may be the flag of a frame start whose format byte is
    // still on its way.
    receive_buffer.discard_front(buffered.size() - 1);
    return not_yet();
  }
  // The bytes before the start are dropped together with whatever this call
  // consumes after it, in one step; the view stays valid until then.
  const std::size_t start = *found;
  const ByteView bytes = buffered.subspan(start);
  const auto discard = [&receive_buffer](std::size_t count) {
    if (count > 0) receive_buffer.discard_front(count);
  };

  if (bytes.size() < kSmallestFrame) {
    discard(start);
    receive_buffer.reserve(kSmallestFrame);
    return not_yet();
  }
  const std::size_t length =
      static_cast<std::size_t>((bytes[1] << 8U) | bytes[2]) & kFrameLengthMask;
  const std::size_t with_flags = kFlagSize + length + kFlagSize;
  if (with_flags > bytes.size()) {
    if (bytes.size() < kHeaderCheckSpan) {
      const std::size_t missing = with_flags - bytes.size();
      discard(start);
      receive_buffer.reserve(missing);
      return not_yet();
    }
    Status header = check_header(bytes);
    if (header) {
      discard(start);
      return not_yet();
    }
    // A damaged header: drop only the flag, so that the search goes on from
    // the next byte and a frame start inside the damaged bytes is found.
    discard(start + kFlagSize);
    return std::move(header).error();
  }

  return take_frame(receive_buffer, start, bytes.subspan(kFlagSize, length));
}

}  // namespace hdlc
