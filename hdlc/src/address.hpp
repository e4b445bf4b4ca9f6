// HDLC addresses (IEC 62056-46, frame format type 3).
//
// An address is a value in one of three forms, which decides how many bytes it
// takes on the wire: OneByte (0 to 0x7F, 1 byte), TwoBytes (0 to 0x3FFF, 2
// bytes) and FourBytes (0 to 0x0FFFFFFF, 4 bytes). On the wire the value is cut
// into 7-bit groups, most significant first, each shifted left by one; bit 0 is
// set on the last byte only. The form is fixed when the address is made and
// never changes: the two-byte field 00 03 is TwoBytes 1 and is written back as
// two bytes.
//
// HdlcAddress keeps its range invariant: it can only be made through the
// factories below or by decoding, each of which stays within the form's range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace hdlc {

enum class AddressForm : std::uint8_t { OneByte, TwoBytes, FourBytes };

inline constexpr std::uint32_t kMaxOneByteAddress = 0x7F;
inline constexpr std::uint32_t kMaxTwoBytesAddress = 0x3FFF;
inline constexpr std::uint32_t kMaxFourBytesAddress = 0x0FFFFFFF;

// The largest value that `form` holds.
[[nodiscard]] constexpr std::uint32_t max_address_value(AddressForm form) {
  switch (form) {
    case AddressForm::OneByte: return kMaxOneByteAddress;
    case AddressForm::TwoBytes: return kMaxTwoBytesAddress;
    case AddressForm::FourBytes: return kMaxFourBytesAddress;
  }
  return 0;
}

// The number of bytes that `form` takes on the wire: 1, 2 or 4.
[[nodiscard]] constexpr std::size_t address_wire_size(AddressForm form) {
  switch (form) {
    case AddressForm::OneByte: return 1;
    case AddressForm::TwoBytes: return 2;
    case AddressForm::FourBytes: return 4;
  }
  return 0;
}

struct AddressField;

class HdlcAddress {
 public:
  // OneByte 0.
  constexpr HdlcAddress() = default;

  // The address of `form` holding `value`, or nothing when `value` lies above
  // the form's range.
  [[nodiscard]] static constexpr std::optional<HdlcAddress> of(AddressForm form,
                                                               std::uint32_t value) {
    if (value > max_address_value(form)) return std::nullopt;
    return HdlcAddress(form, value);
  }

  [[nodiscard]] constexpr AddressForm form() const { return form_; }
  // The stored value, whatever the form.
  [[nodiscard]] constexpr std::uint32_t value() const { return value_; }
  [[nodiscard]] constexpr std::size_t wire_size() const { return address_wire_size(form_); }

  friend constexpr bool operator==(const HdlcAddress&, const HdlcAddress&) = default;

 private:
  constexpr HdlcAddress(AddressForm form, std::uint32_t value) : form_(form), value_(value) {}

  friend AddressField read_address_field(platform::ByteView bytes);

  AddressForm form_ = AddressForm::OneByte;
  std::uint32_t value_ = 0;
};

// The outcome of reading one address field from the front of a run of bytes:
// the address and the bytes it took, or why there is none.
enum class AddressFieldFault : std::uint8_t {
  None,
  InvalidSize,  // three bytes, or four without a final byte
  Truncated,    // the bytes end before the final byte
};

struct AddressField {
  HdlcAddress address;
  std::size_t size = 0;  // bytes read, also on failure (never more than four)
  AddressFieldFault fault = AddressFieldFault::None;
};

// The reading rule of decode_address over plain bytes, for the stream
// decoder's hot path: no reader, no error value unless the caller makes one.
[[nodiscard]] inline AddressField read_address_field(platform::ByteView bytes) {
  constexpr std::size_t kLongest = address_wire_size(AddressForm::FourBytes);
  // The client's own address is nearly always one byte: settle it at once.
  if (!bytes.empty() && (bytes[0] & 0x01U) != 0) {
    return {HdlcAddress(AddressForm::OneByte, bytes[0] >> 1U), 1};
  }
  std::uint32_t value = 0;
  for (std::size_t count = 1; count <= kLongest; ++count) {
    if (count > bytes.size()) return {{}, count - 1, AddressFieldFault::Truncated};
    const std::uint8_t byte = bytes[count - 1];
    value = (value << 7U) | (byte >> 1U);
    if ((byte & 0x01U) == 0) continue;
    switch (count) {
      case 1: return {HdlcAddress(AddressForm::OneByte, value), 1};
      case 2: return {HdlcAddress(AddressForm::TwoBytes, value), 2};
      case 4: return {HdlcAddress(AddressForm::FourBytes, value), 4};
      default: return {{}, count, AddressFieldFault::InvalidSize};
    }
  }
  return {{}, kLongest, AddressFieldFault::InvalidSize};
}

// The inner error of a failed address field: "Invalid address size" or
// "Address field ends with the frame".
[[nodiscard]] platform::ErrorReport address_field_error(AddressFieldFault fault,
                                                        const char* file = __builtin_FILE(),
                                                        int line = __builtin_LINE());

// Makes a OneByte address; fails with "Can't create one byte address with the
// given value" from 0x80 up.
[[nodiscard]] platform::Result<HdlcAddress> make_one_byte_address(std::uint32_t value);

// Makes a TwoBytes address, also for a value that would fit one byte; fails with
// "Can't create two bytes address with the given value" above 0x3FFF.
[[nodiscard]] platform::Result<HdlcAddress> make_two_bytes_address(std::uint32_t value);

// Makes a FourBytes address, also for a small value; fails with "Can't create
// four bytes address with the given value" above 0x0FFFFFFF.
[[nodiscard]] platform::Result<HdlcAddress> make_four_bytes_address(std::uint32_t value);

// Makes the address of the smallest form that holds `value`: up to 0x7F
// OneByte, up to 0x3FFF TwoBytes, up to 0x0FFFFFFF FourBytes; a larger value
// fails with "Invalid address: {value}" (decimal).
[[nodiscard]] platform::Result<HdlcAddress> make_auto_size_address(std::uint32_t value);

// Appends the 1, 2 or 4 wire bytes of `address`.
void encode_address(const HdlcAddress& address, platform::ByteWriter& writer);

// Reads one address field from the reader: bytes up to the first one with bit
// 0 set, at most four. One, two or four bytes give OneByte, TwoBytes or
// FourBytes. Three bytes, or four without a final one, fail with "Invalid
// address size"; a fifth byte is never read. Running out of bytes before the
// final byte fails with "Address field ends with the frame". The bytes read stay
// consumed on failure.
[[nodiscard]] platform::Result<HdlcAddress> decode_address(platform::ByteReader& reader);

// The comparison of the JavaScript HdlcAddress.isEqual: each value is split
// into an upper and a lower address (below 0x4000: value >> 7 and value & 0x7F;
// otherwise value >> 14 and value & 0x3FFF) and the two pairs are compared; the
// forms are not. So 0x80 and 0x4000 are equal (upper 1, lower 0), as are two
// addresses of different forms holding the same value.
[[nodiscard]] bool is_equal_address(const HdlcAddress& a, const HdlcAddress& b);

}  // namespace hdlc
