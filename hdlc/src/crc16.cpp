#include "hdlc/src/crc16.hpp"

#include <array>
#include <cstddef>

#include "hdlc/src/errors.hpp"

namespace hdlc {

namespace {

constexpr std::uint16_t kReflectedPolynomial = 0x8408;
// Runs shorter than this (every HCS, the FCS of short frames) go byte by byte:
// the eight-byte step only pays once the tables are warm and the run is long.
constexpr std::size_t kSlicingThreshold = 16;

using CrcTable = std::array<std::uint16_t, 256>;

// Slicing-by-8 tables: tables[0] is the classic byte table of the reflected
// polynomial (entry 1 is 0x1189); tables[k][b] is the CRC state after byte b
// followed by k zero bytes, so eight bytes are folded in with eight look-ups.
constexpr std::array<CrcTable, 8> kTables = [] {
  std::array<CrcTable, 8> tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1U) != 0 ? (crc >> 1U) ^ kReflectedPolynomial : crc >> 1U;
    }
    tables[0][byte] = static_cast<std::uint16_t>(crc);
  }
  for (std::size_t k = 1; k < tables.size(); ++k) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      const std::uint16_t previous = tables[k - 1][byte];
      tables[k][byte] = static_cast<std::uint16_t>((previous >> 8U) ^ tables[0][previous & 0xFFU]);
    }
  }
  return tables;
}();

static_assert(kTables[0][1] == 0x1189);

constexpr std::uint16_t step_byte(std::uint16_t crc, std::uint8_t byte) {
  return static_cast<std::uint16_t>((crc >> 8U) ^ kTables[0][(crc ^ byte) & 0xFFU]);
}

}  // namespace

std::string_view check_sequence_name(CheckSequence which) {
  switch (which) {
    case CheckSequence::Hcs: return "HCS";
    case CheckSequence::Fcs: return "FCS";
  }
  return {};
}

std::uint16_t compute_crc16(platform::ByteView bytes) {
  return finish_crc16(update_crc16(kCrc16Initial, bytes));
}

std::uint16_t update_crc16(std::uint16_t state, platform::ByteView bytes) {
  std::uint16_t crc = state;
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  if (left >= kSlicingThreshold) {
    for (; left >= 8; left -= 8, p += 8) {
      crc = static_cast<std::uint16_t>(kTables[7][(crc ^ p[0]) & 0xFFU] ^
                                       kTables[6][((crc >> 8U) ^ p[1]) & 0xFFU] ^ kTables[5][p[2]] ^
                                       kTables[4][p[3]] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^
                                       kTables[1][p[6]] ^ kTables[0][p[7]]);
    }
  }
  for (; left > 0; --left, ++p) crc = step_byte(crc, *p);
  return crc;
}

platform::Status check_crc(std::uint16_t received, platform::ByteView covered,
                           CheckSequence which) {
  const std::uint16_t crc = compute_crc16(covered);
  // The CRC goes on the wire low byte first; `received` was read first byte
  // high, so it is compared with the CRC's bytes swapped.
  const auto expected = static_cast<std::uint16_t>((crc << 8U) | (crc >> 8U));
  if (received == expected) return platform::ok();
  return platform::ErrorReport(
      errors::mismatched_check(check_sequence_name(which), expected, received));
}

}  // namespace hdlc
