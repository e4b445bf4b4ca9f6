// A-XDR encoding and decoding of DLMS data values.
#include "dlms/src/axdr.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "dlms/src/errors.hpp"
#include "platform/src/utf8.hpp"

namespace dlms {

namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteView;
using platform::ByteWriter;
using platform::Result;
using platform::Status;

// The first bytes of the long A-XDR length forms.
constexpr std::uint8_t kLength1 = 0x81;
constexpr std::uint8_t kLength2 = 0x82;
constexpr std::uint8_t kLength4 = 0x84;
constexpr std::uint32_t kShortLengthLimit = 0x80;
constexpr std::uint32_t kOneByteLimit = 0x100;
constexpr std::uint32_t kTwoBytesLimit = 0x10000;

// The separator between the chunks of a raw-data value.
constexpr std::uint8_t kRawDataSeparator = 0x81;

// The encoder writes no length, count or bit-string byte count above this.
constexpr std::size_t kMaxEncodedLength = 255;
constexpr std::size_t kBitsPerByte = 8;

// The most elements a decoded list reserves room for before it holds them.
constexpr std::size_t kListReserveLimit = 64;

constexpr std::size_t kDateTimeSize = 12;
constexpr std::size_t kDateSize = 5;
constexpr std::size_t kTimeSize = 4;

// ------------------------------------------------------------------ decoding

// UTF-8 validation with the error positions of the Unicode standard's
// "maximal subpart" practice: the first byte that cannot continue a well-formed
// sequence ends the bad sequence (1 to 3 bytes); text that ends inside a
// sequence that is well-formed so far is incomplete.
Status validate_utf8(ByteView text) {
  std::size_t index = 0;
  while (index < text.size()) {
    const platform::Utf8Step step = platform::next_utf8_sequence(text, index);
    if (step.incomplete) return errors::incomplete_utf8_sequence(index);
    if (!step.code_point) return errors::invalid_utf8_sequence(step.length, index);
    index += step.length;
  }
  return platform::ok();
}

class Decoder {
 public:
  explicit Decoder(ByteReader& reader) : reader_(&reader) {}

  // One value; `depth_left` is how many more levels of lists may open.
  Result<DlmsValue> value(std::size_t depth_left);

 private:
  template <class Kind>
  Result<DlmsValue> fixed_bytes(std::size_t count) {
    ASSIGN_OR_RETURN(const ByteView bytes, reader_->read_bytes(count));
    return DlmsValue(Kind{Bytes(bytes.begin(), bytes.end())});
  }
  template <class Kind>
  Result<DlmsValue> counted_bytes() {
    ASSIGN_OR_RETURN(const std::uint32_t length, read_axdr_length(*reader_));
    return fixed_bytes<Kind>(length);
  }
  template <class Kind>
  Result<DlmsValue> text() {
    ASSIGN_OR_RETURN(const std::uint32_t length, read_axdr_length(*reader_));
    ASSIGN_OR_RETURN(const ByteView bytes, reader_->read_bytes(length));
    RETURN_IF_ERROR(validate_utf8(bytes));
    return DlmsValue(Kind{std::string(bytes.begin(), bytes.end())});
  }
  Result<DlmsValue> bit_string();
  [[nodiscard]] std::vector<DlmsValue> room_for(std::uint32_t count) const;
  Result<DlmsValue> array(std::size_t depth_left);
  Result<DlmsValue> structure(std::size_t depth_left);
  Result<DlmsValue> raw_data(std::size_t depth_left);

  ByteReader* reader_;
};

// Whether a failed value of this tag, when the failure is not for running out
// of input, has consumed all of its bytes: a text that is not UTF-8 (its length
// and bytes were read) and a raw-data value whose joined chunks did not decode
// (all chunks were read). Every other failure leaves the value's extent unknown:
// going on would read its content bytes as the next tags.
bool is_failure_contained(std::uint8_t tag) {
  return tag == code_of(DlmsDataType::String) || tag == code_of(DlmsDataType::StringUTF8) ||
         tag == code_of(DlmsDataType::RawData);
}

Result<DlmsValue> Decoder::value(std::size_t depth_left) {
  ASSIGN_OR_RETURN(const std::uint8_t tag, reader_->read_u8());
  ASSIGN_OR_RETURN(const DlmsDataType type, data_type_from_code(tag));
  switch (type) {
    case DlmsDataType::None: return DlmsValue(data::None{});
    case DlmsDataType::Boolean: {
      ASSIGN_OR_RETURN(const std::uint8_t byte, reader_->read_u8());
      return DlmsValue(data::Boolean{byte != 0});
    }
    case DlmsDataType::BitString: return bit_string();
    case DlmsDataType::Int32: {
      ASSIGN_OR_RETURN(const std::uint32_t bits, reader_->read_u32_be());
      return DlmsValue(data::I32{static_cast<std::int32_t>(bits)});
    }
    case DlmsDataType::UInt32: {
      ASSIGN_OR_RETURN(const std::uint32_t number, reader_->read_u32_be());
      return DlmsValue(data::U32{number});
    }
    case DlmsDataType::OctetString: return counted_bytes<data::OctetString>();
    case DlmsDataType::String: return text<data::String>();
    case DlmsDataType::StringUTF8:
      // Read back as the kind it was written from, so a value keeps its type.
      return text<data::StringUTF8>();
    case DlmsDataType::BinaryCodedDesimal: return errors::bcd_not_implemented();
    case DlmsDataType::Int8: {
      ASSIGN_OR_RETURN(const std::uint8_t bits, reader_->read_u8());
      return DlmsValue(data::I8{static_cast<std::int8_t>(bits)});
    }
    case DlmsDataType::Int16: {
      ASSIGN_OR_RETURN(const std::uint16_t bits, reader_->read_u16_be());
      return DlmsValue(data::I16{static_cast<std::int16_t>(bits)});
    }
    case DlmsDataType::UInt8: {
      ASSIGN_OR_RETURN(const std::uint8_t number, reader_->read_u8());
      return DlmsValue(data::U8{number});
    }
    case DlmsDataType::UInt16: {
      ASSIGN_OR_RETURN(const std::uint16_t number, reader_->read_u16_be());
      return DlmsValue(data::U16{number});
    }
    case DlmsDataType::Int64: {
      ASSIGN_OR_RETURN(const std::uint64_t bits, reader_->read_u64_be());
      return DlmsValue(data::I64{static_cast<std::int64_t>(bits)});
    }
    case DlmsDataType::UInt64: {
      ASSIGN_OR_RETURN(const std::uint64_t number, reader_->read_u64_be());
      return DlmsValue(data::U64{number});
    }
    case DlmsDataType::Enum: {
      ASSIGN_OR_RETURN(const std::uint8_t number, reader_->read_u8());
      return DlmsValue(data::Enum{number});
    }
    case DlmsDataType::Float32: {
      ASSIGN_OR_RETURN(const std::uint32_t bits, reader_->read_u32_be());
      return DlmsValue(data::F32{std::bit_cast<float>(bits)});
    }
    case DlmsDataType::Float64: {
      ASSIGN_OR_RETURN(const std::uint64_t bits, reader_->read_u64_be());
      return DlmsValue(data::F64{std::bit_cast<double>(bits)});
    }
    case DlmsDataType::DateTime: return fixed_bytes<data::DateTime>(kDateTimeSize);
    case DlmsDataType::Date: return fixed_bytes<data::Date>(kDateSize);
    case DlmsDataType::Time: return fixed_bytes<data::Time>(kTimeSize);
    case DlmsDataType::Array:
    case DlmsDataType::CompactArray: return array(depth_left);
    case DlmsDataType::Structure: return structure(depth_left);
    case DlmsDataType::ByRef: return errors::by_ref_not_implemented();
    case DlmsDataType::RawData: return raw_data(depth_left);
    case DlmsDataType::Unknown:
      // data_type_from_code never gives Unknown: it is no type on the wire.
      break;
  }
  return errors::unknown_data_type_code(tag);
}

Result<DlmsValue> Decoder::bit_string() {
  ASSIGN_OR_RETURN(const std::uint32_t bit_count, read_axdr_length(*reader_));
  // The bit count is kept only as the number of bytes it takes.
  const std::size_t byte_count = (std::size_t{bit_count} + kBitsPerByte - 1) / kBitsPerByte;
  return fixed_bytes<data::BitString>(byte_count);
}

// An empty list with room for its first elements: `count` of them, but no more
// than the bytes left could hold (every element takes at least its tag byte)
// and no more than kListReserveLimit, beyond which the list grows with the
// elements decoded. A count beyond the input ends at the first missing tag; the
// limit keeps what the lists still open can hold in reserve (at most
// kMaxDlmsValueNesting of them) small, whatever the counts say.
std::vector<DlmsValue> Decoder::room_for(std::uint32_t count) const {
  std::vector<DlmsValue> elements;
  elements.reserve(std::min({std::size_t{count}, reader_->remaining(), kListReserveLimit}));
  return elements;
}

Result<DlmsValue> Decoder::array(std::size_t depth_left) {
  ASSIGN_OR_RETURN(const std::uint32_t count, read_axdr_length(*reader_));
  if (depth_left == 0) return errors::axdr_nesting_too_deep(kMaxDlmsValueNesting);
  data::Array array{room_for(count)};
  for (std::uint32_t i = 0; i < count; ++i) {
    ASSIGN_OR_RETURN(const std::uint8_t tag, reader_->peek_u8());
    Result<DlmsValue> element = value(depth_left - 1);
    if (element) {
      array.elements.push_back(std::move(element).value());
      continue;
    }
    if (element.error().is_end_of_input() || !is_failure_contained(tag)) {
      return std::move(element).error();
    }
    array.elements.emplace_back(data::Unknown{std::string(errors::kUnableToCastData)});
  }
  return DlmsValue(std::move(array));
}

Result<DlmsValue> Decoder::structure(std::size_t depth_left) {
  ASSIGN_OR_RETURN(const std::uint32_t count, read_axdr_length(*reader_));
  if (depth_left == 0) return errors::axdr_nesting_too_deep(kMaxDlmsValueNesting);
  data::Structure structure{room_for(count)};
  for (std::uint32_t i = 0; i < count; ++i) {
    // Moved from the result straight into the list.
    Result<DlmsValue> element = value(depth_left - 1);
    if (!element) return std::move(element).error();
    structure.elements.push_back(std::move(element).value());
  }
  return DlmsValue(std::move(structure));
}

// Tag 0x81: one-byte-length chunks, each but the last followed by a 0x81 byte,
// whose join holds one encoded value. Bytes of the join after that value are
// ignored. A single chunk is decoded in place; several are copied into a join.
Result<DlmsValue> Decoder::raw_data(std::size_t depth_left) {
  std::vector<ByteView> chunks;
  while (!reader_->at_end()) {
    ASSIGN_OR_RETURN(const std::uint8_t length, reader_->read_u8());
    ASSIGN_OR_RETURN(const ByteView chunk, reader_->read_bytes(length));
    chunks.push_back(chunk);
    // A separator, when one follows, is consumed even if no chunk comes after it.
    if (reader_->at_end()) break;
    ASSIGN_OR_RETURN(const std::uint8_t next, reader_->peek_u8());
    if (next != kRawDataSeparator) break;
    RETURN_IF_ERROR(reader_->skip(1));
  }
  // The chunks are all consumed by now: the nesting check comes after them, so
  // that a too-deep raw-data value fails like one whose join does not decode.
  if (depth_left == 0) return errors::axdr_nesting_too_deep(kMaxDlmsValueNesting);
  Bytes joined;
  ByteView join;
  if (chunks.size() == 1) {
    join = chunks.front();
  } else {
    for (const ByteView chunk : chunks) joined.insert(joined.end(), chunk.begin(), chunk.end());
    join = joined;
  }
  ByteReader join_reader(join);
  return Decoder(join_reader).value(depth_left - 1);
}

// ------------------------------------------------------------------ encoding

// One write function per kind of value, each writing the tag and the content.
class Encoder {
 public:
  explicit Encoder(Bytes& out) : out_(&out), writer_(out) {}

  Status value(const DlmsValue& value) {
    return std::visit([this](const auto& kind) { return this->write(kind); }, value.variant);
  }

 private:
  void tag(DlmsDataType type) { writer_.put_u8(code_of(type)); }
  Status length_and_bytes(DlmsDataType type, ByteView bytes);
  Status list(DlmsDataType type, const std::vector<DlmsValue>& elements);
  Status unlengthed_bytes(DlmsDataType type, ByteView bytes);

  Status write(const data::None& v);
  Status write(const data::Boolean& v);
  Status write(const data::U8& v);
  Status write(const data::I8& v);
  Status write(const data::U16& v);
  Status write(const data::I16& v);
  Status write(const data::U32& v);
  Status write(const data::I32& v);
  Status write(const data::U64& v);
  Status write(const data::I64& v);
  Status write(const data::F32& v);
  Status write(const data::F64& v);
  Status write(const data::String& v);
  Status write(const data::StringUTF8& v);
  Status write(const data::OctetString& v);
  Status write(const data::BitString& v);
  Status write(const data::Date& v);
  Status write(const data::DateTime& v);
  Status write(const data::Time& v);
  Status write(const data::Array& v);
  Status write(const data::CompactArray& v);
  Status write(const data::Structure& v);
  static Status write(const data::BinaryCodedDesimal& v);
  Status write(const data::Enum& v);
  static Status write(const data::ByRef& v);
  Status write(const data::RawData& v);
  static Status write(const data::Unknown& v);

  Bytes* out_;
  ByteWriter writer_;
};

Status Encoder::length_and_bytes(DlmsDataType type, ByteView bytes) {
  tag(type);
  if (bytes.size() > kMaxEncodedLength) return errors::integral_out_of_range();
  write_axdr_length(static_cast<std::uint32_t>(bytes.size()), *out_);
  writer_.put_bytes(bytes);
  return platform::ok();
}

Status Encoder::list(DlmsDataType type, const std::vector<DlmsValue>& elements) {
  tag(type);
  if (elements.size() > kMaxEncodedLength) return errors::integral_out_of_range();
  write_axdr_length(static_cast<std::uint32_t>(elements.size()), *out_);
  for (const DlmsValue& element : elements) RETURN_IF_ERROR(value(element));
  return platform::ok();
}

// Date, date-time and time carry no length: their stored bytes go as they are,
// whatever their count.
Status Encoder::unlengthed_bytes(DlmsDataType type, ByteView bytes) {
  tag(type);
  writer_.put_bytes(bytes);
  return platform::ok();
}

Status Encoder::write(const data::None& /*v*/) {
  tag(DlmsDataType::None);
  return platform::ok();
}

Status Encoder::write(const data::Boolean& v) {
  tag(DlmsDataType::Boolean);
  writer_.put_u8(v.value ? 1 : 0);
  return platform::ok();
}

Status Encoder::write(const data::U8& v) {
  tag(DlmsDataType::UInt8);
  writer_.put_u8(v.value);
  return platform::ok();
}

Status Encoder::write(const data::I8& v) {
  tag(DlmsDataType::Int8);
  writer_.put_u8(static_cast<std::uint8_t>(v.value));
  return platform::ok();
}

Status Encoder::write(const data::U16& v) {
  tag(DlmsDataType::UInt16);
  writer_.put_u16_be(v.value);
  return platform::ok();
}

Status Encoder::write(const data::I16& v) {
  tag(DlmsDataType::Int16);
  writer_.put_u16_be(static_cast<std::uint16_t>(v.value));
  return platform::ok();
}

Status Encoder::write(const data::U32& v) {
  tag(DlmsDataType::UInt32);
  writer_.put_u32_be(v.value);
  return platform::ok();
}

Status Encoder::write(const data::I32& v) {
  tag(DlmsDataType::Int32);
  writer_.put_u32_be(static_cast<std::uint32_t>(v.value));
  return platform::ok();
}

Status Encoder::write(const data::U64& v) {
  tag(DlmsDataType::UInt64);
  writer_.put_u64_be(v.value);
  return platform::ok();
}

Status Encoder::write(const data::I64& v) {
  tag(DlmsDataType::Int64);
  writer_.put_u64_be(static_cast<std::uint64_t>(v.value));
  return platform::ok();
}

Status Encoder::write(const data::F32& v) {
  tag(DlmsDataType::Float32);
  writer_.put_u32_be(std::bit_cast<std::uint32_t>(v.value));
  return platform::ok();
}

Status Encoder::write(const data::F64& v) {
  tag(DlmsDataType::Float64);
  writer_.put_u64_be(std::bit_cast<std::uint64_t>(v.value));
  return platform::ok();
}

Status Encoder::write(const data::String& v) {
  return length_and_bytes(DlmsDataType::String, platform::text_bytes(v.text));
}

Status Encoder::write(const data::StringUTF8& v) {
  return length_and_bytes(DlmsDataType::StringUTF8, platform::text_bytes(v.text));
}

Status Encoder::write(const data::OctetString& v) {
  return length_and_bytes(DlmsDataType::OctetString, v.bytes);
}

// The length of a bit string counts bits; only whole bytes are held.
Status Encoder::write(const data::BitString& v) {
  tag(DlmsDataType::BitString);
  if (v.bytes.size() > kMaxEncodedLength) return errors::integral_out_of_range();
  write_axdr_length(static_cast<std::uint32_t>(v.bytes.size() * kBitsPerByte), *out_);
  writer_.put_bytes(v.bytes);
  return platform::ok();
}

Status Encoder::write(const data::Date& v) {
  return unlengthed_bytes(DlmsDataType::Date, v.bytes);
}

Status Encoder::write(const data::DateTime& v) {
  return unlengthed_bytes(DlmsDataType::DateTime, v.bytes);
}

Status Encoder::write(const data::Time& v) {
  return unlengthed_bytes(DlmsDataType::Time, v.bytes);
}

Status Encoder::write(const data::Array& v) {
  return list(DlmsDataType::Array, v.elements);
}

// Written as a plain list of tagged values, not in the compact form (type
// description, then untagged contents).
Status Encoder::write(const data::CompactArray& v) {
  return list(DlmsDataType::CompactArray, v.elements);
}

Status Encoder::write(const data::Structure& v) {
  return list(DlmsDataType::Structure, v.elements);
}

Status Encoder::write(const data::BinaryCodedDesimal& /*v*/) {
  return errors::bcd_not_implemented();
}

Status Encoder::write(const data::Enum& v) {
  tag(DlmsDataType::Enum);
  writer_.put_u8(v.value);
  return platform::ok();
}

Status Encoder::write(const data::ByRef& /*v*/) {
  return errors::by_ref_not_implemented();
}

// One chunk, its length as one literal byte.
Status Encoder::write(const data::RawData& v) {
  tag(DlmsDataType::RawData);
  if (v.bytes.size() > kMaxEncodedLength) return errors::integral_out_of_range();
  writer_.put_u8(static_cast<std::uint8_t>(v.bytes.size()));
  writer_.put_bytes(v.bytes);
  return platform::ok();
}

Status Encoder::write(const data::Unknown& v) {
  return platform::ErrorReport(v.message);
}

}  // namespace

Status encode_dlms_value(const DlmsValue& value, Bytes& out) {
  return Encoder(out).value(value);
}

Result<DlmsValue> decode_dlms_value(ByteReader& reader) {
  return Decoder(reader).value(kMaxDlmsValueNesting);
}

Result<DlmsValue> decode_dlms_value(platform::ByteBuffer& buffer) {
  ByteReader reader(buffer.view());
  ASSIGN_OR_RETURN(DlmsValue value, decode_dlms_value(reader));
  buffer.discard_front(reader.position());
  return value;
}

Result<std::uint32_t> read_axdr_length(ByteReader& reader) {
  ASSIGN_OR_RETURN(const std::uint8_t first, reader.read_u8());
  switch (first) {
    case kLength1: {
      ASSIGN_OR_RETURN(const std::uint8_t length, reader.read_u8());
      return std::uint32_t{length};
    }
    case kLength2: {
      ASSIGN_OR_RETURN(const std::uint16_t length, reader.read_u16_be());
      return std::uint32_t{length};
    }
    case kLength4: return reader.read_u32_be();
    default:
      // 0x80, 0x83 and 0x85 to 0xFF are lengths of their own.
      return std::uint32_t{first};
  }
}

void write_axdr_length(std::uint32_t length, Bytes& out) {
  ByteWriter writer(out);
  if (length < kShortLengthLimit) {
    writer.put_u8(static_cast<std::uint8_t>(length));
  } else if (length < kOneByteLimit) {
    writer.put_u8(kLength1);
    writer.put_u8(static_cast<std::uint8_t>(length));
  } else if (length < kTwoBytesLimit) {
    writer.put_u8(kLength2);
    writer.put_u16_be(static_cast<std::uint16_t>(length));
  } else {
    writer.put_u8(kLength4);
    writer.put_u32_be(length);
  }
}

}  // namespace dlms
