// Byte storage and bounds-checked reading and writing.
//
// ByteBuffer: a growable buffer whose front part can be removed cheaply, as a
// stream decoder consumes frames from the front of what it has received.
// ByteReader: a cursor over borrowed bytes; every read either fits or fails with
// an end-of-input report and leaves the position where it was.
// ByteWriter: appends to a byte vector; byte order is always in the name.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/src/result.hpp"

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(ByteView bytes) : storage_(bytes.begin(), bytes.end()) {}

  [[nodiscard]] std::size_t size() const { return storage_.size() - head_; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  // The live bytes; valid until the next change of the buffer.
  [[nodiscard]] ByteView view() const { return ByteView(storage_).subspan(head_); }

  void append(ByteView bytes);
  // Removes the first `count` bytes (all of them when fewer are held). Inline:
  // a stream decoder calls it once per frame, and it rarely has more to do.
  void discard_front(std::size_t count) {
    head_ += count < size() ? count : size();
    if (head_ == storage_.size() || head_ >= kCompactThreshold) settle_front();
  }
  // Empties the buffer and keeps its storage for reuse.
  void clear();
  // Empties the buffer and releases its storage.
  void release();
  // Makes room for `count` more bytes without reallocating on the next appends.
  void reserve(std::size_t count);
  // The storage to append to, with the live bytes moved to its front: whatever is
  // appended to the returned vector becomes part of the buffer.
  [[nodiscard]] Bytes& append_target();

 private:
  // Below this many consumed bytes discard_front never moves the front: a
  // decoder that consumes small frames from a large buffer pays for a move only
  // now and then.
  static constexpr std::size_t kCompactThreshold = 4096;

  // The rest of discard_front: empties the storage once nothing is live, and
  // moves the live bytes to the front once the consumed ones are many and at
  // least half of the storage.
  void settle_front();
  void compact();

  Bytes storage_;
  std::size_t head_ = 0;
};

class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t remaining() const { return bytes_.size() - position_; }
  [[nodiscard]] bool at_end() const { return remaining() == 0; }
  [[nodiscard]] std::size_t position() const { return position_; }
  // The bytes not read yet (a view, no copy).
  [[nodiscard]] ByteView rest() const { return bytes_.subspan(position_); }

  // The one-byte reads are inline: the A-XDR decoder reads every tag and most
  // lengths through them. The end-of-input report is made out of line.
  [[nodiscard]] Result<std::uint8_t> peek_u8() const {
    if (at_end()) return shortfall(1);
    return bytes_[position_];
  }
  [[nodiscard]] Result<std::uint8_t> read_u8() {
    if (at_end()) return shortfall(1);
    return bytes_[position_++];
  }
  [[nodiscard]] Result<std::uint16_t> read_u16_be();
  [[nodiscard]] Result<std::uint32_t> read_u32_be();
  [[nodiscard]] Result<std::uint64_t> read_u64_be();
  // The next `count` bytes as a view into the reader's bytes.
  [[nodiscard]] Result<ByteView> read_bytes(std::size_t count);
  [[nodiscard]] Status skip(std::size_t count);

 private:
  [[nodiscard]] Status require(std::size_t count) const;
  // The end-of-input report of a read of `count` bytes that do not fit.
  [[nodiscard]] ErrorReport shortfall(std::size_t count) const;
  [[nodiscard]] std::uint64_t take_be(std::size_t count);

  ByteView bytes_;
  std::size_t position_ = 0;
};

class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(&out) {}

  [[nodiscard]] std::size_t size() const { return out_->size(); }

  // The primitives are inline: the frame encoder writes a frame's fields
  // through them on its hot path.
  void put_u8(std::uint8_t value) { out_->push_back(value); }
  void put_u16_be(std::uint16_t value) {
    put_u8(static_cast<std::uint8_t>(value >> 8U));
    put_u8(static_cast<std::uint8_t>(value));
  }
  void put_u32_be(std::uint32_t value) {
    put_u16_be(static_cast<std::uint16_t>(value >> 16U));
    put_u16_be(static_cast<std::uint16_t>(value));
  }
  void put_u64_be(std::uint64_t value) {
    put_u32_be(static_cast<std::uint32_t>(value >> 32U));
    put_u32_be(static_cast<std::uint32_t>(value));
  }
  // Low byte first, as the HDLC check sequences go on the wire.
  void put_u16_le(std::uint16_t value) {
    put_u8(static_cast<std::uint8_t>(value));
    put_u8(static_cast<std::uint8_t>(value >> 8U));
  }
  void put_bytes(ByteView bytes) { out_->insert(out_->end(), bytes.begin(), bytes.end()); }
  // Overwrites a byte already written (a length known only after what it
  // covers); the offset must lie inside what was written.
  void patch_u8(std::size_t offset, std::uint8_t value) {
    assert(offset < out_->size());
    (*out_)[offset] = value;
  }

 private:
  Bytes* out_;
};

}  // namespace platform
