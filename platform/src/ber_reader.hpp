// ASN.1 BER element reader (ITU-T X.690, basic encoding rules).
//
// `read_ber_element` reads one element from the front of a byte sequence: the
// identifier octets (class, constructed flag, tag number, also in the multi-byte
// form), the length (short form, long form, and the indefinite form of a
// constructed element, which ends at its end-of-contents octets 00 00) and the
// content octets; it returns the element and the bytes after it.
//
// The content of a universal element is interpreted by its tag number (see
// `BerContent`); SEQUENCE and SET are read into their inner elements. The content
// of every other class, and of a universal type that the reader does not
// interpret, stays raw. Elements borrow their bytes: every view in a `BerElement`
// points into the input, which must outlive it.
//
// Nesting budget: reading the content of an element as elements (a universal
// SEQUENCE or SET, and any indefinite-length element, whose end is found only by
// reading what it holds) costs one level of the budget, `kBerMaxNesting` (50) by
// default. An element that needs a level when none is left fails, so no input can
// exhaust the stack. No length is trusted before it is checked against the bytes
// remaining, and nothing is allocated in proportion to an announced length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace platform {

// Constructed elements may nest this deep inside one another.
inline constexpr std::uint32_t kBerMaxNesting = 50;

// The class bits of the identifier octet (X.690 8.1.2.2), in their wire order.
enum class BerClass : std::uint8_t {
  Universal = 0,
  Application = 1,
  ContextSpecific = 2,
  Private = 3
};

// Universal tag numbers (X.680 8.4) that the reader knows by name.
namespace ber_tag {
inline constexpr std::uint32_t kEndOfContent = 0;
inline constexpr std::uint32_t kBoolean = 1;
inline constexpr std::uint32_t kInteger = 2;
inline constexpr std::uint32_t kBitString = 3;
inline constexpr std::uint32_t kOctetString = 4;
inline constexpr std::uint32_t kNull = 5;
inline constexpr std::uint32_t kObjectIdentifier = 6;
inline constexpr std::uint32_t kObjectDescriptor = 7;
inline constexpr std::uint32_t kExternal = 8;
inline constexpr std::uint32_t kReal = 9;
inline constexpr std::uint32_t kEnumerated = 10;
inline constexpr std::uint32_t kEmbeddedPdv = 11;
inline constexpr std::uint32_t kUtf8String = 12;
inline constexpr std::uint32_t kRelativeOid = 13;
inline constexpr std::uint32_t kSequence = 16;
inline constexpr std::uint32_t kSet = 17;
inline constexpr std::uint32_t kNumericString = 18;
inline constexpr std::uint32_t kPrintableString = 19;
inline constexpr std::uint32_t kT61String = 20;
inline constexpr std::uint32_t kVideotexString = 21;
inline constexpr std::uint32_t kIa5String = 22;
inline constexpr std::uint32_t kUtcTime = 23;
inline constexpr std::uint32_t kGeneralizedTime = 24;
inline constexpr std::uint32_t kGraphicString = 25;
inline constexpr std::uint32_t kVisibleString = 26;
inline constexpr std::uint32_t kGeneralString = 27;
inline constexpr std::uint32_t kUniversalString = 28;
inline constexpr std::uint32_t kBmpString = 30;
}  // namespace ber_tag

struct BerElement;

// The interpreted content of an element, one alternative per kind.
struct BerEndOfContent {};
struct BerBoolean {
  bool value = false;
};
// INTEGER: two's complement, big-endian, at least one byte.
struct BerInteger {
  ByteView bytes;
};
// BIT STRING: the count of unused bits in the last byte (0 to 7) and the data
// bytes after that count.
struct BerBitString {
  std::uint8_t unused_bits = 0;
  ByteView data;
};
struct BerOctetString {
  ByteView bytes;
};
struct BerNull {};
// OBJECT IDENTIFIER or RELATIVE-OID: the content bytes as received (not
// validated; `object_identifier_text` copes with any bytes).
struct BerObjectIdentifier {
  ByteView content;
  bool relative = false;
};
// ENUMERATED: two's complement, big-endian, at least one byte.
struct BerEnumerated {
  ByteView bytes;
};
// One of the character-string types (UTF8String, NumericString, PrintableString,
// T61String, VideotexString, IA5String, GraphicString, VisibleString,
// GeneralString, UniversalString, BMPString, ObjectDescriptor), named by `tag`;
// the bytes are not checked against the type's character set.
struct BerCharacterString {
  std::uint32_t tag = 0;
  ByteView bytes;
};
// UTCTime or GeneralizedTime, named by `tag`: the time text as received.
struct BerTime {
  std::uint32_t tag = 0;
  ByteView text;
};
struct BerSequence {
  std::vector<BerElement> elements;
};
struct BerSet {
  std::vector<BerElement> elements;
};
// Content that the reader does not interpret: every element of the application,
// context-specific and private classes, and the universal types without an
// alternative above (EXTERNAL, REAL, EMBEDDED PDV, unassigned tag numbers).
struct BerRaw {
  ByteView bytes;
};

using BerContent = std::variant<BerRaw, BerEndOfContent, BerBoolean, BerInteger, BerBitString,
                                BerOctetString, BerNull, BerObjectIdentifier, BerEnumerated,
                                BerCharacterString, BerTime, BerSequence, BerSet>;

struct BerElement {
  BerClass ber_class = BerClass::Universal;
  bool constructed = false;
  std::uint32_t tag = 0;
  bool indefinite_length = false;
  // The content octets as received; for the indefinite form, everything up to
  // (not including) the end-of-contents octets.
  ByteView content_bytes;
  BerContent content;
};

// One element and the bytes that follow it.
struct BerRead {
  BerElement element;
  ByteView rest;
};

// An owned object identifier: its BER content bytes and whether it is a
// RELATIVE-OID. This is the value type that records keep.
struct ObjectIdentifier {
  Bytes content;
  bool relative = false;

  bool operator==(const ObjectIdentifier&) const = default;
};

// Reads one element from the front of `bytes`, interpreting universal content,
// with `depth_left` levels of nesting allowed. Returns the element and the rest of
// the bytes. Fails with an end-of-input report when the identifier, length or
// content runs past the bytes ("Incomplete BER identifier", "Incomplete BER
// length", "Incomplete BER content [Length={}, Remaining={}]") or the
// end-of-contents octets of an indefinite length are missing ("Missing BER
// end-of-contents octets"); and with a plain failure when a tag number does not fit
// in 32 bits, a length is malformed or too large, an indefinite length is given to
// a primitive element, the nesting budget runs out ("BER elements nested too
// deeply"), or universal content is malformed for its type (a BOOLEAN not of one
// byte, an empty INTEGER, a BIT STRING with more than 7 unused bits, a SEQUENCE in
// primitive form, a segmented OCTET STRING, which is not supported, ...).
[[nodiscard]] Result<BerRead> read_ber_element(ByteView bytes,
                                               std::uint32_t depth_left = kBerMaxNesting);

// Reads the length octets at the front of `reader` (X.690 8.1.3) and returns the
// content length, or nothing for the indefinite form; the reader then stands at
// the first content octet. A definite length is checked against the bytes that
// remain after the length octets. Fails with an end-of-input report when the
// length octets run out ("Incomplete BER length") or the content would
// ("Incomplete BER content [Length={}, Remaining={}]"), and with a plain failure
// for the reserved octet 0xFF ("Invalid BER length octet 0xff") or a length that
// does not fit in 64 bits ("BER length too large [Octets={}]").
[[nodiscard]] Result<std::optional<std::size_t>> read_ber_length(ByteReader& reader);

// Reads elements one after another until `bytes` is used up (none for empty
// input), each with `depth_left` levels of nesting. Fails with the first failure
// of `read_ber_element`.
[[nodiscard]] Result<std::vector<BerElement>> read_ber_elements(
    ByteView bytes, std::uint32_t depth_left = kBerMaxNesting);

// The byte view of an element: the raw content of an element whose content stays
// raw; the content bytes of an INTEGER or an OCTET STRING; the data bytes of a
// BIT STRING (without the unused-bits count); the bytes of a character string.
// Any other interpreted universal element fails with
// "BER element has no byte view [Tag={tag text}]".
[[nodiscard]] Result<ByteView> ber_byte_view(const BerElement& element);

// Reads an element as an unsigned 32-bit number: a non-negative INTEGER or
// ENUMERATED (leading zero bytes allowed), or a BIT STRING taken as the binary
// number its bits spell (first bit most significant, unused bits dropped). Fails
// with "Negative BER integer cannot be read as unsigned", "BER number does not fit
// in 32 bits" or "BER element is not a number [Tag={}]", the placeholder holding
// the universal type's name or the class and the tag number ("CONTEXT-SPECIFIC 2").
[[nodiscard]] Result<std::uint32_t> read_ber_u32(const BerElement& element);

// An owned copy of the object identifier of an OBJECT IDENTIFIER or RELATIVE-OID
// element; any other element fails with
// "BER element is not an object identifier [Tag={}]" (placeholder as above).
[[nodiscard]] Result<ObjectIdentifier> to_object_identifier(const BerElement& element);

// Text of a class: "UNIVERSAL", "APPLICATION", "CONTEXT-SPECIFIC" or "PRIVATE".
[[nodiscard]] std::string ber_class_text(BerClass ber_class);

// Text of a tag number: the universal type's name where the number has one
// ("EndOfContent", "Boolean", "Integer", ..., "Sequence", "Set", ..., "BmpString"),
// otherwise "Tag(" number in decimal " / 0x" number in lower-case hex ")", as
// "Tag(14 / 0xe)" for 14, 15, 29 and every number above 30.
[[nodiscard]] std::string ber_tag_text(std::uint32_t tag);

// Dotted-decimal text of an object identifier's content bytes, as "2.16.756.5.8.1.1"
// (the first subidentifier of an absolute identifier gives two arcs, X.690 8.19.4;
// a relative one gives its arcs as they are). When an arc does not fit in 64 bits,
// or the bytes end inside an arc, the text is the content bytes instead, each as
// two lower-case hex digits separated by single blanks ("60 85 ..."). Empty
// content gives empty text.
[[nodiscard]] std::string object_identifier_text(ByteView content, bool relative);
[[nodiscard]] std::string object_identifier_text(const ObjectIdentifier& oid);

}  // namespace platform
