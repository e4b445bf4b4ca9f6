// Every message text of the BER element reader, one small function per kind of
// message. The reader builds its ErrorReports from these, so that the report's
// location is the reader's own line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/src/format.hpp"

namespace platform::ber_errors {

// --- reading elements (end of input) ---

inline std::string incomplete_identifier() {
  return "Incomplete BER identifier";
}

inline std::string incomplete_length() {
  return "Incomplete BER length";
}

inline std::string incomplete_content(std::uint64_t length, std::uint64_t remaining) {
  // Five content bytes announced with three left give "Incomplete BER content [Length=5,
  // Remaining=3]".
  return fill("Incomplete BER content [Length={}, Remaining={}]", {dec(length), dec(remaining)});
}

inline std::string missing_end_of_contents() {
  // Arises only when the input ends exactly between two inner elements; a cut inside one gives one
  // of the texts above.
  return "Missing BER end-of-contents octets";
}

// --- reading elements (malformed) ---

inline std::string tag_number_too_large() {
  return "BER tag number does not fit in 32 bits";
}

inline std::string reserved_length_octet() {
  return "Invalid BER length octet 0xff";
}

inline std::string length_too_large(std::uint64_t octets) {
  // Reports how many length octets there were, because the length itself did not fit in 64 bits:
  // nine octets with a nonzero first one give Octets=9.
  return fill("BER length too large [Octets={}]", {dec(octets)});
}

inline std::string indefinite_primitive() {
  return "Indefinite length in a primitive BER element";
}

inline std::string nesting_too_deep() {
  return "BER elements nested too deeply";
}

// --- universal content ---

inline std::string invalid_content_length(std::string_view tag_text, std::uint64_t length) {
  return fill("Invalid BER {} length [Length={}]", {tag_text, dec(length)});
}

inline std::string invalid_unused_bits(std::uint64_t unused_bits, std::uint64_t data_bytes) {
  // A content of the single octet 3 gives Unused=3, Data bytes=0: unused bits with no byte to hold
  // them.
  return fill("Invalid BER BitString unused bits [Unused={}, Data bytes={}]",
              {dec(unused_bits), dec(data_bytes)});
}

inline std::string must_be_primitive(std::string_view tag_text) {
  // For types that BER never allows in constructed form; segmented strings get
  // constructed_not_supported instead, as they are valid BER.
  return fill("BER {} must be primitive", {tag_text});
}

inline std::string must_be_constructed(std::string_view tag_text) {
  return fill("BER {} must be constructed", {tag_text});
}

inline std::string constructed_not_supported(std::string_view tag_text) {
  return fill("Constructed BER {} is not supported", {tag_text});
}

// --- views of an element ---

inline std::string no_byte_view(std::string_view tag_text) {
  return fill("BER element has no byte view [Tag={}]", {tag_text});
}

inline std::string negative_number() {
  return "Negative BER integer cannot be read as unsigned";
}

inline std::string number_too_large() {
  // Shared by integers, enumerated values and bit strings, hence "number" rather than "integer".
  return "BER number does not fit in 32 bits";
}

inline std::string not_a_number(std::string_view tag_text) {
  // The caller includes the class in the tag text when the element is not universal.
  return fill("BER element is not a number [Tag={}]", {tag_text});
}

inline std::string not_an_object_identifier(std::string_view tag_text) {
  return fill("BER element is not an object identifier [Tag={}]", {tag_text});
}

}  // namespace platform::ber_errors
