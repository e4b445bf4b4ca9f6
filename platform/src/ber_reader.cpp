/*
 * Turns BER bytes into a tree of elements whose contents are views into the input, so the input
 * must outlive the tree. read_tlv first frames one element; interpret_universal then types the
 * content of universal elements and goes back through read_ber_elements for sequences and sets.
 * Elements of other classes keep raw bytes. The budget depth_left is passed down both recursions,
 * through indefinite lengths and through the tree, and ends them with an error at zero. The other
 * public functions read lengths, take numbers, bytes and object identifiers out of finished
 * elements, or make text.
 */
#include "platform/src/ber_reader.hpp"

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/src/ber_errors.hpp"
#include "platform/src/format.hpp"
#include "platform/src/overloaded.hpp"

namespace platform {

namespace {

// Identifier octet (X.690 8.1.2).
constexpr unsigned kClassShift = 6;
constexpr std::uint8_t kConstructedBit = 0x20;
constexpr std::uint8_t kTagNumberMask = 0x1F;
// Equal to the mask: all five number bits set means that the number follows in later octets, so
// one octet holds the tags 0 to 30.
constexpr std::uint8_t kMultiByteTag = 0x1F;
// Length octets (X.690 8.1.3).
constexpr std::uint8_t kLongLengthBit = 0x80;
// The long form with a count of zero octets. It has the same value as kLongLengthBit, so it must
// be compared with the whole octet.
constexpr std::uint8_t kIndefiniteLength = 0x80;
constexpr std::uint8_t kReservedLength = 0xFF;
// Subsequent octets of a tag number and subidentifiers of an object identifier
// carry 7 bits each; the top bit says that more follow.
constexpr std::uint8_t kMoreOctetsBit = 0x80;
constexpr std::uint8_t kSevenBits = 0x7F;
constexpr std::uint8_t kMaxUnusedBits = 7;

using platform::Overloaded;

// An element as framed on the wire, before its content is interpreted.
struct Tlv {
  BerClass ber_class = BerClass::Universal;
  bool constructed = false;
  std::uint32_t tag = 0;
  bool indefinite_length = false;
  // A view into the input. For an indefinite length it leaves out the two closing zero octets.
  ByteView content;
};

// Tests for the end itself, so that truncated input is reported as an end of input with a text
// that names the identifier.
Result<std::uint8_t> next_identifier_octet(ByteReader& reader) {
  if (reader.at_end()) return end_of_input(ber_errors::incomplete_identifier());
  return reader.read_u8();
}

Result<std::uint8_t> next_length_octet(ByteReader& reader) {
  if (reader.at_end()) return end_of_input(ber_errors::incomplete_length());
  return reader.read_u8();
}

Status read_identifier(ByteReader& reader, Tlv& tlv) {
  ASSIGN_OR_RETURN(const std::uint8_t first, next_identifier_octet(reader));
  // The shift leaves 0 to 3, the four class numbers of X.690. The octet 0xA1 gives class 2,
  // constructed, tag number 1.
  tlv.ber_class = static_cast<BerClass>(first >> kClassShift);
  tlv.constructed = (first & kConstructedBit) != 0;
  tlv.tag = first & kTagNumberMask;
  if (tlv.tag != kMultiByteTag) return ok();

  // Multi-byte form: base-128 digits, most significant first. Superfluous
  // leading zero digits are tolerated; they cost input bytes, never more bits.
  std::uint32_t tag = 0;
  std::uint8_t octet = 0;
  do {
    ASSIGN_OR_RETURN(octet, next_identifier_octet(reader));
    // Tested before the shift, which would push the top bits out of any value above 2^25 - 1.
    if (tag > (std::numeric_limits<std::uint32_t>::max() >> 7U)) {
      return ErrorReport(ber_errors::tag_number_too_large());
    }
    // The octets 0x81 0x01 give 1 x 128 + 1 = 129; the clear top bit of the second one ends the
    // loop.
    tag = (tag << 7U) | (octet & kSevenBits);
  } while ((octet & kMoreOctetsBit) != 0);
  tlv.tag = tag;
  return ok();
}

}  // namespace

// An empty optional means the indefinite form, which differs from a length of 0. A definite length
// is returned only if that many bytes remain, so the caller can read them at once.
Result<std::optional<std::size_t>> read_ber_length(ByteReader& reader) {
  ASSIGN_OR_RETURN(const std::uint8_t first, next_length_octet(reader));
  if ((first & kLongLengthBit) == 0) {
    if (first > reader.remaining()) {
      return end_of_input(ber_errors::incomplete_content(first, reader.remaining()));
    }
    return std::optional<std::size_t>(first);
  }
  // Both special octets also have the long-form bit set and must be caught before the count is
  // taken; 0x80 would otherwise pass as a length of 0.
  if (first == kIndefiniteLength) return std::optional<std::size_t>();
  if (first == kReservedLength) return ErrorReport(ber_errors::reserved_length_octet());

  const std::size_t octets = first & kSevenBits;
  std::uint64_t length = 0;
  for (std::size_t i = 0; i < octets; ++i) {
    ASSIGN_OR_RETURN(const std::uint8_t octet, next_length_octet(reader));
    // The test is on the value, not on the number of octets, so leading zeros are accepted: 0x89,
    // eight zero octets and a 5 give a length of 5.
    if (length > (std::numeric_limits<std::uint64_t>::max() >> 8U)) {
      return ErrorReport(ber_errors::length_too_large(octets));
    }
    // Big-endian: 0x82 0x01 0x2C announces two octets and gives 1 x 256 + 44 = 300.
    length = (length << 8U) | octet;
  }
  // Compared as a 64-bit number before it is narrowed. Whatever passes is no larger than the
  // remaining input, so the cast below loses nothing.
  if (length > reader.remaining()) {
    return end_of_input(ber_errors::incomplete_content(length, reader.remaining()));
  }
  return std::optional<std::size_t>(static_cast<std::size_t>(length));
}

namespace {

// Only looks ahead and consumes nothing. Without this test the two zeros would be read as an
// ordinary element with tag 0 and length 0.
bool is_at_end_of_contents(const ByteReader& reader) {
  const ByteView rest = reader.rest();
  return rest.size() >= 2 && rest[0] == 0 && rest[1] == 0;
}

// Declared ahead because read_tlv and read_indefinite_content call each other.
Result<Tlv> read_tlv(ByteReader& reader, std::uint32_t depth_left);

// The content of an indefinite-length element runs up to the end-of-contents
// octets that close it (X.690 8.1.3.6). Finding them means stepping over every
// inner element, which costs one level of the nesting budget.
Result<ByteView> read_indefinite_content(ByteReader& reader, std::uint32_t depth_left) {
  // Only indefinite lengths use up the budget while framing; content of definite length is taken
  // in one piece, without a look inside.
  if (depth_left == 0) return ErrorReport(ber_errors::nesting_too_deep());
  const ByteView start = reader.rest();
  while (!is_at_end_of_contents(reader)) {
    if (reader.at_end()) return end_of_input(ber_errors::missing_end_of_contents());
    // The inner element is dropped, as only the progress of the reader counts here.
    // interpret_universal reads the same bytes again if they belong to a sequence or set.
    RETURN_IF_ERROR(read_tlv(reader, depth_left - 1));
  }
  // Measured before the closing octets are skipped, so they stay out of the content. For 30 80 05
  // 00 00 00 the start view has 4 bytes and 2 remain at the end, which leaves the content 05 00.
  const std::size_t content_length = start.size() - reader.remaining();
  RETURN_IF_ERROR(reader.skip(2));
  return start.first(content_length);
}

Result<Tlv> read_tlv(ByteReader& reader, std::uint32_t depth_left) {
  Tlv tlv;
  RETURN_IF_ERROR(read_identifier(reader, tlv));
  ASSIGN_OR_RETURN(const std::optional<std::size_t> length, read_ber_length(reader));
  // Tests whether a length is present, not whether it is nonzero; an element of length 0 takes
  // this branch and gets an empty view.
  if (length) {
    ASSIGN_OR_RETURN(tlv.content, reader.read_bytes(*length));
    return tlv;
  }
  // Primitive content has no inner elements to step over, so a pair of zeros in its data could not
  // be told from the closing octets.
  if (!tlv.constructed) return ErrorReport(ber_errors::indefinite_primitive());
  tlv.indefinite_length = true;
  ASSIGN_OR_RETURN(tlv.content, read_indefinite_content(reader, depth_left));
  return tlv;
}

// How the reader treats each universal tag number.
enum class UniversalKind {
  // Universal tags without a rule of their own, External and Real among them; their bytes are
  // passed on untyped.
  Raw,
  EndOfContent,
  Boolean,
  Integer,
  BitString,
  OctetString,
  Null,
  ObjectIdentifier,
  RelativeOid,
  Enumerated,
  CharacterString,
  Time,
  Sequence,
  Set,
};

UniversalKind universal_kind(std::uint32_t tag) {
  switch (tag) {
    case ber_tag::kEndOfContent: return UniversalKind::EndOfContent;
    case ber_tag::kBoolean: return UniversalKind::Boolean;
    case ber_tag::kInteger: return UniversalKind::Integer;
    case ber_tag::kBitString: return UniversalKind::BitString;
    case ber_tag::kOctetString: return UniversalKind::OctetString;
    case ber_tag::kNull: return UniversalKind::Null;
    case ber_tag::kObjectIdentifier: return UniversalKind::ObjectIdentifier;
    case ber_tag::kRelativeOid: return UniversalKind::RelativeOid;
    case ber_tag::kEnumerated: return UniversalKind::Enumerated;
    // These types share one treatment. The tag number is kept beside the bytes in
    // BerCharacterString, so the exact string type is not lost.
    case ber_tag::kObjectDescriptor:
    case ber_tag::kUtf8String:
    case ber_tag::kNumericString:
    case ber_tag::kPrintableString:
    case ber_tag::kT61String:
    case ber_tag::kVideotexString:
    case ber_tag::kIa5String:
    case ber_tag::kGraphicString:
    case ber_tag::kVisibleString:
    case ber_tag::kGeneralString:
    case ber_tag::kUniversalString:
    case ber_tag::kBmpString: return UniversalKind::CharacterString;
    case ber_tag::kUtcTime:
    case ber_tag::kGeneralizedTime: return UniversalKind::Time;
    case ber_tag::kSequence: return UniversalKind::Sequence;
    case ber_tag::kSet: return UniversalKind::Set;
    default: return UniversalKind::Raw;
  }
}

// Types that X.690 also allows in constructed form (segmented strings); the
// reader does not reassemble segments.
bool is_segmentable(UniversalKind kind) {
  return kind == UniversalKind::BitString || kind == UniversalKind::OctetString ||
         kind == UniversalKind::CharacterString || kind == UniversalKind::Time;
}

// Sequences and sets must be constructed and all other kinds primitive. The wrong form is always
// an error; the branches only choose the text that explains it.
Status check_form(const Tlv& tlv, UniversalKind kind) {
  const bool wants_constructed = kind == UniversalKind::Sequence || kind == UniversalKind::Set;
  if (tlv.constructed == wants_constructed) return ok();
  if (wants_constructed) return ErrorReport(ber_errors::must_be_constructed(ber_tag_text(tlv.tag)));
  if (is_segmentable(kind)) {
    return ErrorReport(ber_errors::constructed_not_supported(ber_tag_text(tlv.tag)));
  }
  return ErrorReport(ber_errors::must_be_primitive(ber_tag_text(tlv.tag)));
}

// The caller works out the condition for its type; this only turns a failed one into the message
// with the tag and the actual size.
Status check_length(const Tlv& tlv, bool valid) {
  if (valid) return ok();
  return ErrorReport(ber_errors::invalid_content_length(ber_tag_text(tlv.tag), tlv.content.size()));
}

Result<BerBitString> interpret_bit_string(const Tlv& tlv) {
  // Must come first, because the next line reads the octet that holds the number of unused bits.
  RETURN_IF_ERROR(check_length(tlv, !tlv.content.empty()));
  const std::uint8_t unused_bits = tlv.content[0];
  const ByteView data = tlv.content.subspan(1);
  // X.690 8.6.2.2 and 8.6.2.3: 0 to 7 unused bits, and none without data.
  if (unused_bits > kMaxUnusedBits || (data.empty() && unused_bits != 0)) {
    return ErrorReport(ber_errors::invalid_unused_bits(unused_bits, data.size()));
  }
  // The content 04 F0 gives 4 unused bits and the data F0, so the string is the four bits 1111.
  return BerBitString{unused_bits, data};
}

Result<BerContent> interpret_universal(const Tlv& tlv, std::uint32_t depth_left) {
  const UniversalKind kind = universal_kind(tlv.tag);
  // Returned before the form check, so a tag without a rule is accepted both primitive and
  // constructed.
  if (kind == UniversalKind::Raw) return BerContent(BerRaw{tlv.content});
  RETURN_IF_ERROR(check_form(tlv, kind));
  switch (kind) {
    // Cannot be reached after the early return above; it keeps the switch complete over the
    // enumeration.
    case UniversalKind::Raw: break;
    case UniversalKind::EndOfContent:
      RETURN_IF_ERROR(check_length(tlv, tlv.content.empty()));
      return BerContent(BerEndOfContent{});
    case UniversalKind::Boolean:
      RETURN_IF_ERROR(check_length(tlv, tlv.content.size() == 1));
      // In BER any nonzero octet is true, not only 0xFF.
      return BerContent(BerBoolean{tlv.content[0] != 0});
    case UniversalKind::Integer:
      RETURN_IF_ERROR(check_length(tlv, !tlv.content.empty()));
      // The bytes are kept as they came, so an integer of any width can be read; the 32-bit limit
      // applies only in read_ber_u32.
      return BerContent(BerInteger{tlv.content});
    case UniversalKind::BitString: {
      ASSIGN_OR_RETURN(BerBitString bits, interpret_bit_string(tlv));
      return BerContent(bits);
    }
    case UniversalKind::OctetString: return BerContent(BerOctetString{tlv.content});
    case UniversalKind::Null:
      RETURN_IF_ERROR(check_length(tlv, tlv.content.empty()));
      return BerContent(BerNull{});
    case UniversalKind::ObjectIdentifier:
      // The flag tells relative identifiers apart, because their first number must not be split
      // into two arcs when text is made.
      return BerContent(BerObjectIdentifier{tlv.content, false});
    case UniversalKind::RelativeOid: return BerContent(BerObjectIdentifier{tlv.content, true});
    case UniversalKind::Enumerated:
      RETURN_IF_ERROR(check_length(tlv, !tlv.content.empty()));
      return BerContent(BerEnumerated{tlv.content});
    case UniversalKind::CharacterString:
      return BerContent(BerCharacterString{tlv.tag, tlv.content});
    case UniversalKind::Time: return BerContent(BerTime{tlv.tag, tlv.content});
    case UniversalKind::Sequence:
    case UniversalKind::Set: {
      // Checked before the content, so even an empty sequence needs one level. With a budget of 1
      // a sequence of integers can be read, but a sequence inside it fails.
      if (depth_left == 0) return ErrorReport(ber_errors::nesting_too_deep());
      ASSIGN_OR_RETURN(std::vector<BerElement> elements,
                       read_ber_elements(tlv.content, depth_left - 1));
      if (kind == UniversalKind::Sequence) return BerContent(BerSequence{std::move(elements)});
      return BerContent(BerSet{std::move(elements)});
    }
  }
  return BerContent(BerRaw{tlv.content});
}

// Two's complement big-endian bytes (at least one) as an unsigned 32-bit number.
Result<std::uint32_t> unsigned_from_twos_complement(ByteView bytes) {
  // The top bit of the first byte is the sign, so FF is refused as negative while 00 FF is 255.
  if (!bytes.empty() && (bytes[0] & 0x80U) != 0) {
    return ErrorReport(ber_errors::negative_number());
  }
  // Leading zeros are skipped before the size is checked: 00 FF FF FF FF has five bytes but still
  // fits in 32 bits.
  std::size_t first = 0;
  while (first < bytes.size() && bytes[first] == 0) ++first;
  if (bytes.size() - first > sizeof(std::uint32_t)) {
    return ErrorReport(ber_errors::number_too_large());
  }
  std::uint32_t value = 0;
  for (std::size_t i = first; i < bytes.size(); ++i) value = (value << 8U) | bytes[i];
  return value;
}

// The bits of a bit string as a binary number, the first bit most significant.
Result<std::uint32_t> unsigned_from_bits(const BerBitString& bits) {
  const ByteView data = bits.data;
  std::size_t first = 0;
  while (first < data.size() && data[first] == 0) ++first;
  // Five significant bytes shifted right by at most 7 bits may still fit; six
  // never do, and five bytes fit the 64-bit accumulator.
  constexpr std::size_t kMaxSignificantBytes = 5;
  if (data.size() - first > kMaxSignificantBytes) {
    return ErrorReport(ber_errors::number_too_large());
  }
  std::uint64_t value = 0;
  for (std::size_t i = first; i < data.size(); ++i) value = (value << 8U) | data[i];
  // Drops the padding at the low end: the data 0x40 with 6 unused bits is the bit string 01 and
  // gives 1.
  value >>= bits.unused_bits;
  // Five bytes may still be too many. 01 00 00 00 00 is 2^32 and refused with no unused bits, but
  // with one unused bit it becomes 2^31 and fits.
  if (value > std::numeric_limits<std::uint32_t>::max()) {
    return ErrorReport(ber_errors::number_too_large());
  }
  return static_cast<std::uint32_t>(value);
}

// The index is the universal tag number, so the order must not change. Empty entries hold the
// place of numbers that ber_tag_text prints as numbers.
constexpr std::array<std::string_view, 31> kUniversalNames = {
    "EndOfContent",
    "Boolean",
    "Integer",
    "BitString",
    "OctetString",
    "Null",
    "ObjectIdentifier",
    "ObjectDescriptor",
    "External",
    "Real",
    "Enumerated",
    "EmbeddedPdv",
    "Utf8String",
    "RelativeOid",
    "",
    "",
    "Sequence",
    "Set",
    "NumericString",
    "PrintableString",
    "T61String",
    "VideotexString",
    "Ia5String",
    "UtcTime",
    "GeneralizedTime",
    "GraphicString",
    "VisibleString",
    "GeneralString",
    "UniversalString",
    "",
    "BmpString",
};

// Names an element in a message: the universal type, or the class and number.
std::string element_tag_text(const BerElement& element) {
  // A tag number means a universal type only within the universal class; context-specific tag 2
  // becomes "CONTEXT-SPECIFIC 2", not "Integer".
  if (element.ber_class == BerClass::Universal) return ber_tag_text(element.tag);
  return ber_class_text(element.ber_class) + " " + dec(element.tag);
}

}  // namespace

// Reads the first element and returns the bytes after it as the rest, which is not an error here;
// the caller decides whether more may follow.
Result<BerRead> read_ber_element(ByteView bytes, std::uint32_t depth_left) {
  ByteReader reader(bytes);
  ASSIGN_OR_RETURN(const Tlv tlv, read_tlv(reader, depth_left));
  BerElement element;
  element.ber_class = tlv.ber_class;
  element.constructed = tlv.constructed;
  element.tag = tlv.tag;
  element.indefinite_length = tlv.indefinite_length;
  element.content_bytes = tlv.content;
  if (tlv.ber_class == BerClass::Universal) {
    ASSIGN_OR_RETURN(element.content, interpret_universal(tlv, depth_left));
  } else {
    // The meaning of such a tag depends on the protocol. The content is not split into elements
    // even if it is constructed; a caller that expects elements can pass it to read_ber_elements.
    element.content = BerRaw{tlv.content};
  }
  return BerRead{std::move(element), reader.rest()};
}

Result<std::vector<BerElement>> read_ber_elements(ByteView bytes, std::uint32_t depth_left) {
  std::vector<BerElement> elements;
  // Ends because each successful read consumes at least an identifier and a length octet. Empty
  // input gives an empty list.
  while (!bytes.empty()) {
    // Siblings all get the same budget, since it limits depth and not the number of elements. One
    // failure discards the elements already read.
    ASSIGN_OR_RETURN(BerRead read, read_ber_element(bytes, depth_left));
    elements.push_back(std::move(read.element));
    bytes = read.rest;
  }
  return elements;
}

Result<ByteView> ber_byte_view(const BerElement& element) {
  // The visitors return the address of a member inside the element, so no content is copied. The
  // generic last one catches the other types, such as Boolean, Time and Sequence, and marks them
  // with null.
  const auto* view = std::visit(Overloaded{
                                    [](const BerRaw& raw) { return &raw.bytes; },
                                    [](const BerInteger& integer) { return &integer.bytes; },
                                    [](const BerOctetString& octets) { return &octets.bytes; },
                                    [](const BerBitString& bits) { return &bits.data; },
                                    [](const BerCharacterString& text) { return &text.bytes; },
                                    [](const auto&) -> const ByteView* { return nullptr; },
                                },
                                element.content);
  if (view == nullptr) return ErrorReport(ber_errors::no_byte_view(ber_tag_text(element.tag)));
  return *view;
}

// Goes by the content type held, not by the tag. A context-specific element holds raw bytes and is
// refused, even if they would make a valid integer.
Result<std::uint32_t> read_ber_u32(const BerElement& element) {
  if (const auto* integer = std::get_if<BerInteger>(&element.content)) {
    return unsigned_from_twos_complement(integer->bytes);
  }
  if (const auto* enumerated = std::get_if<BerEnumerated>(&element.content)) {
    return unsigned_from_twos_complement(enumerated->bytes);
  }
  if (const auto* bits = std::get_if<BerBitString>(&element.content)) {
    return unsigned_from_bits(*bits);
  }
  return ErrorReport(ber_errors::not_a_number(element_tag_text(element)));
}

Result<ObjectIdentifier> to_object_identifier(const BerElement& element) {
  if (const auto* oid = std::get_if<BerObjectIdentifier>(&element.content)) {
    // Copies the bytes, so unlike the element the result does not depend on the input buffer.
    return ObjectIdentifier{Bytes(oid->content.begin(), oid->content.end()), oid->relative};
  }
  return ErrorReport(ber_errors::not_an_object_identifier(element_tag_text(element)));
}

std::string ber_class_text(BerClass ber_class) {
  switch (ber_class) {
    case BerClass::Universal: return "UNIVERSAL";
    case BerClass::Application: return "APPLICATION";
    case BerClass::ContextSpecific: return "CONTEXT-SPECIFIC";
    case BerClass::Private: return "PRIVATE";
  }
  return "UNIVERSAL";
}

std::string ber_tag_text(std::uint32_t tag) {
  // The size is tested first, because tag numbers can be as large as 32 bits allow and would index
  // past the table.
  if (tag < kUniversalNames.size() && !kUniversalNames[tag].empty()) {
    return std::string(kUniversalNames[tag]);
  }
  return fill("Tag({} / 0x{})", {dec(tag), hex_number(tag)});
}

std::string object_identifier_text(ByteView content, bool relative) {
  std::string text;
  std::uint64_t arc = 0;
  bool inside_arc = false;
  bool first = true;
  for (const std::uint8_t byte : content) {
    // A number too long for 64 bits turns the whole content into hex; the text built so far is
    // dropped rather than returned in part.
    if (arc > (std::numeric_limits<std::uint64_t>::max() >> 7U)) return spaced_hex(content);
    arc = (arc << 7U) | (byte & kSevenBits);
    inside_arc = (byte & kMoreOctetsBit) != 0;
    // Waits for the octet with a clear top bit, which completes the number; nothing is written
    // before that.
    if (inside_arc) continue;
    if (!first) text.push_back('.');
    if (first && !relative) {
      // X.690 8.19.4: the first subidentifier packs the first two arcs as
      // 40 x first + second, the first arc being 0, 1 or 2.
      const std::uint64_t top = arc < 40 ? 0 : (arc < 80 ? 1 : 2);
      text += dec(top);
      text.push_back('.');
      // The octets 60 85 74 start with 96, so the first arc is 2 and the second 96 - 80 = 16; then
      // 5 x 128 + 116 = 756 makes "2.16.756". Under a first arc of 2 the second may exceed 39:
      // 1079 becomes 2.999.
      text += dec(arc - 40 * top);
    } else {
      text += dec(arc);
    }
    first = false;
    arc = 0;
  }
  // The content stopped in the middle of a number, so it is shown as hex as well. Empty content
  // does not come here and gives an empty text.
  if (inside_arc) return spaced_hex(content);
  return text;
}

std::string object_identifier_text(const ObjectIdentifier& oid) {
  return object_identifier_text(oid.content, oid.relative);
}

}  // namespace platform
