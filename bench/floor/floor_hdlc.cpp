// The floor of the HDLC workloads: HdlcCodec (appendBuffer, decode, encode,
// information), HdlcFrame (getPdu) and HdlcAddress (createOneByteAddress).
//
// Each callback makes the host calls that the module's method must make and the
// byte work that it cannot avoid: appendBuffer copies the received bytes once;
// decode finds the frame by its length field, checks FCS and HCS with the
// byte-wise table CRC, copies the information into the new frame and makes the
// HdlcFrame instance; getPdu and encode return Buffers owning a fresh copy.
// There is no handling of the other frame kinds and no error texts: the
// workloads are I-frames only.
#include "bench/floor/floor_hdlc.hpp"

#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bench/floor/crc16.hpp"
#include "bench/floor/floor_support.hpp"

namespace bench_floor {

namespace {

// Turns a received byte stream into frame objects for script code and turns frame objects back
// into wire bytes. Received chunks collect in a codec's receive buffer. Each decode call takes at
// most one frame from it, so a caller repeats decode until it returns null before expecting more
// data to help. Decoded frames and frames built from two address objects carry the same native
// type and tag, so either kind can be encoded or asked for its information. The class setup has to
// store the frame and address constructors, because native code creates those objects itself.
constexpr std::uint8_t kFlag = 0x7E;
// Format field 2, two one-byte addresses, control 1, HCS 2 and FCS 2 give 9 bytes, flags not
// counted.
constexpr std::size_t kSmallestFrame = 9;
// Below this many consumed bytes the buffer front is not moved.
constexpr std::size_t kCompactThreshold = 4096;

struct FloorAddress {
  std::uint32_t value = 0;
  std::uint8_t size = 1;  // bytes on the wire: 1, 2 or 4
};

// The control byte is kept raw, so a decoded frame encodes again with the same sequence numbers
// and poll bit.
struct FloorFrame {
  FloorAddress dst;
  FloorAddress src;
  std::uint8_t control = 0;
  bool segmented = false;
  std::vector<std::uint8_t> pdu;
};

// Bytes of receive before head are already consumed. After discard, either head is below
// receive.size() or both are zero, which keeps the subspan in live() in range.
struct FloorCodec {
  std::vector<std::uint8_t> receive;
  std::size_t head = 0;
  std::vector<std::uint8_t> send;

  [[nodiscard]] std::span<const std::uint8_t> live() const {
    return std::span<const std::uint8_t>(receive).subspan(head);
  }
  // Invalidates spans obtained from live(), since it may clear the vector or move its contents.
  void discard(std::size_t count) {
    head += count;
    if (head >= receive.size()) {
      receive.clear();
      head = 0;
    } else if (head >= kCompactThreshold && head >= receive.size() / 2) {
      // The front is dropped only once it is about half of the buffer, so a move costs no more
      // than roughly the bytes already consumed. With 10000 bytes buffered, head 4096 stays put
      // and head 5000 triggers the move.
      receive.erase(receive.begin(), receive.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
  }
};

// NoFrame means that more input is needed. Bad means that a complete but unacceptable frame was
// found and its bytes have been consumed.
enum class Outcome : std::uint8_t { NoFrame, Frame, Bad };

// Reads an address field (7-bit groups, bit 0 set on the last byte) at `pos`.
bool read_address(std::span<const std::uint8_t> body, std::size_t& pos, FloorAddress& out) {
  std::uint32_t value = 0;
  // Takes at most four groups, so value stays within 28 bits. The bytes 0x02 0x21 give (1 << 7) |
  // 16 = 144 with size 2.
  for (std::uint8_t size = 1; size <= 4 && pos < body.size(); ++size) {
    const std::uint8_t byte = body[pos++];
    value = (value << 7U) | (byte >> 1U);
    if ((byte & 1U) != 0) {
      out = {value, size};
      // Addresses are 1, 2 or 4 bytes long, so an end bit on the third byte is rejected.
      return size != 3;
    }
  }
  return false;
}

// The stored size, not the value, sets the number of bytes, so leading zero groups survive a round
// trip. Value 144 with size 2 gives 0x02 0x21; only the last byte has bit 0 set.
void write_address(std::vector<std::uint8_t>& out, const FloorAddress& address) {
  for (int group = address.size - 1; group >= 0; --group) {
    const auto bits =
        static_cast<std::uint8_t>((address.value >> (7U * static_cast<unsigned>(group))) & 0x7FU);
    out.push_back(
        static_cast<std::uint8_t>((static_cast<unsigned>(bits) << 1U) | (group == 0 ? 1U : 0U)));
  }
}

bool check_sequence_matches(std::span<const std::uint8_t> covered, std::uint8_t low,
                            std::uint8_t high) {
  return crc16_x25(covered) == static_cast<std::uint16_t>(static_cast<unsigned>(low) |
                                                          (static_cast<unsigned>(high) << 8U));
}

// Takes the next complete I-frame off the front of the receive buffer.
Outcome take_frame(FloorCodec& codec, std::unique_ptr<FloorFrame>& out) {
  std::span<const std::uint8_t> live = codec.live();
  if (live.size() < 2) return Outcome::NoFrame;
  std::size_t start = 0;
  // A flag counts as a frame start only when a format type 3 byte follows. In 7E 7E A0 the first
  // flag, left over from the frame before, is skipped.
  while (start + 1 < live.size() && !(live[start] == kFlag && (live[start + 1] & 0xF0U) == 0xA0U)) {
    ++start;
  }
  if (start + 1 >= live.size()) {
    // Keeps the last byte, which may be a flag whose format byte comes with the next chunk.
    codec.discard(live.size() - 1);
    return Outcome::NoFrame;
  }
  codec.discard(start);
  // The span has to be fetched again because discard may have moved the bytes.
  live = codec.live();
  if (live.size() < kSmallestFrame) return Outcome::NoFrame;
  // The length has 11 bits and counts everything between the flags: 0xA0 0x89 gives 137.
  const std::size_t length = ((live[1] & 0x07U) << 8U) | live[2];
  // The 2 stands for the opening and closing flags. Nothing of an incomplete frame is consumed, so
  // a later call starts again at its opening flag.
  if (length + 2 > live.size()) return Outcome::NoFrame;

  const std::span<const std::uint8_t> body = live.subspan(1, length);
  Outcome outcome = Outcome::Bad;
  // The length test comes first because length - 2 would wrap around for 0 or 1.
  if (length >= 2 &&
      check_sequence_matches(body.first(length - 2), body[length - 2], body[length - 1])) {
    auto frame = std::make_unique<FloorFrame>();
    std::size_t pos = 2;
    // The order matters: each read_address call moves pos past its field. The 5 covers control,
    // HCS and FCS and is tested before body[pos] is read. A set bit 0 in the control byte marks a
    // frame other than an I-frame, which ends as Bad.
    if (read_address(body, pos, frame->dst) && read_address(body, pos, frame->src) &&
        pos + 5 <= body.size() && (body[pos] & 1U) == 0) {
      frame->control = body[pos++];
      if (check_sequence_matches(body.first(pos), body[pos], body[pos + 1])) {
        // With one-byte addresses pos is 5 here, so a length of 137 gives 128 information bytes
        // from offset 7. A length of 9 gives an empty span.
        const std::span<const std::uint8_t> info = body.subspan(pos + 2, length - pos - 4);
        frame->pdu.assign(info.begin(), info.end());
        frame->segmented = (body[0] & 0x08U) != 0;
        out = std::move(frame);
        outcome = Outcome::Frame;
      }
    }
  }
  // Leaves the closing flag in the buffer, since it may also open the next frame. Bad frames are
  // consumed too, so the next call moves on instead of meeting the same bytes again.
  codec.discard(length + 1);
  return outcome;
}

napi_value codec_new(napi_env env, napi_callback_info info) {
  CallInfo<0> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  auto codec = std::make_unique<FloorCodec>();
  // The unique_ptr keeps ownership until attach succeeds, so a failed attach frees the codec on
  // return.
  if (!attach(env, call.self, codec.get(), finalize_native<FloorCodec>, kCodecTag)) {
    return fail(env, "floor: attach");
  }
  // The wrapped object owns it now.
  static_cast<void>(codec.release());
  return call.self;
}

napi_value codec_append_buffer(napi_env env, napi_callback_info info) {
  CallInfo<1> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  auto* codec = unwrap_as<FloorCodec>(env, call.self, kCodecTag);
  if (codec == nullptr) return nullptr;
  BufferArgument bytes;
  if (!bytes.read(env, call.args[0])) return nullptr;
  if (codec->head > 0 && codec->head == codec->receive.size()) {
    codec->receive.clear();
    codec->head = 0;
  }
  // New bytes go behind the unread ones, so a frame split over several chunks becomes whole here.
  // Parsing waits for decode.
  codec->receive.insert(codec->receive.end(), bytes.bytes().begin(), bytes.bytes().end());
  napi_value result = nullptr;
  if (napi_get_undefined(env, &result) != napi_ok) return fail(env, "floor: undefined");
  return result;
}

napi_value codec_decode(napi_env env, napi_callback_info info) {
  CallInfo<0> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  auto* codec = unwrap_as<FloorCodec>(env, call.self, kCodecTag);
  if (codec == nullptr) return nullptr;
  std::unique_ptr<FloorFrame> frame;
  switch (take_frame(*codec, frame)) {
    case Outcome::NoFrame: {
      napi_value result = nullptr;
      if (napi_get_null(env, &result) != napi_ok) return fail(env, "floor: null");
      return result;
    }
    case Outcome::Frame:
      return wrap_native(env, NativeClass::HdlcFrame, std::move(frame), kFrameTag);
    case Outcome::Bad: return fail(env, "floor: bad frame");
  }
  return nullptr;
}

napi_value codec_encode(napi_env env, napi_callback_info info) {
  CallInfo<1> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  auto* codec = unwrap_as<FloorCodec>(env, call.self, kCodecTag);
  if (codec == nullptr) return nullptr;
  const auto* frame = unwrap_as<FloorFrame>(env, call.args[0], kFrameTag);
  if (frame == nullptr) return nullptr;
  // Counts the format field, both addresses and the control byte, which are the bytes the HCS
  // covers. One-byte addresses give 5, and 128 information bytes then make length 137.
  const std::size_t header = 2U + frame->dst.size + frame->src.size + 1U;
  const std::size_t length = header + 2 + frame->pdu.size() + 2;
  // 2047 is the largest value of the 11-bit length field. With one-byte addresses that leaves room
  // for 2038 information bytes.
  if (length > 2047) return fail(env, "floor: packet too large");

  std::vector<std::uint8_t>& out = codec->send;
  out.clear();
  out.reserve(length + 2);
  out.push_back(kFlag);
  // The low three bits hold the top of the length and 0x08 is the segmentation bit. An unsegmented
  // length of 300 is written as 0xA1 0x2C.
  out.push_back(static_cast<std::uint8_t>(0xA0U | (frame->segmented ? 0x08U : 0U) |
                                          ((length >> 8U) & 0x07U)));
  out.push_back(static_cast<std::uint8_t>(length & 0xFFU));
  write_address(out, frame->dst);
  write_address(out, frame->src);
  out.push_back(frame->control);
  const std::uint16_t hcs = crc16_x25(std::span<const std::uint8_t>(out).subspan(1, header));
  out.push_back(static_cast<std::uint8_t>(hcs & 0xFFU));
  out.push_back(static_cast<std::uint8_t>(hcs >> 8U));
  out.insert(out.end(), frame->pdu.begin(), frame->pdu.end());
  // The FCS also covers the HCS, so it can be computed only after the HCS and the information are
  // in place. The opening flag is left out.
  const std::uint16_t fcs = crc16_x25(std::span<const std::uint8_t>(out).subspan(1));
  out.push_back(static_cast<std::uint8_t>(fcs & 0xFFU));
  out.push_back(static_cast<std::uint8_t>(fcs >> 8U));
  out.push_back(kFlag);
  napi_value result = make_buffer(env, out);
  out.clear();
  return result;
}

napi_value codec_information(napi_env env, napi_callback_info info) {
  CallInfo<5> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  const auto* dst = unwrap_as<FloorAddress>(env, call.args[0], kAddressTag);
  if (dst == nullptr) return nullptr;
  const auto* src = unwrap_as<FloorAddress>(env, call.args[1], kAddressTag);
  if (src == nullptr) return nullptr;
  BufferArgument bytes;
  if (!bytes.read(env, call.args[2])) return nullptr;
  std::uint32_t send_seq = 0;
  std::uint32_t recv_seq = 0;
  if (!read_u32_below(env, call.args[3], 256, send_seq)) return nullptr;
  if (!read_u32_below(env, call.args[4], 256, recv_seq)) return nullptr;
  if (send_seq > 7 || recv_seq > 7) return fail(env, "floor: sequence out of range");
  auto frame = std::make_unique<FloorFrame>();
  // Addresses and information are copied, so the frame does not depend on the argument objects
  // staying alive.
  frame->dst = *dst;
  frame->src = *src;
  // Send sequence 3 and receive sequence 5 give 0xA0 | 0x10 | 0x06 = 0xB6. Both numbers must fit
  // in three bits, and bit 0 stays clear, as take_frame requires of an I-frame.
  frame->control = static_cast<std::uint8_t>((recv_seq << 5U) | 0x10U | (send_seq << 1U));
  frame->pdu.assign(bytes.bytes().begin(), bytes.bytes().end());
  return wrap_native(env, NativeClass::HdlcFrame, std::move(frame), kFrameTag);
}

// Constructors of the classes that only native code instantiates.
napi_value native_only_new(napi_env env, napi_callback_info /*info*/) {
  // Returning null with no error raised lets the object under construction stand as the result.
  if (native_construction_under_way()) return nullptr;
  return fail(env, "floor: class made by native code only");
}

napi_value frame_get_pdu(napi_env env, napi_callback_info info) {
  CallInfo<0> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  const auto* frame = unwrap_as<FloorFrame>(env, call.self, kFrameTag);
  if (frame == nullptr) return nullptr;
  return make_buffer(env, frame->pdu);
}

napi_value address_create_one_byte(napi_env env, napi_callback_info info) {
  CallInfo<1> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  std::uint32_t value = 0;
  // One address byte carries seven value bits, so 0 to 127 is accepted. Address 16 becomes 0x21 on
  // the wire.
  if (!read_u32_below(env, call.args[0], 0x80, value)) return nullptr;
  auto address = std::make_unique<FloorAddress>(FloorAddress{value, 1});
  return wrap_native(env, NativeClass::HdlcAddress, std::move(address), kAddressTag);
}

}  // namespace

bool define_hdlc_classes(napi_env env, napi_value exports, FloorState& state) {
  const Method codec_statics[] = {{"information", codec_information}};
  const Method codec_methods[] = {
      {"appendBuffer", codec_append_buffer}, {"decode", codec_decode}, {"encode", codec_encode}};
  const Method frame_methods[] = {{"getPdu", frame_get_pdu}};
  const Method address_statics[] = {{"createOneByteAddress", address_create_one_byte}};

  napi_value codec = define_class(env, "HdlcCodec", codec_new, codec_statics, codec_methods);
  napi_value frame = define_class(env, "HdlcFrame", native_only_new, {}, frame_methods);
  napi_value address = define_class(env, "HdlcAddress", native_only_new, address_statics, {});
  if (codec == nullptr || frame == nullptr || address == nullptr) return false;
  auto& refs = state.constructors;
  // The initial count of 1 makes these strong references, so the constructors stay alive even if
  // script code drops the exported classes. HdlcCodec needs none here, as its instances come from
  // script code calling new.
  return napi_create_reference(env, frame, 1,
                               &refs.at(static_cast<std::size_t>(NativeClass::HdlcFrame))) ==
             napi_ok &&
         napi_create_reference(env, address, 1,
                               &refs.at(static_cast<std::size_t>(NativeClass::HdlcAddress))) ==
             napi_ok &&
         napi_set_named_property(env, exports, "HdlcCodec", codec) == napi_ok &&
         napi_set_named_property(env, exports, "HdlcFrame", frame) == napi_ok &&
         napi_set_named_property(env, exports, "HdlcAddress", address) == napi_ok;
}

}  // namespace bench_floor
