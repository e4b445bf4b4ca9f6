// CRC-16/X.25 (the FCS-16 of ISO/IEC 13239 that HDLC frame format type 3 uses
// for HCS and FCS), computed byte by byte from a 256-entry table: the plain
// method that any implementation can afford, used by the floor as its cost of
// checking a frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace bench_floor {

inline constexpr std::array<std::uint16_t, 256> kCrcTable = [] {
  std::array<std::uint16_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1U) != 0 ? (crc >> 1U) ^ 0x8408U : crc >> 1U;
    table[byte] = static_cast<std::uint16_t>(crc);
  }
  return table;
}();

// The complemented CRC of `bytes` (initial value 0xFFFF, reflected polynomial
// 0x8408); sent low byte first.
inline std::uint16_t crc16_x25(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFU;
  for (const std::uint8_t byte : bytes) crc = (crc >> 8U) ^ kCrcTable[(crc ^ byte) & 0xFFU];
  return static_cast<std::uint16_t>(~crc & 0xFFFFU);
}

}  // namespace bench_floor
