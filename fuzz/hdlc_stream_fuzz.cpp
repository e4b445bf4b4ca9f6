// libFuzzer target for the HDLC stream decoder. The first two input bytes seed
// the sizes of the pieces in which the rest is appended to a receive buffer;
// after each piece the decoder runs until "not yet". Traps when:
// - a decoded frame does not encode back to the bytes it was decoded from
//   (a kind without an information field that carried extra bytes before its
//   FCS encodes shorter: its encoding must then decode to the same frame);
// - an error consumes nothing (the stream would stall) or a call adds bytes;
// - "not yet" empties a buffer that held bytes (it keeps at least the last);
// - the number of calls outgrows the input (work is bounded by its size).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "hdlc/src/frame.hpp"
#include "hdlc/src/frame_encoder.hpp"
#include "hdlc/src/stream_decoder.hpp"
#include "platform/src/bytes.hpp"

namespace {

using platform::ByteBuffer;
using platform::Bytes;
using platform::ByteView;

constexpr std::size_t kMaxInput = 1 << 16;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Piece sizes from a small generator seeded by the input: 1 to `largest` bytes.
class PieceSizes {
 public:
  PieceSizes(std::uint8_t seed_low, std::uint8_t seed_high)
      : state_(static_cast<std::uint32_t>(seed_low | (seed_high << 8U)) | 1U),
        largest_(1U + (seed_low & 0x3FU) * (seed_high & 0x0FU)) {}

  std::size_t next() {
    state_ = state_ * 1103515245U + 12345U;
    return 1 + (state_ >> 16U) % largest_;
  }

 private:
  std::uint32_t state_;
  std::uint32_t largest_;
};

// The offset of the first frame start (0x7E, then a byte with high nibble 0xA).
std::size_t frame_start(ByteView bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == hdlc::kFlag && (bytes[i + 1] & 0xF0U) == 0xA0U) return i;
  }
  check(false);
  return 0;
}

Bytes encode(const hdlc::HdlcFrame& frame) {
  ByteBuffer buffer;
  check(static_cast<bool>(hdlc::encode_frame(frame, buffer)));
  const ByteView bytes = buffer.view();
  return {bytes.begin(), bytes.end()};
}

// `original` is what the decoder consumed for `frame` from its opening flag
// on: the flag and the L bytes after it.
void check_encodes_back(const hdlc::HdlcFrame& frame, ByteView original) {
  const Bytes encoded = encode(frame);
  check(encoded.size() >= 2 && encoded.back() == hdlc::kFlag);
  if (encoded.size() == original.size() + 1) {
    check(std::equal(original.begin(), original.end(), encoded.begin()));
    return;
  }
  check(!hdlc::has_information_field(hdlc::frame_type(frame)));
  check(encoded.size() < original.size() + 1);
  ByteBuffer again{ByteView(encoded)};
  auto decoded = hdlc::decode_frame(again);
  check(decoded && decoded->has_value() && **decoded == frame);
}

class Feeder {
 public:
  explicit Feeder(std::size_t input_size) : call_budget_(4 * input_size + 64) {
    stream_.reserve(input_size);
  }

  void append(ByteView piece) {
    if (buffer_.empty()) {
      buffer_ = ByteBuffer(piece);  // storage of exactly the piece's size
    } else {
      buffer_.append(piece);
    }
    stream_.insert(stream_.end(), piece.begin(), piece.end());
  }

  // Decodes until "not yet".
  void drain() {
    for (;;) {
      check(call_budget_-- > 0);
      const std::size_t before = buffer_.size();
      const std::size_t consumed_before = stream_.size() - before;
      auto result = hdlc::decode_frame(buffer_);
      const std::size_t after = buffer_.size();
      check(after <= before);
      if (!result) {
        check(after < before);
        check(!result.error().text().empty());
        continue;
      }
      if (!result->has_value()) {
        check(before == 0 || after > 0);
        return;
      }
      const ByteView seen = ByteView(stream_).subspan(consumed_before, before);
      const ByteView consumed = seen.first(before - after);
      const std::size_t start = frame_start(consumed);
      check_encodes_back(**result, consumed.subspan(start));
    }
  }

 private:
  ByteBuffer buffer_;
  Bytes stream_;  // everything appended, to find the bytes of each frame
  std::size_t call_budget_;
};

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > kMaxInput) return 0;
  // An exactly sized copy, so that ASan sees any read past the input.
  const std::vector<std::uint8_t> input(data + 2, data + size);
  PieceSizes pieces(data[0], data[1]);
  Feeder feeder(input.size());
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t piece = std::min(pieces.next(), input.size() - at);
    feeder.append(ByteView(input).subspan(at, piece));
    at += piece;
    feeder.drain();
  }
  feeder.drain();

  // The same bytes at once, in a buffer of exactly their size: the appends
  // above leave spare capacity, in which ASan would not see a read past the
  // bytes held.
  Feeder whole(input.size());
  whole.append(ByteView(input));
  whole.drain();
  return 0;
}
