// The HDLC stream decoder: turns received bytes, in whatever pieces they
// arrived, into frames, one per call.
//
// The decoder keeps no state of its own: everything it knows is the content of
// the receive buffer, which it reads and consumes from the front. A frame
// starts at a 0x7E flag followed by a byte whose high four bits are 0xA (the
// first format byte of frame format type 3) and is delimited by its length
// field alone; the closing flag is never examined, bytes are never unescaped
// and segmented frames are not reassembled (the segmentation bit is only
// reported).
#pragma once

#include <optional>

#include "hdlc/src/frame.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace hdlc {

// Takes the next frame off the front of `receive_buffer`. Returns a frame, no
// frame yet (an empty optional: the caller appends more bytes and calls again),
// or an error; never more than one frame. What it consumes, with m the number
// of bytes buffered from the frame start on and L the frame length:
//
//   buffer content                              result          consumed
//   0 or 1 byte                                 not yet         nothing
//   no frame start                              not yet         all but the last byte
//   frame start, m < 9                          not yet         the bytes before the start
//   incomplete, 9 <= m <= 13                    not yet         the bytes before the start
//   incomplete, m >= 14, header passes          not yet         the bytes before the start
//   incomplete, m >= 14, header fails           header error    those and the opening flag
//   complete (L + 2 <= m), all checks pass      the frame       those and the frame's L + 1
//   complete, a check fails                     the error       those and the frame's L + 1
//
// The header of an incomplete frame of 14 bytes or more is checked at once
// (addresses, control byte, and the HCS of Information, UnnumberedInformation
// and FrameRejected), so that a damaged header does not hold the stream until
// a bogus length has arrived. A complete frame is checked FCS first, then the
// destination address, the source address, the control byte and, for the kinds
// with an information field, the HCS; the first failing check decides.
//
// Errors: "Mismatched FCS [Expected={}, Found={}]", "Mismatched HCS
// [Expected={}, Found={}]", "Invalid destination address", "Invalid source
// address", "Unknown control byte", and for a complete frame too short for what
// it must hold "Frame too short for its FCS [Length={}]", "... for its control
// byte ..." or "... for its HCS ...". The frame's bytes are not copied; only
// its information field is, once, into the frame.
[[nodiscard]] platform::Result<std::optional<HdlcFrame>> decode_frame(
    platform::ByteBuffer& receive_buffer);

}  // namespace hdlc
