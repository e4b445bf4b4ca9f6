// The HDLC check sequences HCS and FCS: CRC-16/X.25, the FCS-16 of ISO/IEC
// 13239 (reflected polynomial 0x8408, initial value 0xFFFF, result
// complemented; 0x906E over the ASCII bytes "123456789"). The complemented CRC
// is sent low byte first.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace hdlc {

// Which check sequence a comparison is about; it names the sequence in the
// mismatch message.
enum class CheckSequence : std::uint8_t { Hcs, Fcs };

// "HCS" or "FCS".
[[nodiscard]] std::string_view check_sequence_name(CheckSequence which);

// The complemented CRC-16/X.25 of `bytes`.
[[nodiscard]] std::uint16_t compute_crc16(platform::ByteView bytes);

// A running CRC over several runs of bytes: start from kCrc16Initial, feed
// each run to update_crc16, and finish_crc16 gives the complemented CRC of
// all of them, so compute_crc16(bytes) is
// finish_crc16(update_crc16(kCrc16Initial, bytes)). The state after a frame's
// header is the header's HCS on the way to its FCS.
inline constexpr std::uint16_t kCrc16Initial = 0xFFFF;
[[nodiscard]] std::uint16_t update_crc16(std::uint16_t state, platform::ByteView bytes);
[[nodiscard]] constexpr std::uint16_t finish_crc16(std::uint16_t state) {
  return static_cast<std::uint16_t>(~state);
}

// Compares a received check sequence with the one computed over `covered`.
// `received` is the two wire bytes read first byte high; they match when, read
// low byte first, they equal compute_crc16(covered). On a mismatch fails with
// "Mismatched {name} [Expected={expected}, Found={found}]": expected is the
// value the two bytes should have had and found the value they had, both read
// first byte high and written in decimal.
[[nodiscard]] platform::Status check_crc(std::uint16_t received, platform::ByteView covered,
                                         CheckSequence which);

}  // namespace hdlc
