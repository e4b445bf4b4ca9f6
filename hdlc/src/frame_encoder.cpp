#include "hdlc/src/frame_encoder.hpp"

#include <cstddef>
#include <utility>

#include "hdlc/src/crc16.hpp"
#include "hdlc/src/errors.hpp"

namespace hdlc {

using platform::ByteView;
using platform::ErrorReport;
using platform::Result;

namespace {

// The opening and the closing flag.
constexpr std::size_t kFlagsSize = 2 * frame_layout::kFlagSize;

}  // namespace

platform::Status encode_frame(const HdlcFrame& frame, platform::ByteBuffer& send_buffer) {
  const std::size_t length = frame_length(frame);
  if (length > kMaxFrameLength) {
    return ErrorReport(errors::packet_too_large(kMaxFrameLength, length));
  }
  // Room for the whole frame first: nothing below reallocates, so views into
  // what has been written stay valid.
  send_buffer.reserve(length + kFlagsSize);
  platform::Bytes& out = send_buffer.append_target();
  const std::size_t start = out.size();
  platform::ByteWriter writer(out);

  writer.put_u8(kFlag);
  const auto format =
      static_cast<std::uint16_t>(kFormatType3 | (frame.segmented ? kSegmentedBit : 0U) | length);
  writer.put_u16_be(format);
  encode_address(frame.dst_address, writer);
  encode_address(frame.src_address, writer);
  writer.put_u8(control_byte(frame.payload));

  // One CRC pass over everything after the opening flag: its state after the
  // header (format through control) is the HCS, which is then in place before
  // the pass goes on over it and the information towards the FCS. Check
  // sequences go on the wire low byte first.
  const std::size_t header_start = start + frame_layout::kFlagSize;
  const std::size_t header_end = writer.size();
  std::uint16_t state =
      update_crc16(kCrc16Initial, ByteView(out).subspan(header_start, header_end - header_start));
  if (const platform::Bytes* pdu = find_pdu(frame.payload)) {
    writer.put_u16_le(finish_crc16(state));
    writer.put_bytes(*pdu);
    state = update_crc16(state, ByteView(out).subspan(header_end));
  }
  writer.put_u16_le(finish_crc16(state));
  writer.put_u8(kFlag);
  return platform::ok();
}

Result<HdlcFrame> build_information_frame(const HdlcAddress& dst_address,
                                          const HdlcAddress& src_address, ByteView information,
                                          std::uint8_t send_seq, std::uint8_t recv_seq) {
  if (send_seq > kMaxSequence) {
    return ErrorReport(errors::send_sequence_out_of_range(kMaxSequence, send_seq));
  }
  if (recv_seq > kMaxSequence) {
    return ErrorReport(errors::receive_sequence_out_of_range(kMaxSequence, recv_seq));
  }
  return HdlcFrame{
      .dst_address = dst_address,
      .src_address = src_address,
      .payload = Information{.pdu = platform::Bytes(information.begin(), information.end()),
                             .poll_final = true,
                             .recv_seq = recv_seq,
                             .send_seq = send_seq},
      .segmented = false};
}

Result<HdlcFrame> build_supervisory_frame(const HdlcAddress& dst_address,
                                          const HdlcAddress& src_address, std::uint8_t recv_seq,
                                          SupervisoryKind kind) {
  if (recv_seq > kMaxSequence) {
    return ErrorReport(errors::receive_sequence_out_of_range(kMaxSequence, recv_seq));
  }
  HdlcFramePayload payload;
  switch (kind) {
    case SupervisoryKind::ReceiveReady:
      payload = ReceiveReady{.poll_final = true, .recv_seq = recv_seq};
      break;
    case SupervisoryKind::ReceiveNotReady:
      payload = ReceiveNotReady{.poll_final = true, .recv_seq = recv_seq};
      break;
  }
  return HdlcFrame{.dst_address = dst_address,
                   .src_address = src_address,
                   .payload = std::move(payload),
                   .segmented = false};
}

HdlcFrame build_snrm_frame(const HdlcAddress& dst_address, const HdlcAddress& src_address) {
  return HdlcFrame{.dst_address = dst_address,
                   .src_address = src_address,
                   .payload = Snrm{.poll_final = true},
                   .segmented = false};
}

HdlcFrame build_disconnect_frame(const HdlcAddress& dst_address, const HdlcAddress& src_address) {
  return HdlcFrame{.dst_address = dst_address,
                   .src_address = src_address,
                   .payload = Disconnect{.poll_final = true},
                   .segmented = false};
}

}  // namespace hdlc
