#include "platform/src/bytes.hpp"

#include "platform/src/format.hpp"

namespace platform {

void ByteBuffer::append(ByteView bytes) {
  if (bytes.empty()) return;
  // Between the pieces of a stream only the start of a frame still arriving is
  // live: moving it to the front here costs no more than the bytes consumed
  // since the last move, and spares discard_front a move of most of a piece
  // in the middle of its frames.
  if (head_ > 0 && head_ >= size()) compact();
  storage_.insert(storage_.end(), bytes.begin(), bytes.end());
}

void ByteBuffer::settle_front() {
  if (head_ == storage_.size()) {
    storage_.clear();
    head_ = 0;
  } else if (head_ >= kCompactThreshold && head_ >= storage_.size() / 2) {
    compact();
  }
}

void ByteBuffer::clear() {
  storage_.clear();
  head_ = 0;
}

void ByteBuffer::release() {
  Bytes().swap(storage_);
  head_ = 0;
}

void ByteBuffer::reserve(std::size_t count) {
  compact();
  storage_.reserve(storage_.size() + count);
}

Bytes& ByteBuffer::append_target() {
  compact();
  return storage_;
}

void ByteBuffer::compact() {
  if (head_ == 0) return;
  storage_.erase(storage_.begin(), storage_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
}

Status ByteReader::require(std::size_t count) const {
  if (count <= remaining()) return ok();
  return shortfall(count);
}

ErrorReport ByteReader::shortfall(std::size_t count) const {
  return end_of_input(fill("Unexpected end of data [Needed={}, Remaining={}]",
                           {dec(std::uint64_t{count}), dec(std::uint64_t{remaining()})}));
}

std::uint64_t ByteReader::take_be(std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8U) | bytes_[position_ + i];
  position_ += count;
  return value;
}

Result<std::uint16_t> ByteReader::read_u16_be() {
  RETURN_IF_ERROR(require(2));
  return static_cast<std::uint16_t>(take_be(2));
}

Result<std::uint32_t> ByteReader::read_u32_be() {
  RETURN_IF_ERROR(require(4));
  return static_cast<std::uint32_t>(take_be(4));
}

Result<std::uint64_t> ByteReader::read_u64_be() {
  RETURN_IF_ERROR(require(8));
  return take_be(8);
}

Result<ByteView> ByteReader::read_bytes(std::size_t count) {
  RETURN_IF_ERROR(require(count));
  const ByteView view = bytes_.subspan(position_, count);
  position_ += count;
  return view;
}

Status ByteReader::skip(std::size_t count) {
  RETURN_IF_ERROR(require(count));
  position_ += count;
  return ok();
}

}  // namespace platform
