/*
 * Tests how a control byte, a ControlFrameTypes value and an HdlcFramePayload map to each other,
 * without any buffer. read_control_byte turns a byte into a kind, set_payload fills a payload from
 * kind, byte and information, and control_byte turns the payload back into a byte, so the three in
 * a row must return the byte they started from. The other tests ask built frames for their fields,
 * where a kind without the field must give an error, and add up frame_length.
 */
#include "hdlc/src/frame.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "hdlc_test_support.hpp"

namespace hdlc {
namespace {

using hdlc_test::four;
using hdlc_test::frame;
using hdlc_test::one;
using hdlc_test::two;
using platform::Bytes;

struct ControlCase {
  std::uint8_t control = 0;
  // Empty when the control byte names no kind.
  std::optional<ControlFrameTypes> type;
};

// An even byte is Information whatever its other bits are. For odd bytes the table varies P/F
// (0x10) and, in the supervisory kinds, N(R) in the top three bits: 0x93 and 0x83 are both Snrm,
// 0x31 and 0x91 both ReceiveReady. 0x73 reads as UnnumberedAck, since the byte alone can't tell
// whether information follows.
TEST(ReadControlByte, NamesTheKindByTheReadingRules) {
  static const ControlCase cases[] = {
      {0x10, ControlFrameTypes::Information},
      {0xFE, ControlFrameTypes::Information},
      {0x00, ControlFrameTypes::Information},
      {0x91, ControlFrameTypes::ReceiveReady},
      {0x31, ControlFrameTypes::ReceiveReady},
      {0x35, ControlFrameTypes::ReceiveNotReady},
      {0xF5, ControlFrameTypes::ReceiveNotReady},
      {0x93, ControlFrameTypes::Snrm},
      {0x83, ControlFrameTypes::Snrm},
      {0x53, ControlFrameTypes::Disconnect},
      {0x73, ControlFrameTypes::UnnumberedAck},
      {0x63, ControlFrameTypes::UnnumberedAck},
      {0x1F, ControlFrameTypes::DisconnectedMode},
      {0x97, ControlFrameTypes::FrameRejected},
      {0x13, ControlFrameTypes::UnnumberedInformation},
      {0x03, ControlFrameTypes::UnnumberedInformation},
      {0x09, std::nullopt},  // supervisory low four bits 0x9 (REJ)
      {0x0D, std::nullopt},  // supervisory low four bits 0xD (SREJ)
      {0x99, std::nullopt},
      {0x9D, std::nullopt},
      {0xBF, std::nullopt},
      {0xFF, std::nullopt},
  };
  for (const ControlCase& c : cases) {
    // As a std::uint8_t the value would be printed as a character; the cast makes the trace show a
    // number.
    SCOPED_TRACE(static_cast<int>(c.control));
    EXPECT_EQ(read_control_byte(c.control), c.type);
  }
}

TEST(ReadControlByte, EveryByteThatNamesAKindIsWrittenBackUnchanged) {
  int unknown = 0;
  // The counter is an int because a std::uint8_t wraps from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    const auto control = static_cast<std::uint8_t>(byte);
    const std::optional<ControlFrameTypes> type = read_control_byte(control);
    if (!type) {
      ++unknown;
      continue;
    }
    HdlcFramePayload payload;
    set_payload(payload, *type, control, {});
    // The order of the variant's alternatives must match the values of ControlFrameTypes, as the
    // cast from index() to kind relies on it. Inserting a kind in only one of the two makes this
    // fail.
    EXPECT_EQ(static_cast<ControlFrameTypes>(payload.index()), *type) << byte;
    EXPECT_EQ(control_byte(payload), control) << byte;
  }
  // Of the 128 odd bytes, 32 are ReceiveReady or ReceiveNotReady and 12 the six
  // unnumbered kinds with P/F clear or set; the other 84 name no kind.
  EXPECT_EQ(unknown, 84);
}

struct SetPayloadCase {
  const char* name = "";
  ControlFrameTypes type = ControlFrameTypes::Information;
  std::uint8_t control = 0;
  Bytes information;
  HdlcFramePayload expected;
};

// The kind is an argument of its own: 0x73 becomes UnnumberedAck or UnnumberedAckWithInformation
// depending on it. 0x96 is 100 1 011 0 in binary, so N(R) 4, P/F set and N(S) 3. The first row
// passes information to a ReceiveReady, which has no place for it and drops it.
TEST(SetPayload, TakesPollFinalAndSequenceNumbersFromTheControlByte) {
  const Bytes information = {0xE6, 0xE7, 0x00};
  const SetPayloadCase cases[] = {
      {"RR N(R) 4", ControlFrameTypes::ReceiveReady, 0x91, information,
       ReceiveReady{.poll_final = true, .recv_seq = 4}},
      {"UA P/F set", ControlFrameTypes::UnnumberedAck, 0x73, {}, UnnumberedAck{.poll_final = true}},
      {"DM P/F clear",
       ControlFrameTypes::DisconnectedMode,
       0x0F,
       {},
       DisconnectedMode{.poll_final = false}},
      {"I 0 0", ControlFrameTypes::Information, 0x10, information,
       Information{.pdu = information, .poll_final = true, .recv_seq = 0, .send_seq = 0}},
      {"I 7 7",
       ControlFrameTypes::Information,
       0xFE,
       {},
       Information{.pdu = {}, .poll_final = true, .recv_seq = 7, .send_seq = 7}},
      {"I 4 3",
       ControlFrameTypes::Information,
       0x96,
       {},
       Information{.pdu = {}, .poll_final = true, .recv_seq = 4, .send_seq = 3}},
      {"UA with information", ControlFrameTypes::UnnumberedAckWithInformation, 0x73, information,
       UnnumberedAckWithInformation{.pdu = information, .poll_final = true}},
      {"FRMR", ControlFrameTypes::FrameRejected, 0x87, information,
       FrameRejected{.pdu = information, .poll_final = false}},
      {"UI empty",
       ControlFrameTypes::UnnumberedInformation,
       0x13,
       {},
       UnnumberedInformation{.pdu = {}, .poll_final = true}},
  };
  for (const SetPayloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    HdlcFramePayload fresh;
    set_payload(fresh, c.type, c.control, c.information);
    EXPECT_EQ(fresh, c.expected);
    // A payload that held another frame's fields keeps none of them.
    HdlcFramePayload used = Information{
        .pdu = {0x01, 0x02, 0x03, 0x04}, .poll_final = true, .recv_seq = 2, .send_seq = 5};
    // The old pdu has four bytes and the new one three or none, so appending to it or overwriting
    // only its start would show.
    set_payload(used, c.type, c.control, c.information);
    EXPECT_EQ(used, c.expected);
  }
}

// The three flags say which accessors must succeed for this kind; the others must return their
// error.
struct FieldsCase {
  HdlcFramePayload payload;
  const char* name = "";
  ControlFrameTypes type = ControlFrameTypes::Information;
  std::uint8_t control = 0;
  bool has_pdu = false;
  bool has_recv_seq = false;
  bool has_send_seq = false;
};

// N(R) is 5 and N(S) is 6 wherever a kind has them, so an accessor that returned the wrong one
// would be noticed. In 0xBC, 101 1 110 0 in binary, these are the top three bits and the three
// above the lowest.
TEST(HdlcFrameFields, OnlyTheKindsThatCarryAFieldGiveIt) {
  const Bytes pdu = {0x01, 0x02};
  const FieldsCase cases[] = {
      {Information{.pdu = pdu, .poll_final = true, .recv_seq = 5, .send_seq = 6}, "Information",
       ControlFrameTypes::Information, 0xBC, true, true, true},
      {ReceiveReady{.poll_final = true, .recv_seq = 5}, "ReceiveReady",
       ControlFrameTypes::ReceiveReady, 0xB1, false, true, false},
      {ReceiveNotReady{.poll_final = false, .recv_seq = 5}, "ReceiveNotReady",
       ControlFrameTypes::ReceiveNotReady, 0xA5, false, true, false},
      {Snrm{.poll_final = true}, "Snrm", ControlFrameTypes::Snrm, 0x93, false, false, false},
      {Disconnect{.poll_final = true}, "Disconnect", ControlFrameTypes::Disconnect, 0x53, false,
       false, false},
      {UnnumberedAck{.poll_final = true}, "UnnumberedAck", ControlFrameTypes::UnnumberedAck, 0x73,
       false, false, false},
      {UnnumberedAckWithInformation{.pdu = pdu, .poll_final = true}, "UnnumberedAckWithInformation",
       ControlFrameTypes::UnnumberedAckWithInformation, 0x73, true, false, false},
      {DisconnectedMode{.poll_final = true}, "DisconnectedMode",
       ControlFrameTypes::DisconnectedMode, 0x1F, false, false, false},
      {FrameRejected{.pdu = pdu, .poll_final = true}, "FrameRejected",
       ControlFrameTypes::FrameRejected, 0x97, true, false, false},
      {UnnumberedInformation{.pdu = pdu, .poll_final = false}, "UnnumberedInformation",
       ControlFrameTypes::UnnumberedInformation, 0x03, true, false, false},
  };
  for (const FieldsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Addresses of different sizes, one byte and two, make the length depend on both forms. The
    // value 0x91 doesn't fit in the seven bits of a one-byte address.
    const HdlcFrame f = frame(one(1), two(0x91), c.payload);
    EXPECT_EQ(frame_type(f), c.type);
    EXPECT_EQ(frame_type_name(c.type), c.name);
    EXPECT_EQ(has_information_field(c.type), c.has_pdu);
    EXPECT_EQ(control_byte(f.payload), c.control);
    // Header 2 + 1 + 2 + 1, FCS 2, and HCS 2 plus the pdu for the kinds with information.
    EXPECT_EQ(frame_length(f), c.has_pdu ? 12U : 8U);

    // The result is a view that owns no bytes; f is a named local and stays alive while the view
    // is read.
    const platform::Result<platform::ByteView> frame_information = frame_pdu(f);
    if (c.has_pdu) {
      ASSERT_TRUE(frame_information);
      EXPECT_EQ(Bytes(frame_information->begin(), frame_information->end()), pdu);
    } else {
      ASSERT_FALSE(frame_information);
      EXPECT_EQ(frame_information.error().text(), "Trying to extract data from void frame type");
    }
    const platform::Result<std::uint8_t> recv_seq = frame_recv_seq(f);
    if (c.has_recv_seq) {
      ASSERT_TRUE(recv_seq);
      EXPECT_EQ(*recv_seq, 5);
    } else {
      ASSERT_FALSE(recv_seq);
      EXPECT_EQ(recv_seq.error().text(), "This frame doesn't include receiver sequence");
    }
    const platform::Result<std::uint8_t> send_seq = frame_send_seq(f);
    if (c.has_send_seq) {
      ASSERT_TRUE(send_seq);
      EXPECT_EQ(*send_seq, 6);
    } else {
      ASSERT_FALSE(send_seq);
      EXPECT_EQ(send_seq.error().text(), "This frame doesn't include send sequence");
    }
  }
}

// An address counts by its form and not by its value: two(1) takes 2 bytes and four(1) takes 4, so
// the second sum is 2 + 2 + 4 + 1 + 2 = 11. An Information frame without a pdu still has its HCS,
// 2 + 1 + 1 + 1 + 2 + 2 = 9. The last line is the largest length that the encoder accepts.
TEST(FrameLength, CountsAddressSizesByFormAndTheHcsOfAnEmptyInformationField) {
  EXPECT_EQ(frame_length(frame(one(1), one(16), Snrm{.poll_final = true})), 7U);
  EXPECT_EQ(frame_length(frame(two(1), four(1), Snrm{.poll_final = true})), 11U);
  EXPECT_EQ(frame_length(frame(one(1), one(16), Information{})), 9U);
  EXPECT_EQ(frame_length(frame(four(1), four(1), Information{.pdu = Bytes(2032)})), 2047U);
}

}  // namespace
}  // namespace hdlc
