/*
 * Makes, writes, reads and compares HDLC addresses. The factories and the decoder return either an
 * address within its form's range or an error, so the encoder can shift and cut the value without
 * checking it again. Decoding leaves the byte rules to the inline reader in the header and adds
 * only the reader's movement and the error value.
 */
#include "hdlc/src/address.hpp"

#include <utility>

#include "hdlc/src/errors.hpp"

namespace hdlc {

using platform::ErrorReport;
using platform::Result;

namespace {

constexpr std::uint8_t kFinalBit = 0x01;

// The address of `form` holding `value`, or the error `message` when `value`
// lies above the form's range.
Result<HdlcAddress> make_checked(AddressForm form, std::uint32_t value, std::string message,
                                 const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  std::optional<HdlcAddress> address = HdlcAddress::of(form, value);
  // The default file and line are evaluated where make_checked is called, so the report points at
  // the factory, not at this helper.
  if (!address) return ErrorReport(std::move(message), file, line);
  return *address;
}

}  // namespace

Result<HdlcAddress> make_one_byte_address(std::uint32_t value) {
  return make_checked(AddressForm::OneByte, value, errors::cannot_create_one_byte_address());
}

Result<HdlcAddress> make_two_bytes_address(std::uint32_t value) {
  return make_checked(AddressForm::TwoBytes, value, errors::cannot_create_two_bytes_address());
}

Result<HdlcAddress> make_four_bytes_address(std::uint32_t value) {
  return make_checked(AddressForm::FourBytes, value, errors::cannot_create_four_bytes_address());
}

Result<HdlcAddress> make_auto_size_address(std::uint32_t value) {
  // The forms must run from smallest to largest, as the first that fits wins: 200 is above 0x7F
  // and becomes TwoBytes.
  for (const AddressForm form :
       {AddressForm::OneByte, AddressForm::TwoBytes, AddressForm::FourBytes}) {
    if (std::optional<HdlcAddress> address = HdlcAddress::of(form, value)) return *address;
  }
  return ErrorReport(errors::invalid_address(value));
}

void encode_address(const HdlcAddress& address, platform::ByteWriter& writer) {
  const std::size_t size = address.wire_size();
  if (size == 1) {
    writer.put_u8(static_cast<std::uint8_t>((address.value() << 1U) | kFinalBit));
    return;
  }
  // Most significant 7-bit group first; only the last byte carries the final bit.
  for (std::size_t group = size; group-- > 0;) {
    // TwoBytes 145 gives group 1 = 1, written as 0x02, then group 0 = 17, written as 0x23.
    const std::uint32_t bits = (address.value() >> (7U * group)) & 0x7FU;
    writer.put_u8(static_cast<std::uint8_t>((bits << 1U) | (group == 0 ? kFinalBit : 0U)));
  }
}

ErrorReport address_field_error(AddressFieldFault fault, const char* file, int line) {
  // Any fault but Truncated, even None, ends as the size error, so call this only for a failed
  // field.
  if (fault == AddressFieldFault::Truncated) {
    return ErrorReport(errors::address_truncated(), file, line);
  }
  return ErrorReport(errors::invalid_address_size(), file, line);
}

Result<HdlcAddress> decode_address(platform::ByteReader& reader) {
  // This looks at the bytes without moving the reader; the skip below does that.
  const AddressField field = read_address_field(reader.rest());
  // The bytes read stay consumed, also on failure; they are all within rest().
  RETURN_IF_ERROR(reader.skip(field.size));
  if (field.fault != AddressFieldFault::None) return address_field_error(field.fault);
  return field.address;
}

bool is_equal_address(const HdlcAddress& a, const HdlcAddress& b) {
  struct UpperLower {
    std::uint32_t upper;
    std::uint32_t lower;
    bool operator==(const UpperLower&) const = default;
  };
  const auto split = [](std::uint32_t value) {
    // The value alone picks the split, not the form: a FourBytes 145 splits into 1 and 17, and so
    // does 0x4011. Equality here therefore does not imply operator== or equal wire bytes.
    if (value < 0x4000) return UpperLower{value >> 7U, value & 0x7FU};
    return UpperLower{value >> 14U, value & 0x3FFFU};
  };
  return split(a.value()) == split(b.value());
}

}  // namespace hdlc
