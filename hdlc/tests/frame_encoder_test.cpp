/*
 * Checks the bytes that encode_frame writes and the frames that the build functions make. Worked
 * frames are compared with byte strings written out in full, which pin the check sequence values;
 * the table of further kinds takes its expected bytes from assemble(), which computes them. The
 * other tests cover the 2047 length limit, the sequence number ranges, what a refusal leaves in
 * the buffer, and a round trip through decode_frame. No state is shared between tests, and within
 * a test encode_frame adds to the end of the buffer it is given.
 */
#include "hdlc/src/frame_encoder.hpp"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "hdlc/src/stream_decoder.hpp"
#include "hdlc_test_support.hpp"

namespace hdlc {
namespace {

using hdlc_test::assemble;
using hdlc_test::encode;
using hdlc_test::four;
using hdlc_test::frame;
using hdlc_test::from_hex;
using hdlc_test::one;
using hdlc_test::to_hex;
using hdlc_test::two;
using platform::Bytes;
using platform::ByteView;

// Copies the characters alone: "abc" gives the three bytes 61 62 63, with no terminating zero.
Bytes bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

// The worked-frames table writes wire as plain hex and the table of kinds writes it in assemble()
// notation, so a row with brackets fits only the second.
struct EncodeCase {
  const char* name = "";
  HdlcFrame frame;
  const char* wire = "";
};

TEST(EncodeFrame, WritesTheWorkedFramesByteForByte) {
  // dst OneByte 1, src OneByte 16, P/F set: the worked frames of frame format
  // type 3 (the Snrm's FCS is the CRC 0x010F of A0 07 03 21 93, sent 0F 01).
  const EncodeCase cases[] = {
      {"Snrm", build_snrm_frame(one(1), one(16)), "7E A0 07 03 21 93 0F 01 7E"},
      {"Disconnect", build_disconnect_frame(one(1), one(16)), "7E A0 07 03 21 53 03 C7 7E"},
      {"ReceiveReady N(R) 1",
       *build_supervisory_frame(one(1), one(16), 1, SupervisoryKind::ReceiveReady),
       "7E A0 07 03 21 31 17 87 7E"},
      {"Information E6 E6 00",
       *build_information_frame(one(1), one(16), from_hex("E6 E6 00"), 0, 0),
       "7E A0 0C 03 21 10 89 77 E6 E6 00 46 AD 7E"},
      // Oracle capture hdlc-enc-snrm-2byte: Snrm to server upper 1 / lower 17.
      {"Snrm to a two-byte server address", build_snrm_frame(two(145), one(16)),
       "7E A0 08 02 23 21 93 BD 64 7E"},
      // Oracle capture hdlc-enc-i-aarq-2byte-real: an I-frame carrying an AARQ.
      {"Information carrying an AARQ",
       *build_information_frame(two(145), one(16),
                                from_hex("e6e600601da109060760857405080101be10040e01000000065f1f"
                                         "0400001e1dffff"),
                                0, 0),
       "7E A0 2C 02 23 21 10 AF 9F E6 E6 00 60 1D A1 09 06 07 60 85 74 05 08 01 01 BE 10 04 0E "
       "01 00 00 00 06 5F 1F 04 00 00 1E 1D FF FF C5 E4 7E"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison is between texts, so wire must be in the notation of to_hex: upper-case pairs
    // with one space between them.
    EXPECT_EQ(to_hex(encode(c.frame)), c.wire);
  }
}

// Braces in wire mark the rows that need an HCS: the kinds with an information field, even when
// that field is empty. For Information N(S) 7 N(R) 7 the length is 2 format + 1 + 1 addresses + 1
// control + 2 HCS + 3 pdu + 2 FCS = 12, hence A0 0C.
TEST(EncodeFrame, WritesEveryKindWithItsControlByteAndItsHcsWhereItHasInformation) {
  // The middle byte has the value of the flag and must go out unchanged: the length field says
  // where a frame ends, so information bytes need no escaping.
  const Bytes pdu = from_hex("01 7E 02");
  const EncodeCase cases[] = {
      {"ReceiveNotReady N(R) 1",
       *build_supervisory_frame(one(1), one(16), 1, SupervisoryKind::ReceiveNotReady),
       "7E [A0 07 03 21 35] 7E"},
      {"Information with an empty pdu keeps its HCS",
       *build_information_frame(one(1), one(16), {}, 0, 0), "7E [{A0 09 03 21 10}] 7E"},
      {"Information N(S) 7 N(R) 7", *build_information_frame(one(1), one(16), pdu, 7, 7),
       "7E [{A0 0C 03 21 FE} 01 7E 02] 7E"},
      {"UnnumberedAck", frame(one(16), one(1), UnnumberedAck{.poll_final = true}),
       "7E [A0 07 21 03 73] 7E"},
      {"UnnumberedAckWithInformation",
       frame(one(16), two(145), UnnumberedAckWithInformation{.pdu = pdu, .poll_final = true}),
       "7E [{A0 0D 21 02 23 73} 01 7E 02] 7E"},
      {"UnnumberedAckWithInformation, empty",
       frame(one(16), one(1), UnnumberedAckWithInformation{.pdu = {}, .poll_final = false}),
       "7E [{A0 09 21 03 63}] 7E"},
      {"DisconnectedMode", frame(one(16), one(1), DisconnectedMode{.poll_final = true}),
       "7E [A0 07 21 03 1F] 7E"},
      {"FrameRejected", frame(one(16), one(1), FrameRejected{.pdu = pdu, .poll_final = true}),
       "7E [{A0 0C 21 03 97} 01 7E 02] 7E"},
      {"UnnumberedInformation",
       frame(one(16), one(1), UnnumberedInformation{.pdu = pdu, .poll_final = false}),
       "7E [{A0 0C 21 03 03} 01 7E 02] 7E"},
      {"four-byte addresses holding small values",
       frame(four(1), four(0x4000), Disconnect{.poll_final = false}),
       "7E [A0 0D 00 00 00 03 00 02 00 01 43] 7E"},
      {"segmented Snrm", frame(one(1), one(16), Snrm{.poll_final = true}, true),
       "7E [A8 07 03 21 93] 7E"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The check sequences here come from compute_crc16, so this table tests the layout and which
    // bytes each check covers; the literal bytes of the worked frames are what pin the CRC itself.
    EXPECT_EQ(to_hex(encode(c.frame)), to_hex(assemble(c.wire)));
  }
}

// The length counts everything between the flags. With one-byte addresses that is 9 bytes besides
// the pdu, so 2038 + 9 = 2047; with four-byte addresses it is 15, so 2032 + 15 = 2047.
struct LimitCase {
  const char* name = "";
  HdlcAddress dst;
  HdlcAddress src;
  std::size_t pdu_size = 0;
  const char* error = "";  // empty: written
};

// The limit is the largest number that fits in eleven bits, 0x7FF. Each address form is tried at
// the limit and one byte above it, since the form changes how much room the pdu has.
TEST(EncodeFrame, WritesLengthTwoThousandFortySevenAndRefusesMore) {
  static const LimitCase cases[] = {
      {"one-byte addresses, length 2047", one(1), one(16), 2038, ""},
      {"one-byte addresses, length 2048", one(1), one(16), 2039,
       "Packet too large [Max=2047, Found=2048]"},
      {"four-byte addresses, length 2047", four(1), four(16), 2032, ""},
      {"four-byte addresses, length 2048", four(1), four(16), 2033,
       "Packet too large [Max=2047, Found=2048]"},
      {"far too large", one(1), one(16), 70000, "Packet too large [Max=2047, Found=70009]"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Result<HdlcFrame> built =
        build_information_frame(c.dst, c.src, Bytes(c.pdu_size, 0x7E), 2, 3);
    // Building succeeds even for 70000 bytes: the size limit is enforced when the frame is
    // encoded, not when it is built.
    ASSERT_TRUE(built);
    // A frame already in the buffer shows that a refused frame appends nothing.
    platform::ByteBuffer buffer;
    ASSERT_TRUE(encode_frame(build_snrm_frame(one(1), one(16)), buffer));
    const platform::Status status = encode_frame(*built, buffer);
    if (*c.error == '\0') {
      ASSERT_TRUE(status) << status.error().text();
      // The first 9 bytes are the Snrm; the other 2049 are the length of 2047 plus an opening and
      // a closing flag.
      ASSERT_EQ(buffer.size(), 9U + 2049U);
      const ByteView written = buffer.view().subspan(9);
      // A7 FF is the format's high half 0xA with the length 0x7FF in the low eleven bits.
      EXPECT_EQ(written[1], 0xA7);
      EXPECT_EQ(written[2], 0xFF);
      EXPECT_EQ(written.back(), 0x7E);
    } else {
      ASSERT_FALSE(status);
      EXPECT_EQ(status.error().text(), c.error);
      // A refusal has to come before the first byte is appended; otherwise a stray flag or a
      // partial header would follow the Snrm here.
      EXPECT_EQ(to_hex(buffer.view()), "7E A0 07 03 21 93 0F 01 7E");
    }
  }
}

// Two encoded frames are not merged at a shared flag: the result holds 7E 7E, the closing flag of
// the first and the opening flag of the second.
TEST(EncodeFrame, AppendsAfterWhatTheBufferHolds) {
  platform::ByteBuffer buffer;
  ASSERT_TRUE(encode_frame(build_snrm_frame(one(1), one(16)), buffer));
  ASSERT_TRUE(encode_frame(build_disconnect_frame(one(1), one(16)), buffer));
  EXPECT_EQ(to_hex(buffer.view()), "7E A0 07 03 21 93 0F 01 7E 7E A0 07 03 21 53 03 C7 7E");
}

struct SequenceCase {
  const char* name = "";
  std::uint8_t send_seq = 0;
  std::uint8_t recv_seq = 0;
  const char* error = "";  // empty: built
};

// The row with 8 and 9 fixes the order: both numbers are bad, and the error must name the send
// sequence. The rows with 255 also show that the value is printed as a number, not as a character.
TEST(BuildInformationFrame, TestsTheSendSequenceBeforeTheReceiveSequence) {
  static const SequenceCase cases[] = {
      {"both in range", 7, 7, ""},
      {"both zero", 0, 0, ""},
      {"both out of range", 8, 9, "Send sequence out of range [Max=7, Actual=8]"},
      {"receive out of range", 7, 8, "Receive sequence out of range [Max=7, Actual=8]"},
      {"send 255", 255, 0, "Send sequence out of range [Max=7, Actual=255]"},
      {"receive 255", 0, 255, "Receive sequence out of range [Max=7, Actual=255]"},
  };
  const Bytes information = from_hex("E6 E6 00");
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Result<HdlcFrame> built =
        build_information_frame(two(145), one(16), information, c.send_seq, c.recv_seq);
    if (*c.error == '\0') {
      ASSERT_TRUE(built) << built.error().text();
      // The caller passes no P/F, so this comparison also pins that the builder sets poll_final.
      EXPECT_EQ(*built, frame(two(145), one(16),
                              Information{.pdu = information,
                                          .poll_final = true,
                                          .recv_seq = c.recv_seq,
                                          .send_seq = c.send_seq}));
    } else {
      ASSERT_FALSE(built);
      EXPECT_EQ(built.error().text(), c.error);
    }
  }
  // 0xFE is N(R) 7 in the top three bits, P/F as 0x10, N(S) 7 in the next three bits and a low bit
  // of 0.
  EXPECT_EQ(control_byte(build_information_frame(one(1), one(16), {}, 7, 7)->payload), 0xFE);
}

TEST(BuildSupervisoryFrame, RefusesAReceiveSequenceAboveSeven) {
  for (const SupervisoryKind kind :
       {SupervisoryKind::ReceiveReady, SupervisoryKind::ReceiveNotReady}) {
    const platform::Result<HdlcFrame> in_range = build_supervisory_frame(one(1), one(16), 7, kind);
    ASSERT_TRUE(in_range);
    EXPECT_EQ(*frame_recv_seq(*in_range), 7);
    EXPECT_TRUE(frame_poll_final(*in_range));
    EXPECT_FALSE(in_range->segmented);
    // 8 is the first value that three bits can't hold and 255 the largest a std::uint8_t can;
    // masking instead of refusing would turn them into 0 and 7.
    for (const std::uint8_t recv_seq : std::initializer_list<std::uint8_t>{8, 255}) {
      const platform::Result<HdlcFrame> refused =
          build_supervisory_frame(one(1), one(16), recv_seq, kind);
      ASSERT_FALSE(refused);
      EXPECT_EQ(refused.error().text(),
                "Receive sequence out of range [Max=7, Actual=" + std::to_string(recv_seq) + "]");
    }
  }
  // The loop above would pass if both kinds were built as the same one, so the resulting type is
  // checked here for each.
  EXPECT_EQ(frame_type(*build_supervisory_frame(one(1), one(16), 0, SupervisoryKind::ReceiveReady)),
            ControlFrameTypes::ReceiveReady);
  EXPECT_EQ(
      frame_type(*build_supervisory_frame(one(1), one(16), 0, SupervisoryKind::ReceiveNotReady)),
      ControlFrameTypes::ReceiveNotReady);
}

TEST(BuildFrames, SetPollFinalAndLeaveSegmentationClear) {
  // The results are dereferenced without a check, which is valid because the sequence numbers 1, 2
  // and 3 are in range.
  const HdlcFrame frames[] = {
      build_snrm_frame(four(0x4000), one(16)),
      build_disconnect_frame(four(0x4000), one(16)),
      *build_information_frame(four(0x4000), one(16), bytes_of("abc"), 1, 2),
      *build_supervisory_frame(four(0x4000), one(16), 3, SupervisoryKind::ReceiveReady),
  };
  for (const HdlcFrame& f : frames) {
    SCOPED_TRACE(testing::PrintToString(f));
    EXPECT_TRUE(frame_poll_final(f));
    EXPECT_FALSE(f.segmented);
    EXPECT_EQ(f.dst_address, four(0x4000));
    EXPECT_EQ(f.src_address, one(16));
  }
}

TEST(EncodeFrame, DecodingTheBytesGivesTheFrameBack) {
  const Bytes pdu = bytes_of("any information, 0x7E included: ~");
  // The addresses include the largest value of each form, at seven bits per byte: 0x7F, 0x3FFF and
  // 0x0FFFFFFF. The UnnumberedAckWithInformation with an empty pdu must not come back as an
  // UnnumberedAck, although both use the same control byte.
  const HdlcFrame frames[] = {
      build_snrm_frame(one(0), four(0x0FFFFFFF)),
      *build_information_frame(two(0x3FFF), one(0x7F), pdu, 5, 6),
      *build_information_frame(one(1), one(16), Bytes(2038, 0xAA), 0, 0),
      frame(one(16), one(1), UnnumberedAckWithInformation{.pdu = {}, .poll_final = true}),
      frame(one(16), one(1), FrameRejected{.pdu = pdu, .poll_final = false}, true),
      frame(one(16), two(1), UnnumberedInformation{.pdu = pdu, .poll_final = true}),
      frame(one(16), one(1), DisconnectedMode{.poll_final = false}),
  };
  for (const HdlcFrame& f : frames) {
    SCOPED_TRACE(testing::PrintToString(f));
    platform::ByteBuffer buffer(encode(f));
    const platform::Result<std::optional<HdlcFrame>> decoded = decode_frame(buffer);
    ASSERT_TRUE(decoded) << decoded.error().text();
    // A result without an error may still hold no frame, which means that the decoder waits for
    // more bytes.
    ASSERT_TRUE(decoded->has_value());
    EXPECT_EQ(**decoded, f);
    // The closing flag stays because it may also be the opening flag of the next frame.
    EXPECT_EQ(to_hex(buffer.view()), "7E");
  }
}

}  // namespace
}  // namespace hdlc
