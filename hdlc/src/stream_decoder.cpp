#include "hdlc/src/stream_decoder.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "hdlc/src/crc16.hpp"
#include "hdlc/src/errors.hpp"

namespace hdlc {

using platform::ByteReader;
using platform::ByteView;
using platform::ErrorReport;
using platform::Result;
using platform::Status;

namespace {

// The smallest frame with its flags: format (2), two one-byte addresses,
// control, FCS (2).
constexpr std::size_t kSmallestFrame = 9;
// An incomplete frame's header is checked once this many bytes are buffered:
// the flag, the longest header (format 2, addresses 4 + 4, control 1) and an HCS.
constexpr std::size_t kHeaderCheckSpan = 14;
constexpr std::size_t kFormatSize = 2;
constexpr std::size_t kCheckSequenceSize = 2;
constexpr std::uint8_t kFormatTypeMask = 0xF0;
constexpr std::uint8_t kFormatTypeByte = 0xA0;
constexpr std::uint8_t kSegmentedByteBit = 0x08;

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
    const void* flag = std::memchr(data + index, kFlag, bytes.size() - 1 - index);
    if (flag == nullptr) return std::nullopt;
    index = static_cast<std::size_t>(static_cast<const std::uint8_t*>(flag) - data);
    if ((data[index + 1] & kFormatTypeMask) == kFormatTypeByte) return index;
    ++index;
  }
  return std::nullopt;
}

// The two check bytes at `offset`, read first byte high.
std::uint16_t read_check_bytes(ByteView bytes, std::size_t offset) {
  return static_cast<std::uint16_t>((bytes[offset] << 8U) | bytes[offset + 1]);
}

// Both addresses, each failure hidden behind the message that names the address.
struct Addresses {
  HdlcAddress dst;
  HdlcAddress src;
};

Result<Addresses> read_addresses(ByteReader& reader) {
  Result<HdlcAddress> dst = decode_address(reader);
  if (!dst) return std::move(dst).error().with_context(errors::invalid_destination_address());
  Result<HdlcAddress> src = decode_address(reader);
  if (!src) return std::move(src).error().with_context(errors::invalid_source_address());
  return Addresses{*dst, *src};
}

// The header pre-check of an incomplete frame. `buffered` starts at the flag
// and holds at least kHeaderCheckSpan bytes, enough for the longest header and
// an HCS; it is only read. The HCS is checked for the kinds that always carry
// one; 0x63 may or may not carry an information field, which only the length
// of the complete frame tells, so its HCS waits for the complete frame.
Status check_header(ByteView buffered) {
  std::array<std::uint8_t, kHeaderCheckSpan - 1> header{};
  std::memcpy(header.data(), buffered.data() + 1, header.size());
  const ByteView bytes(header);
  ByteReader reader(bytes.subspan(kFormatSize));
  RETURN_IF_ERROR(read_addresses(reader));
  ASSIGN_OR_RETURN(const std::uint8_t control, reader.read_u8());
  const std::optional<ControlFrameTypes> type = read_control_byte(control);
  if (!type) return ErrorReport(errors::unknown_control_byte());
  switch (*type) {
    case ControlFrameTypes::Information:
    case ControlFrameTypes::FrameRejected:
    case ControlFrameTypes::UnnumberedInformation: {
      const std::size_t covered = kFormatSize + reader.position();
      return check_crc(read_check_bytes(bytes, covered), bytes.first(covered), CheckSequence::Hcs);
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

// The information field of a complete frame whose header (format through
// control) takes `header_size` of its `body` bytes: checks that an HCS and the
// FCS follow the control byte, checks the HCS and returns the bytes between it
// and the FCS.
Result<ByteView> read_information(ByteView body, std::size_t header_size) {
  if (body.size() - header_size < 2 * kCheckSequenceSize) {
    return ErrorReport(errors::frame_too_short("HCS", body.size()));
  }
  RETURN_IF_ERROR(
      check_crc(read_check_bytes(body, header_size), body.first(header_size), CheckSequence::Hcs));
  const std::size_t start = header_size + kCheckSequenceSize;
  return body.subspan(start, body.size() - kCheckSequenceSize - start);
}

// Checks and reads a complete frame: `body` is its L bytes after the opening
// flag, format through FCS. Nothing outside `body` is read.
Result<HdlcFrame> parse_frame(ByteView body) {
  const std::size_t length = body.size();
  if (length < kCheckSequenceSize) return ErrorReport(errors::frame_too_short("FCS", length));
  RETURN_IF_ERROR(check_crc(read_check_bytes(body, length - kCheckSequenceSize),
                            body.first(length - kCheckSequenceSize), CheckSequence::Fcs));

  // From here on the fields are read from all L bytes, FCS included: a frame
  // too short for its header runs into the FCS and is then refused by the
  // length checks below, never by reading past the frame.
  ByteReader reader(body.subspan(kFormatSize));
  ASSIGN_OR_RETURN(const Addresses addresses, read_addresses(reader));
  if (reader.at_end()) return ErrorReport(errors::frame_too_short("control byte", length));
  ASSIGN_OR_RETURN(const std::uint8_t control, reader.read_u8());
  const std::optional<ControlFrameTypes> type = read_control_byte(control);
  if (!type) return ErrorReport(errors::unknown_control_byte());

  const std::size_t header_size = kFormatSize + reader.position();
  const std::size_t after_control = reader.remaining();
  HdlcFrame frame{.dst_address = addresses.dst,
                  .src_address = addresses.src,
                  .payload = {},
                  .segmented = (body[0] & kSegmentedByteBit) != 0};
  // 0x63 carries an information field unless only the FCS follows it.
  const bool carries_information =
      has_information_field(*type) ||
      (*type == ControlFrameTypes::UnnumberedAck && after_control > kCheckSequenceSize);
  if (!carries_information) {
    // Whatever lies between the control byte and the FCS is covered by the
    // FCS and ignored: an Snrm carrying parameters decodes as a plain Snrm.
    if (after_control < kCheckSequenceSize) {
      return ErrorReport(errors::frame_too_short("FCS", length));
    }
    frame.payload = make_payload(*type, control);
    return frame;
  }
  ASSIGN_OR_RETURN(const ByteView information, read_information(body, header_size));
  if (*type == ControlFrameTypes::Information) {
    frame.payload = make_information_payload(control, information);
  } else {
    frame.payload = make_unnumbered_payload(control, information);
  }
  return frame;
}

}  // namespace

Result<std::optional<HdlcFrame>> decode_frame(platform::ByteBuffer& receive_buffer) {
  if (receive_buffer.size() < 2) return not_yet();

  const std::optional<std::size_t> start = find_frame_start(receive_buffer.view());
  if (!start) {
    // The last byte may be the flag of a frame start whose format byte is
    // still on its way.
    receive_buffer.discard_front(receive_buffer.size() - 1);
    return not_yet();
  }
  receive_buffer.discard_front(*start);

  const std::size_t buffered = receive_buffer.size();
  if (buffered < kSmallestFrame) {
    receive_buffer.reserve(kSmallestFrame);
    return not_yet();
  }
  const ByteView bytes = receive_buffer.view();
  const std::size_t length =
      static_cast<std::size_t>((bytes[1] << 8U) | bytes[2]) & kFrameLengthMask;
  if (length + 2 > buffered) {
    if (buffered < kHeaderCheckSpan) {
      receive_buffer.reserve(length + 2 - buffered);
      return not_yet();
    }
    Status header = check_header(bytes);
    if (header) return not_yet();
    // A damaged header: drop only the flag, so that the search goes on from
    // the next byte and a frame start inside the damaged bytes is found.
    receive_buffer.discard_front(1);
    return std::move(header).error();
  }

  // The frame is complete: it is read in place and consumed whatever the
  // outcome; the closing flag stays, as it may open the next frame.
  Result<HdlcFrame> frame = parse_frame(bytes.subspan(1, length));
  receive_buffer.discard_front(length + 1);
  if (!frame) return std::move(frame).error();
  return std::optional<HdlcFrame>(std::move(frame).value());
}

}  // namespace hdlc
