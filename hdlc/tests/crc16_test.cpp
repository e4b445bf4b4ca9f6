#include "hdlc/src/crc16.hpp"

#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "hdlc_test_support.hpp"

namespace hdlc {
namespace {

using hdlc_test::from_hex;
using platform::Bytes;
using platform::ByteView;

// CRC-16/X.25 straight from its definition, one bit at a time.
std::uint16_t crc16_by_bits(ByteView bytes) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ byte);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 1U) != 0 ? (crc >> 1U) ^ 0x8408U : crc >> 1U);
    }
  }
  return static_cast<std::uint16_t>(~crc);
}

TEST(ComputeCrc16, CheckValueOfTheCatalogue) {
  constexpr std::string_view kText = "123456789";
  const Bytes bytes(kText.begin(), kText.end());
  EXPECT_EQ(compute_crc16(bytes), 0x906E);
  EXPECT_EQ(compute_crc16({}), 0x0000);
}

struct CrcCase {
  const char* name = "";
  const char* covered = "";
  std::uint16_t crc = 0;
  const char* wire = "";  // the two check bytes as sent, low byte first
};

TEST(ComputeCrc16, ChecksOfCapturedFrames) {
  // Oracle captures (area crc): HCS and FCS of frames recorded by peer
  // implementations, several from real meters; wire is what the meter sent.
  static const CrcCase cases[] = {
      {"crc-dlms-cosem-033f", "03 3F", 60507, "5B EC"},
      {"crc-real-ua-2byte-hcs", "A0 1F 21 02 23 73", 51174, "E6 C7"},
      {"crc-real-ua-2byte-fcs",
       "A0 1F 21 02 23 73 E6 C7 81 80 12 05 01 9A 06 01 9A 07 04 00 00 00 01 08 04 00 00 00 01",
       41676, "CC A2"},
      {"crc-real-aare-iframe-hcs", "A0 38 21 02 23 30", 59188, "34 E7"},
      {"crc-real-aare-iframe-fcs",
       "a0382102233034e7e6e7006129a109060760857405080101a203020100a305a103020100be10040e080006"
       "5f1f0400001e1d04c80007",
       27320, "B8 6A"},
      {"crc-real-ua-4byte-hcs", "A0 23 03 00 02 00 23 73", 18624, "C0 48"},
      {"crc-real-ua-4byte-fcs",
       "a023030002002373c0488180140502008006020080070400000001080400000001", 27342, "CE 6A"},
      {"crc-real-ua-fiorentini-fcs", "A0 07 21 03 73", 16385, "01 40"},
      {"crc-real-snrm-2byte-fcs", "A0 08 02 23 21 93", 25789, "BD 64"},
  };
  for (const CrcCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes covered = from_hex(c.covered);
    const std::uint16_t crc = compute_crc16(covered);
    EXPECT_EQ(crc, c.crc);
    const Bytes wire = from_hex(c.wire);
    EXPECT_EQ(crc, wire[0] | (wire[1] << 8U));
    EXPECT_TRUE(check_crc(static_cast<std::uint16_t>((wire[0] << 8U) | wire[1]), covered,
                          CheckSequence::Fcs));
  }
}

TEST(ComputeCrc16, AgreesWithTheBitwiseDefinitionAtEveryLengthAndOffset) {
  Bytes data(600);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : data) {
    state = state * 1103515245U + 12345U;
    byte = static_cast<std::uint8_t>(state >> 16U);
  }
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t length = 0; offset + length <= data.size(); ++length) {
      const ByteView bytes = ByteView(data).subspan(offset, length);
      ASSERT_EQ(compute_crc16(bytes), crc16_by_bits(bytes))
          << "offset " << offset << " length " << length;
    }
  }
}

TEST(UpdateCrc16, RunsFedInPiecesGiveTheCrcOfTheWhole) {
  Bytes data(300);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const std::uint16_t whole = compute_crc16(data);
  for (std::size_t cut = 0; cut <= data.size(); cut += 7) {
    const std::uint16_t first = update_crc16(kCrc16Initial, ByteView(data).first(cut));
    EXPECT_EQ(finish_crc16(update_crc16(first, ByteView(data).subspan(cut))), whole) << cut;
  }
  // The state after a header is its HCS: A0 0C 03 21 10 gives 89 77 on the wire.
  const Bytes header = from_hex("A0 0C 03 21 10");
  EXPECT_EQ(finish_crc16(update_crc16(kCrc16Initial, header)), 0x7789);
}

struct CheckCase {
  const char* name = "";
  const char* covered = "";
  std::uint16_t received = 0;
  CheckSequence which = CheckSequence::Fcs;
  const char* error = "";  // empty: the check passes
};

TEST(CheckCrc, ReportsTheExpectedAndTheReceivedBytesReadFirstByteHigh) {
  static const CheckCase cases[] = {
      {"Snrm FCS as sent (0F 01)", "A0 07 03 21 93", 0x0F01, CheckSequence::Fcs, ""},
      {"Snrm FCS received as 0F 02", "A0 07 03 21 93", 0x0F02, CheckSequence::Fcs,
       "Mismatched FCS [Expected=3841, Found=3842]"},
      {"Snrm FCS in the wrong byte order", "A0 07 03 21 93", 0x010F, CheckSequence::Fcs,
       "Mismatched FCS [Expected=3841, Found=271]"},
      {"Information HCS as sent (89 77)", "A0 0C 03 21 10", 0x8977, CheckSequence::Hcs, ""},
      {"Information HCS zeroed", "A0 0C 03 21 10", 0x0000, CheckSequence::Hcs,
       "Mismatched HCS [Expected=35191, Found=0]"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Status status = check_crc(c.received, from_hex(c.covered), c.which);
    if (*c.error == '\0') {
      EXPECT_TRUE(status) << status.error().text();
    } else {
      ASSERT_FALSE(status);
      EXPECT_EQ(status.error().text(), c.error);
    }
  }
}

}  // namespace
}  // namespace hdlc
