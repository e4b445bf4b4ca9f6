// Writing HDLC frames, and the factories of the five kinds a client sends.
//
// The caller supplies every value of a frame: addresses, sequence numbers, the
// information bytes. Nothing here counts sequence numbers, limits the
// information to a negotiated size or splits it into segments.
#pragma once

#include <cstdint>

#include "hdlc/src/address.hpp"
#include "hdlc/src/frame.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace hdlc {

// Appends the bytes of `frame` on the wire to `send_buffer`: both flags,
// format, addresses, control byte, HCS and information for the kinds with an
// information field, FCS. The frame is written in one pass into room reserved
// for all of it; one CRC pass yields both check sequences, each written in
// place as soon as the bytes it covers are (the HCS right after the header).
// Fails with "Packet too large [Max=2047, Found={length}]" when the frame
// length (frame_length) is above 2047; nothing is appended then. A frame of
// length 2047 takes 2049 bytes.
[[nodiscard]] platform::Status encode_frame(const HdlcFrame& frame,
                                            platform::ByteBuffer& send_buffer);

// An Information frame with a copy of `information`, N(S) `send_seq` and N(R)
// `recv_seq`, P/F set, not segmented. Fails with "Send sequence out of range
// [Max=7, Actual={send_seq}]" above 7, then with "Receive sequence out of range
// [Max=7, Actual={recv_seq}]" above 7 (the send sequence is tested first).
[[nodiscard]] platform::Result<HdlcFrame> build_information_frame(const HdlcAddress& dst_address,
                                                                  const HdlcAddress& src_address,
                                                                  platform::ByteView information,
                                                                  std::uint8_t send_seq,
                                                                  std::uint8_t recv_seq);

// The two supervisory kinds that a client sends.
enum class SupervisoryKind : std::uint8_t { ReceiveReady, ReceiveNotReady };

// A ReceiveReady or ReceiveNotReady frame with N(R) `recv_seq`, P/F set, not
// segmented. Fails with "Receive sequence out of range [Max=7,
// Actual={recv_seq}]" above 7.
[[nodiscard]] platform::Result<HdlcFrame> build_supervisory_frame(const HdlcAddress& dst_address,
                                                                  const HdlcAddress& src_address,
                                                                  std::uint8_t recv_seq,
                                                                  SupervisoryKind kind);

// An Snrm frame, P/F set, not segmented.
[[nodiscard]] HdlcFrame build_snrm_frame(const HdlcAddress& dst_address,
                                         const HdlcAddress& src_address);

// A Disconnect frame, P/F set, not segmented.
[[nodiscard]] HdlcFrame build_disconnect_frame(const HdlcAddress& dst_address,
                                               const HdlcAddress& src_address);

}  // namespace hdlc
