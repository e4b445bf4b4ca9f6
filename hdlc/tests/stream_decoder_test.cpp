/*
 * Runs decode_frame on buffers with known contents and checks both what a call returns and which
 * bytes it leaves. decode_once turns the result into an Outcome, so that one comparison covers a
 * frame, an error text or "not yet". The decoder is handed nothing but the buffer, so the bytes
 * left there must be enough for the next call to go on from. Tables of single and successive calls
 * come first, then recorded frames, truncations and the length limit. At the end MixedStream
 * generates a long stream from a seed, feed() decodes it in random pieces, and the frames and the
 * error count are compared with what the generator noted.
 */
#include "hdlc/src/stream_decoder.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hdlc/src/frame_encoder.hpp"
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
using platform::ByteBuffer;
using platform::Bytes;
using platform::ByteView;

// One call's outcome in a comparable form: no frame yet, a frame, or an error text.
struct Outcome {
  std::optional<HdlcFrame> frame;
  // Empty when there was no error; if frame is empty too, the outcome is "not yet".
  std::string error;
  // Compares both fields, so an expected error has to match in its whole text, numbers included.
  bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print both sides of a
// failed comparison.
void PrintTo(const Outcome& outcome, std::ostream* os) {  // NOLINT(readability-identifier-naming)
  if (outcome.frame) {
    // The PrintTo declared here hides the ones of the enclosing namespace from ordinary lookup;
    // the overload for HdlcFrame is found through the namespace of its argument.
    PrintTo(*outcome.frame, os);
  } else if (!outcome.error.empty()) {
    *os << "error \"" << outcome.error << "\"";
  } else {
    *os << "not yet";
  }
}

Outcome not_yet() {
  return {};
}
// Takes the frame by value, so a caller can pass a temporary without a copy or a named frame that
// it still needs.
Outcome gives(HdlcFrame f) {
  return {.frame = std::move(f), .error = {}};
}
Outcome fails(std::string text) {
  return {.frame = std::nullopt, .error = std::move(text)};
}

// Makes exactly one call, which also removes bytes from the buffer: what the test checks
// afterwards is the state after this call.
Outcome decode_once(ByteBuffer& buffer) {
  platform::Result<std::optional<HdlcFrame>> result = decode_frame(buffer);
  if (!result) return fails(result.error().text());
  // The optional is moved across as a whole, so an empty one stays empty and reads as "not yet".
  return {.frame = std::move(*result), .error = {}};
}

struct StateCase {
  const char* name = "";
  const char* input = "";  // assemble() notation: {..} gets its HCS, [..] its FCS
  // Errors about a check sequence print the two wire bytes with the first one as the high half: 0F
  // 02 is 0x0F02 = 3842, and 34 E7 is 0x34E7 = 13543.
  Outcome outcome;
  // Plain hex, not assemble() notation: brackets have no meaning here.
  const char* remaining = "";
};

// The decoder's state table, one row per situation: what one call returns and
// what it leaves buffered.
TEST(DecodeFrame, StateTable) {
  const Bytes e6e600 = from_hex("E6 E6 00");
  // A frame start is a flag followed by a byte with high four bits 0xA; m counts the bytes from
  // that flag on, and L is the length in the format field. A frame is complete at L + 2 bytes, and
  // 9 is the size of the shortest valid one. The header is checked early from 14 bytes on, because
  // the longest header fits in them: 1 flag + 2 format + 4 + 4 addresses + 1 control + 2 HCS.
  const StateCase cases[] = {
      // Nothing to search.
      {"empty buffer", "", not_yet(), ""},
      {"a lone flag stays", "7E", not_yet(), "7E"},
      {"a lone garbage byte stays", "55", not_yet(), "55"},
      // No frame start: all but the last byte go.
      {"garbage, then a flag without its format byte", "00 11 22 7E", not_yet(), "7E"},
      {"garbage only", "55 55 55", not_yet(), "55"},
      {"0x7E then 0xB0 is no frame start", "7E B0 07 03 21 93 0F 01 7E", not_yet(), "7E"},
      {"repeated flags", "7E 7E 7E", not_yet(), "7E"},
      // A frame start with fewer than 9 bytes: the garbage before it goes.
      {"flag and first format byte", "55 7E A0", not_yet(), "7E A0"},
      {"Snrm without its closing flag (m = 8)", "7E A0 07 03 21 93 0F 01", not_yet(),
       "7E A0 07 03 21 93 0F 01"},
      // Incomplete, 9 to 13 bytes: waits, header not looked at.
      {"Information one byte short (m = 13)", "55 7E A0 0C 03 21 10 89 77 E6 E6 00 46 AD",
       not_yet(), "7E A0 0C 03 21 10 89 77 E6 E6 00 46 AD"},
      {"a bad header is not checked below 14 bytes", "7E A0 20 02 04 07 21 10 00 00 00 00 00",
       not_yet(), "7E A0 20 02 04 07 21 10 00 00 00 00 00"},
      // Incomplete, 14 bytes or more, header passes.
      {"Information header with a right HCS",
       "55 55 7E A0 38 21 02 23 30 34 E7 E6 E7 00 61 29 A1 09", not_yet(),
       "7E A0 38 21 02 23 30 34 E7 E6 E7 00 61 29 A1 09"},
      {"four-byte addresses with the HCS in the last two of 14 bytes",
       "7E A0 40 00 00 00 03 00 02 00 01 10 6C 12", not_yet(),
       "7E A0 40 00 00 00 03 00 02 00 01 10 6C 12"},
      {"0x63 HCS is not checked before the frame is complete",
       "7E A0 1F 21 02 23 73 E6 C8 81 80 12 05 01", not_yet(),
       "7E A0 1F 21 02 23 73 E6 C8 81 80 12 05 01"},
      {"Snrm header has no HCS", "7E A0 20 03 21 93 00 00 00 00 00 00 00 00", not_yet(),
       "7E A0 20 03 21 93 00 00 00 00 00 00 00 00"},
      {"ReceiveReady header has no HCS", "7E A0 20 03 21 31 00 00 00 00 00 00 00 00", not_yet(),
       "7E A0 20 03 21 31 00 00 00 00 00 00 00 00"},
      // Incomplete, 14 bytes or more, header fails: the garbage and the flag go.
      {"destination address of three bytes", "55 7E A0 20 02 04 07 21 10 00 00 00 00 00 00",
       fails("Invalid destination address"), "A0 20 02 04 07 21 10 00 00 00 00 00 00"},
      {"source address without a final byte", "7E A0 20 03 02 04 06 08 10 00 00 00 00 00",
       fails("Invalid source address"), "A0 20 03 02 04 06 08 10 00 00 00 00 00"},
      {"unknown control byte in the header", "7E A0 20 03 21 99 00 00 00 00 00 00 00 00",
       fails("Unknown control byte"), "A0 20 03 21 99 00 00 00 00 00 00 00 00"},
      {"Information with a wrong HCS", "7E A0 38 21 02 23 30 34 E8 E6 E7 00 61 29",
       fails("Mismatched HCS [Expected=13543, Found=13544]"),
       "A0 38 21 02 23 30 34 E8 E6 E7 00 61 29"},
      {"UnnumberedInformation with a wrong HCS", "7E A2 43 41 08 83 13 85 EC E6 E7 00 0F 40",
       fails("Mismatched HCS [Expected=34283, Found=34284]"),
       "A2 43 41 08 83 13 85 EC E6 E7 00 0F 40"},
      {"FrameRejected with a wrong HCS", "7E A0 20 21 03 97 59 3A 00 00 00 00 00 00",
       fails("Mismatched HCS [Expected=22841, Found=22842]"),
       "A0 20 21 03 97 59 3A 00 00 00 00 00 00"},
      {"four-byte addresses with a wrong HCS", "7E A0 40 00 00 00 03 00 02 00 01 10 6C 13",
       fails("Mismatched HCS [Expected=27666, Found=27667]"),
       "A0 40 00 00 00 03 00 02 00 01 10 6C 13"},
      // Complete, all checks pass: the garbage and L + 1 bytes go.
      {"Snrm", "7E A0 07 03 21 93 0F 01 7E", gives(build_snrm_frame(one(1), one(16))), "7E"},
      {"garbage before a Snrm", "55 55 7E A0 07 03 21 93 0F 01 7E",
       gives(build_snrm_frame(one(1), one(16))), "7E"},
      {"the closing flag is never examined", "7E A0 07 03 21 93 0F 01 55",
       gives(build_snrm_frame(one(1), one(16))), "55"},
      {"Disconnect", "7E A0 07 03 21 53 03 C7 7E", gives(build_disconnect_frame(one(1), one(16))),
       "7E"},
      {"Information", "7E A0 0C 03 21 10 89 77 E6 E6 00 46 AD 7E",
       gives(frame(one(1), one(16),
                   Information{.pdu = e6e600, .poll_final = true, .recv_seq = 0, .send_seq = 0})),
       "7E"},
      {"Information with an empty information field", "7E [{A0 09 03 21 FE}] 7E",
       gives(frame(one(1), one(16),
                   Information{.pdu = {}, .poll_final = true, .recv_seq = 7, .send_seq = 7})),
       "7E"},
      {"ReceiveReady N(R) 4", "7E [A0 07 21 03 91] 7E",
       gives(frame(one(16), one(1), ReceiveReady{.poll_final = true, .recv_seq = 4})), "7E"},
      {"ReceiveNotReady N(R) 7", "7E [A0 07 21 03 F5] 7E",
       gives(frame(one(16), one(1), ReceiveNotReady{.poll_final = true, .recv_seq = 7})), "7E"},
      {"UnnumberedAck (0x73, only the FCS after it)", "7E [A0 07 21 03 73] 7E",
       gives(frame(one(16), one(1), UnnumberedAck{.poll_final = true})), "7E"},
      {"UnnumberedAckWithInformation", "7E [{A0 0C 21 03 73} 81 80 00] 7E",
       gives(frame(one(16), one(1),
                   UnnumberedAckWithInformation{.pdu = from_hex("81 80 00"), .poll_final = true})),
       "7E"},
      {"UnnumberedAckWithInformation, HCS and no information", "7E [{A0 09 21 03 63}] 7E",
       gives(frame(one(16), one(1), UnnumberedAckWithInformation{.pdu = {}, .poll_final = false})),
       "7E"},
      {"DisconnectedMode", "7E [A0 07 21 03 1F] 7E",
       gives(frame(one(16), one(1), DisconnectedMode{.poll_final = true})), "7E"},
      {"FrameRejected", "7E [{A0 0A 21 03 97} 01] 7E",
       gives(frame(one(16), one(1), FrameRejected{.pdu = {0x01}, .poll_final = true})), "7E"},
      {"UnnumberedInformation", "7E [{A0 0A 21 03 03} 7E] 7E",
       gives(frame(one(16), one(1), UnnumberedInformation{.pdu = {0x7E}, .poll_final = false})),
       "7E"},
      {"segmented (format A8)", "7E [A8 07 03 21 93] 7E",
       gives(frame(one(1), one(16), Snrm{.poll_final = true}, true)), "7E"},
      {"Snrm carrying parameters decodes as a plain Snrm",
       "7E [A0 0D 03 21 93 81 80 05 05 01 80] 7E", gives(build_snrm_frame(one(1), one(16))), "7E"},
      {"two- and four-byte addresses keep their form", "7E [A0 0B 00 03 00 02 00 01 93] 7E",
       gives(build_snrm_frame(two(1), four(0x4000))), "7E"},
      // Complete, a check fails: the garbage and L + 1 bytes go all the same.
      {"wrong FCS", "55 7E A0 07 03 21 93 0F 02 7E",
       fails("Mismatched FCS [Expected=3841, Found=3842]"), "7E"},
      {"FCS is checked before the addresses", "7E A0 09 02 04 07 21 93 00 00 7E",
       fails("Mismatched FCS [Expected=1336, Found=0]"), "7E"},
      {"right FCS, wrong HCS", "7E [A0 0C 03 21 10 89 78 E6 E6 00] 7E",
       fails("Mismatched HCS [Expected=35191, Found=35192]"), "7E"},
      {"UnnumberedAckWithInformation with a wrong HCS", "7E [A0 0C 21 03 73 00 00 81 80 00] 7E",
       fails("Mismatched HCS [Expected=5248, Found=0]"), "7E"},
      {"destination address of three bytes", "7E [A0 09 02 04 07 21 93] 7E",
       fails("Invalid destination address"), "7E"},
      {"source address checked before the control byte", "7E [A0 0A 03 02 04 06 08 99] 7E",
       fails("Invalid source address"), "7E"},
      {"unknown control byte 0x99", "7E [A0 07 03 21 99] 7E", fails("Unknown control byte"), "7E"},
      {"unknown control byte 0x9D", "7E [A0 07 03 21 9D] 7E", fails("Unknown control byte"), "7E"},
      {"unknown control byte 0xBF", "7E [A0 07 03 21 BF] 7E", fails("Unknown control byte"), "7E"},
      // Complete but too short for what the frame must hold; nothing past L is read.
      {"length 0", "7E A0 00 55 55 55 55 55 55", fails("Frame too short for its FCS [Length=0]"),
       "A0 00 55 55 55 55 55 55"},
      {"length 1", "7E A0 01 55 55 55 55 55 55", fails("Frame too short for its FCS [Length=1]"),
       "01 55 55 55 55 55 55"},
      {"length 2: the FCS would be the format itself", "7E A0 02 55 55 55 55 55 55",
       fails("Mismatched FCS [Expected=0, Found=40962]"), "55 55 55 55 55 55"},
      // A0 04 9C E6: 9C E6 is the FCS of A0 04, and also an address without a final byte.
      {"the frame ends inside the destination address", "7E A0 04 9C E6 7E 55 55 55",
       fails("Invalid destination address"), "7E 55 55 55"},
      // A0 05 00 A3 B7: A3 B7 is the FCS of A0 05 00, which reads as the
      // addresses 00 A3 and B7, leaving no control byte.
      {"the frame ends before the control byte", "7E A0 05 00 A3 B7 7E 55 55",
       fails("Frame too short for its control byte [Length=5]"), "7E 55 55"},
      // A0 06 03 09 93 3F: 93 3F is the FCS of A0 06 03 09; 93 reads as Snrm.
      {"one byte after the control byte of a Snrm", "7E A0 06 03 09 93 3F 7E 55",
       fails("Frame too short for its FCS [Length=6]"), "7E 55"},
      // Oracle capture hdlc-dec-i-no-info-field.
      {"Information with only the FCS after its control byte", "7E A0 08 01 02 01 10 37 8D 7E",
       fails("Frame too short for its HCS [Length=8]"), "7E"},
      {"Information with three bytes after its control byte", "7E [A0 08 03 21 10 55] 7E",
       fails("Frame too short for its HCS [Length=8]"), "7E"},
      {"UnnumberedInformation with only the FCS", "7E [A0 07 03 21 13] 7E",
       fails("Frame too short for its HCS [Length=7]"), "7E"},
      {"FrameRejected with only the FCS", "7E [A0 07 03 21 97] 7E",
       fails("Frame too short for its HCS [Length=7]"), "7E"},
      {"0x73 with one byte before the FCS", "7E [A0 08 21 03 73 55] 7E",
       fails("Frame too short for its HCS [Length=8]"), "7E"},
  };
  // An address ends at the first byte with its low bit set, so 02 04 07 is an address of three
  // bytes, a size that no form has. The L + 1 rule holds for tiny lengths too: with L = 0 only the
  // flag goes, with L = 1 the flag and A0. A header refused before the frame is complete costs
  // only the garbage and the flag, since its length can't be relied on.
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The check sequences are filled in before decoding, so a bracketed row fails only for the
    // reason that its name gives and not for a wrong FCS.
    ByteBuffer buffer(assemble(c.input));
    EXPECT_EQ(decode_once(buffer), c.outcome);
    // The remaining bytes are checked after errors as well: a call that returns the right error
    // but removes too much would lose the next frame.
    EXPECT_EQ(to_hex(buffer.view()), to_hex(from_hex(c.remaining)));
  }
}

struct Step {
  // Plain hex added before the call. An empty string adds nothing, so the call works on what the
  // one before it left.
  const char* append = "";
  Outcome outcome;
  const char* remaining = "";
};

// The steps of a script run in order on one buffer, so each depends on the bytes that the earlier
// ones left.
struct ScriptCase {
  const char* name = "";
  std::vector<Step> steps;
};

// Successive calls, with bytes appended before some of them.
TEST(DecodeFrame, SuccessiveCalls) {
  const HdlcFrame snrm = build_snrm_frame(one(1), one(16));
  const HdlcFrame disc = build_disconnect_frame(one(1), one(16));
  // In the script about a bad header, A0 20 announces 32 bytes, so the frame would need 34, but
  // only 17 are there. The header is refused for its three-byte address and just the flag is
  // dropped, which is why the next call can still find the Snrm that stands inside the announced
  // length.
  const ScriptCase cases[] = {
      {"two frames sharing one flag",
       {{"7E A0 07 03 21 93 0F 01 7E A0 07 03 21 53 03 C7 7E", gives(snrm),
         "7E A0 07 03 21 53 03 C7 7E"},
        {"", gives(disc), "7E"},
        {"", not_yet(), "7E"}}},
      {"two frames each with both flags",
       {{"7E A0 07 03 21 93 0F 01 7E 7E A0 07 03 21 53 03 C7 7E", gives(snrm),
         "7E 7E A0 07 03 21 53 03 C7 7E"},
        {"", gives(disc), "7E"},
        {"", not_yet(), "7E"}}},
      {"a flag whose format byte comes later",
       {{"00 11 22 7E", not_yet(), "7E"}, {"A0 07 03 21 93 0F 01 7E", gives(snrm), "7E"}}},
      {"any one byte after the FCS completes a frame",
       {{"7E A0 07 03 21 93 0F 01", not_yet(), "7E A0 07 03 21 93 0F 01"},
        {"55", gives(snrm), "55"},
        {"", not_yet(), "55"}}},
      {"a frame in two pieces",
       {{"7E A0 07 03 21 93", not_yet(), "7E A0 07 03 21 93"},
        {"0F 01 7E", gives(snrm), "7E"},
        {"", not_yet(), "7E"}}},
      {"a bad frame is consumed and the next one decodes",
       {{"7E A0 07 03 21 93 0F 02 7E A0 07 03 21 53 03 C7 7E",
         fails("Mismatched FCS [Expected=3841, Found=3842]"), "7E A0 07 03 21 53 03 C7 7E"},
        {"", gives(disc), "7E"}}},
      {"after a bad header the search goes on from the byte after its flag",
       {{"7E A0 20 02 04 07 21 10 7E A0 07 03 21 93 0F 01 7E", fails("Invalid destination address"),
         "A0 20 02 04 07 21 10 7E A0 07 03 21 93 0F 01 7E"},
        {"", gives(snrm), "7E"},
        {"", not_yet(), "7E"}}},
      {"a bad header is reported once 14 bytes are in",
       {{"7E A0 20 02 04 07 21 10 00 00 00 00 00", not_yet(),
         "7E A0 20 02 04 07 21 10 00 00 00 00 00"},
        {"00", fails("Invalid destination address"), "A0 20 02 04 07 21 10 00 00 00 00 00 00"},
        {"", not_yet(), "00"}}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made once per script and not per step, because the leftover bytes are what carries over
    // between calls.
    ByteBuffer buffer;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("call " + std::to_string(i + 1));
      // The bytes go in before the call, so a step describes an arrival followed by one decode.
      buffer.append(from_hex(c.steps[i].append));
      EXPECT_EQ(decode_once(buffer), c.steps[i].outcome);
      EXPECT_EQ(to_hex(buffer.view()), to_hex(from_hex(c.steps[i].remaining)));
    }
  }
}

struct CaptureCase {
  const char* id = "";
  // Lower-case hex without spaces, flags included; comparisons go through from_hex and to_hex, so
  // the notation makes no difference.
  const char* wire = "";
  HdlcFrame frame;
};

// Oracle captures (area hdlc-decode): frames recorded by peer implementations,
// several from real meters and HAN ports. Each decodes to the expected frame,
// leaves its closing flag, and encodes back to its own bytes.
std::vector<CaptureCase> captured_frames() {
  // Addresses carry seven bits per byte: 02 23 is 1 * 128 + 17 = 145, and 00 02 00 23 is 1 * 16384
  // + 17 = 16401. Several frames hold 7E or 7D inside, which must reach the pdu unchanged, as the
  // length and not a flag decides where the frame ends. In the segmented frame even the length
  // byte is 7E: A8 7E is the segmentation bit 0x08 with a length of 126.
  return {
      {"hdlc-dec-ua-2byte-real",
       "7ea01f21022373e6c781801205019a06019a070400000001080400000001cca27e",
       frame(
           one(16), two(145),
           UnnumberedAckWithInformation{
               .pdu = from_hex("81801205019a06019a070400000001080400000001"), .poll_final = true})},
      {"hdlc-dec-ua-4byte-real-a",
       "7ea023030002002373c0488180140502008006020080070400000001080400000001ce6a7e",
       frame(one(1), four(16401),
             UnnumberedAckWithInformation{
                 .pdu = from_hex("8180140502008006020080070400000001080400000001"),
                 .poll_final = true})},
      {"hdlc-dec-ua-4byte-real-b",
       "7ea023210002002373f6c58180140502008006020080070400000001080400000001ce6a7e",
       frame(one(16), four(16401),
             UnnumberedAckWithInformation{
                 .pdu = from_hex("8180140502008006020080070400000001080400000001"),
                 .poll_final = true})},
      {"hdlc-dec-ua-plain-real", "7ea00721037301407e",
       frame(one(16), one(1), UnnumberedAck{.poll_final = true})},
      {"hdlc-dec-i-aare-real",
       "7ea0382102233034e7e6e7006129a109060760857405080101a203020100a305a103020100be10040e0800"
       "065f1f0400001e1d04c80007b86a7e",
       frame(one(16), two(145),
             Information{.pdu = from_hex("e6e7006129a109060760857405080101a203020100a305a10302"
                                         "0100be10040e0800065f1f0400001e1d04c80007"),
                         .poll_final = true,
                         .recv_seq = 1,
                         .send_seq = 0})},
      {"hdlc-dec-i-aarq",
       "7ea02c02232110af9fe6e600601da109060760857405080101be10040e01000000065f1f0400001e1dff"
       "ffc5e47e",
       frame(two(145), one(16),
             Information{.pdu = from_hex("e6e600601da109060760857405080101be10040e01000000065f"
                                         "1f0400001e1dffff"),
                         .poll_final = true,
                         .recv_seq = 0,
                         .send_seq = 0})},
      {"hdlc-dec-snrm-2byte", "7ea00802232193bd647e",
       frame(two(145), one(16), Snrm{.poll_final = true})},
      {"hdlc-dec-i-segmented-real",
       "7ea87e210396a4090f01160002020f02160002020f03160002020f04160002020f05160002020f0616000204"
       "120017110009060000160000ff0202010902030f0116010002030f0216010002030f0316010002030f041601"
       "0002030f0516010002030f0616010002030f0716010002030f0816010002030f09160100016ff37e",
       frame(one(16), one(1),
             Information{.pdu = from_hex(
                             "0f01160002020f02160002020f03160002020f04160002020f05160002020f0616"
                             "000204120017110009060000160000ff0202010902030f0116010002030f021601"
                             "0002030f0316010002030f0416010002030f0516010002030f0616010002030f07"
                             "16010002030f0816010002030f0916010001"),
                         .poll_final = true,
                         .recv_seq = 4,
                         .send_seq = 3},
             true)},
      {"hdlc-dec-ui-han-real",
       "7ea2434108831385ebe6e7000f4000000000011b020209060000010000ff090c07e30c1001073b28ff8000ff"
       "020309060100010700ff060000046202020f00161b020309060100020700ff060000000002020f00161b0203"
       "09060100030700ff06000005e302020f00161d020309060100040700ff060000000002020f00161d02030906"
       "01001f0700ff10000002020fff1621020309060100330700ff10004b02020fff1621020309060100470700ff"
       "10000002020fff1621020309060100200700ff12090302020fff1623020309060100340700ff1209c302020f"
       "ff1623020309060100480700ff12090402020fff1623020309060100150700ff060000000002020f00161b02"
       "0309060100160700ff060000000002020f00161b020309060100170700ff060000000002020f00161d020309"
       "060100180700ff060000000002020f00161d020309060100290700ff060000046202020f00161b0203090601"
       "002a0700ff060000000002020f00161b0203090601002b0700ff06000005e202020f00161d0203090601002c"
       "0700ff060000000002020f00161d0203090601003d0700ff060000000002020f00161b0203090601003e0700"
       "ff060000000002020f00161b0203090601003f0700ff060000000002020f00161d020309060100400700ff06"
       "0000000002020f00161d020309060100010800ff060099598602020f00161e020309060100020800ff060000"
       "000802020f00161e020309060100030800ff060064ed4b02020f001620020309060100040800ff0600000005"
       "02020f001620be407e",
       frame(one(32), two(577),
             UnnumberedInformation{
                 .pdu = from_hex(
                     "e6e7000f4000000000011b020209060000010000ff090c07e30c1001073b28ff8000ff0203"
                     "09060100010700ff060000046202020f00161b020309060100020700ff060000000002020f"
                     "00161b020309060100030700ff06000005e302020f00161d020309060100040700ff060000"
                     "000002020f00161d0203090601001f0700ff10000002020fff1621020309060100330700ff"
                     "10004b02020fff1621020309060100470700ff10000002020fff1621020309060100200700"
                     "ff12090302020fff1623020309060100340700ff1209c302020fff16230203090601004807"
                     "00ff12090402020fff1623020309060100150700ff060000000002020f00161b0203090601"
                     "00160700ff060000000002020f00161b020309060100170700ff060000000002020f00161d"
                     "020309060100180700ff060000000002020f00161d020309060100290700ff060000046202"
                     "020f00161b0203090601002a0700ff060000000002020f00161b0203090601002b0700ff06"
                     "000005e202020f00161d0203090601002c0700ff060000000002020f00161d020309060100"
                     "3d0700ff060000000002020f00161b0203090601003e0700ff060000000002020f00161b02"
                     "03090601003f0700ff060000000002020f00161d020309060100400700ff06000000000202"
                     "0f00161d020309060100010800ff060099598602020f00161e020309060100020800ff0600"
                     "00000802020f00161e020309060100030800ff060064ed4b02020f00162002030906010004"
                     "0800ff060000000502020f001620"),
                 .poll_final = true})},
      {"hdlc-dec-amshan-frame-with-flag-sequence-character-in-info",
       "7ea027010201105a87e6e7000f40000000090c07e4020f06011922ff8000000201060000157eea5e7e",
       frame(one(0), two(128),
             Information{.pdu = from_hex("e6e7000f40000000090c07e4020f06011922ff800000020106000015"
                                         "7e"),
                         .poll_final = true,
                         .recv_seq = 0,
                         .send_seq = 0})},
      {"hdlc-dec-amshan-frame-short-info", "7ea00c0102011027a00201e7de7e",
       frame(
           one(0), two(128),
           Information{.pdu = from_hex("0201"), .poll_final = true, .recv_seq = 0, .send_seq = 0})},
      {"hdlc-dec-amshan-frame-with-escape-character-in-info",
       "7ea02a410883130413e6e7000f40000000000101020309060100010700ff060000067d02020f00161b1c057e",
       frame(
           one(32), two(577),
           UnnumberedInformation{
               .pdu = from_hex("e6e7000f40000000000101020309060100010700ff060000067d02020f00161b"),
               .poll_final = true})},
  };
}

TEST(DecodeFrame, CapturedFramesDecodeAndEncodeBack) {
  for (const CaptureCase& c : captured_frames()) {
    SCOPED_TRACE(c.id);
    const Bytes wire = from_hex(c.wire);
    ByteBuffer buffer(wire);
    EXPECT_EQ(decode_once(buffer), gives(c.frame));
    EXPECT_EQ(to_hex(buffer.view()), "7E");
    // A second call on the lone closing flag must neither report an error nor give the frame
    // again.
    EXPECT_EQ(decode_once(buffer), not_yet());
    // Encodes the expected frame and not the decoded one, so the encoder is tested even when
    // decoding has gone wrong.
    EXPECT_EQ(to_hex(encode(c.frame)), to_hex(wire));
  }
}

// Every cut of a valid frame short of its closing byte is "not yet" and keeps
// every byte; the whole frame decodes.
TEST(DecodeFrame, EveryTruncationOfAValidFrameWaits) {
  // The captures are joined by short frames that lie around the 9 and 14 byte thresholds, where
  // the decoder begins to look at more of the frame.
  std::vector<Bytes> frames;
  for (const CaptureCase& c : captured_frames()) frames.push_back(from_hex(c.wire));
  frames.push_back(from_hex("7E A0 07 03 21 93 0F 01 7E"));
  frames.push_back(from_hex("7E A0 0C 03 21 10 89 77 E6 E6 00 46 AD 7E"));
  frames.push_back(assemble("7E [{A0 09 21 03 63}] 7E"));
  // This frame has 15 bytes in all, so the cut at 14 bytes sets off the early header check on a
  // Disconnect, which has no HCS.
  frames.push_back(assemble("7E [A0 0D 00 00 00 03 00 02 00 01 43] 7E"));
  // With two four-byte addresses the HCS ends exactly at the 14th byte, so the cut there is the
  // shortest one at which it can be read and compared.
  frames.push_back(assemble("7E [{A0 10 00 00 00 03 00 02 00 01 10} 55] 7E"));
  for (const Bytes& wire : frames) {
    // Shows at most 16 bytes of the frame in the trace. The minimum is needed because first() must
    // not be asked for more bytes than the view has, and the shortest frame has 9.
    SCOPED_TRACE(to_hex(ByteView(wire).first(std::min<std::size_t>(wire.size(), 16))));
    // Runs from the empty buffer up to the frame without its last byte.
    for (std::size_t cut = 0; cut < wire.size(); ++cut) {
      SCOPED_TRACE(cut);
      ByteBuffer buffer(ByteView(wire).first(cut));
      // The assertion leaves the test at the first wrong cut; going on would repeat the failure
      // for hundreds of cuts of the longer captures.
      ASSERT_EQ(decode_once(buffer), not_yet());
      // The wire starts with its flag, so there is no garbage that the decoder could drop, and the
      // size must not change.
      ASSERT_EQ(buffer.size(), cut);
    }
    ByteBuffer buffer(wire);
    const Outcome outcome = decode_once(buffer);
    // Only the presence of a frame is checked here; the contents of the captures are compared in
    // CapturedFramesDecodeAndEncodeBack.
    EXPECT_TRUE(outcome.frame.has_value()) << outcome.error;
  }
}

// A damaged header waits until 14 bytes are in, then costs exactly its flag.
TEST(DecodeFrame, EveryTruncationOfADamagedHeader) {
  // The length 0x20 would need 34 bytes and only 20 are given, so no cut is a complete frame and
  // the error can come only from the early header check. The unknown control byte 0x99 is already
  // there at 6 bytes, yet it must not be reported before 14.
  const Bytes wire = from_hex("7E A0 20 03 21 99 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  // Unlike the loop over valid frames, this one includes the full size, as the whole array is
  // still an incomplete frame.
  for (std::size_t cut = 0; cut <= wire.size(); ++cut) {
    SCOPED_TRACE(cut);
    ByteBuffer buffer(ByteView(wire).first(cut));
    if (cut < 14) {
      EXPECT_EQ(decode_once(buffer), not_yet());
      EXPECT_EQ(buffer.size(), cut);
    } else {
      EXPECT_EQ(decode_once(buffer), fails("Unknown control byte"));
      // Just the flag is gone. The zeros that follow can't begin a frame, but they stay until the
      // next call searches them.
      EXPECT_EQ(buffer.size(), cut - 1);
    }
  }
}

TEST(DecodeFrame, TheLargestFrameDecodesOnceItsLengthPlusTwoBytesAreIn) {
  // Segmentation uses a bit next to the length in the same two bytes, so the largest length is
  // tried with that bit clear and set.
  for (const bool segmented : {false, true}) {
    SCOPED_TRACE(segmented);
    // Not const, because the builder leaves segmented clear and the test sets it afterwards. The
    // pdu consists of flag values only, so a decoder that looked for the closing flag would stop
    // far too early.
    platform::Result<HdlcFrame> built =
        build_information_frame(one(1), one(16), Bytes(2038, 0x7E), 6, 1);
    ASSERT_TRUE(built);
    built->segmented = segmented;
    const Bytes wire = encode(*built);
    ASSERT_EQ(wire.size(), 2049U);
    // 0xAF is 0xA0 with the segmentation bit 0x08 and the top three length bits 0x07; without
    // segmentation it is 0xA7.
    ASSERT_EQ(wire[1], segmented ? 0xAF : 0xA7);
    ASSERT_EQ(wire[2], 0xFF);

    // The length is 2047, so 2048 bytes hold the opening flag and the whole frame up to its FCS,
    // and just the closing byte is missing.
    ByteBuffer buffer(ByteView(wire).first(2048));
    EXPECT_EQ(decode_once(buffer), not_yet());
    EXPECT_EQ(buffer.size(), 2048U);
    buffer.append(ByteView(wire).subspan(2048));
    EXPECT_EQ(decode_once(buffer), gives(*built));
    EXPECT_EQ(to_hex(buffer.view()), "7E");
  }
}

// A long stream of valid frames of every kind, form and size, mixed with
// garbage and damaged frames, fed in pieces.
class MixedStream {
 public:
  // Of the six equally likely draws, two add garbage, one adds a damaged frame and three add a
  // valid one. The stream is complete when the constructor returns and doesn't change later.
  explicit MixedStream(std::uint32_t seed) : random_(seed) {
    for (int item = 0; item < 400; ++item) {
      switch (pick(0, 5)) {
        case 0:
        case 1: add_garbage(); break;
        case 2: add_damaged_frame(); break;
        default: add_valid_frame(); break;
      }
    }
    // The test relies on this: after the last piece the buffer must hold exactly the closing flag,
    // which garbage at the end would not ensure.
    add_valid_frame();  // the stream ends on a whole frame
  }

  [[nodiscard]] const Bytes& bytes() const { return bytes_; }
  // In stream order, which is the order in which the decoder has to give them.
  [[nodiscard]] const std::vector<HdlcFrame>& valid_frames() const { return valid_; }
  // Also the number of errors expected from the decoder, as each damaged frame must cause exactly
  // one.
  [[nodiscard]] std::size_t damaged_frames() const { return damaged_; }
  // Both ends are included. Each draw advances random_, so adding, removing or reordering calls
  // changes everything generated after them. The sequence for a seed may also differ between
  // standard libraries, because the standard leaves the distribution's method open.
  std::size_t pick(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random_);
  }

 private:
  // Draws the form first and then a value from the full range of that form, at seven bits per
  // byte. Small values turn up in the long forms too, so a decoder that shortened an address to
  // fit its value would fail the comparison.
  HdlcAddress random_address() {
    switch (pick(0, 2)) {
      case 0: return one(static_cast<std::uint32_t>(pick(0, 0x7F)));
      case 1: return two(static_cast<std::uint32_t>(pick(0, 0x3FFF)));
      default: return four(static_cast<std::uint32_t>(pick(0, 0x0FFFFFFF)));
    }
  }

  Bytes random_bytes(std::size_t max) {
    // One call in eight may go up to max and the others stop at 64, which keeps the stream short
    // but still tries large frames. A size of 0 is possible and gives an empty information field.
    Bytes bytes(pick(0, pick(0, 7) == 0 ? max : 64));
    for (std::uint8_t& byte : bytes) {
      // Draws again on a flag value only while no_flags_ is set; valid frames may have 0x7E in
      // their information.
      do {
        byte = static_cast<std::uint8_t>(pick(0, 255));
      } while (no_flags_ && byte == kFlag);
    }
    return bytes;
  }

  HdlcFrame random_frame() {
    const HdlcAddress dst = random_address();
    const HdlcAddress src = random_address();
    const bool poll_final = pick(0, 1) == 1;
    const auto seq = [this] { return static_cast<std::uint8_t>(pick(0, 7)); };
    // Room for the information of the longest header within the 2047 limit.
    const std::size_t max_pdu = 2032;
    HdlcFramePayload payload;
    // The cast needs the kinds to be numbered from 0 without gaps. There is no default case, so a
    // kind added later needs a case here; until then its draws would leave payload at its default
    // value.
    switch (static_cast<ControlFrameTypes>(pick(0, kControlFrameTypeCount - 1))) {
      case ControlFrameTypes::Information:
        // Items in braces are evaluated from left to right, so N(R) is drawn before N(S) with any
        // compiler. The arguments of a function call would not have this guarantee.
        payload = Information{random_bytes(max_pdu), poll_final, seq(), seq()};
        break;
      case ControlFrameTypes::ReceiveReady: payload = ReceiveReady{poll_final, seq()}; break;
      case ControlFrameTypes::ReceiveNotReady: payload = ReceiveNotReady{poll_final, seq()}; break;
      case ControlFrameTypes::Snrm: payload = Snrm{poll_final}; break;
      case ControlFrameTypes::Disconnect: payload = Disconnect{poll_final}; break;
      case ControlFrameTypes::UnnumberedAck: payload = UnnumberedAck{poll_final}; break;
      case ControlFrameTypes::UnnumberedAckWithInformation:
        payload = UnnumberedAckWithInformation{random_bytes(max_pdu), poll_final};
        break;
      case ControlFrameTypes::DisconnectedMode: payload = DisconnectedMode{poll_final}; break;
      case ControlFrameTypes::FrameRejected:
        payload = FrameRejected{random_bytes(max_pdu), poll_final};
        break;
      case ControlFrameTypes::UnnumberedInformation:
        payload = UnnumberedInformation{random_bytes(max_pdu), poll_final};
        break;
    }
    // About one frame in four is marked as segmented, whatever its kind.
    return frame(dst, src, std::move(payload), pick(0, 3) == 0);
  }

  // A frame that follows a closing flag may share it as its opening flag.
  void add_frame_bytes(const Bytes& wire) {
    // The test for empty comes first because back() needs at least one byte. It doesn't matter
    // what wrote the last flag: one that ends garbage or a damaged frame can open the new frame as
    // well.
    const bool share_flag = !bytes_.empty() && bytes_.back() == kFlag && pick(0, 2) == 0;
    // When the flag is shared, the frame's own opening flag is left out and the rest is copied.
    bytes_.insert(bytes_.end(), wire.begin() + (share_flag ? 1 : 0), wire.end());
  }

  void add_valid_frame() {
    HdlcFrame f = random_frame();
    // The frame is encoded before it is moved into the list, as its pdu may be gone after the
    // move.
    add_frame_bytes(encode(f));
    valid_.push_back(std::move(f));
  }

  // Garbage never holds a frame start: no byte with high four bits 0xA, so
  // not even a flag that ends a damaged frame can open one.
  void add_garbage() {
    const std::size_t size = pick(1, 40);
    for (std::size_t i = 0; i < size; ++i) {
      std::uint8_t byte = 0;
      do {
        // About one byte in six is made a flag on purpose, so the stream has many flags that are
        // followed by something other than a format byte. The loop rejects 0xA0 to 0xAF, whichever
        // way the byte was drawn.
        byte = pick(0, 5) == 0 ? kFlag : static_cast<std::uint8_t>(pick(0, 255));
      } while ((byte & 0xF0U) == 0xA0U);
      bytes_.push_back(byte);
    }
  }

  // A valid frame with one byte after its format field changed. Whether the
  // decoder sees it whole (and consumes it) or refuses its header early (and
  // searches on through its bytes), it must give exactly one error and lose
  // nothing that follows; so its bytes between the flags hold no 0x7E.
  // Half the damage hits the header (addresses, control, HCS), which the
  // decoder may refuse before the frame is complete.
  void add_damaged_frame() {
    // Holds for all random_bytes calls until the end of this function, so that random information
    // doesn't bring in flags.
    no_flags_ = true;
    for (;;) {
      Bytes wire = encode(random_frame());
      // The index of the last FCS byte: the closing flag is at size - 1.
      const std::size_t last = wire.size() - 2;
      // Index 3 is the first byte after the flag and the two format bytes, so the length stays
      // right and the decoder knows where the frame ends. Half of the draws stop at index 13, the
      // last byte of the longest header; in a 9-byte Snrm the minimum lowers this to 7.
      const std::size_t at = pick(3, pick(0, 1) == 0 ? std::min<std::size_t>(13, last) : last);
      // XOR with a value from 1 to 255 changes at least one bit. The change spans at most eight
      // neighbouring bits, which a 16-bit CRC detects without exception, so the damage can't pass
      // as a valid frame.
      wire[at] = static_cast<std::uint8_t>(wire[at] ^ pick(1, 255));
      // Addresses, the length byte, the check sequences or the damage itself can still produce
      // 0x7E. The search covers the bytes between the two flags and returns the end of that range
      // if there is none; otherwise the frame is thrown away and a new one is drawn.
      if (std::find(wire.begin() + 1, wire.end() - 1, kFlag) != wire.end() - 1) continue;
      add_frame_bytes(wire);
      ++damaged_;
      break;
    }
    // Without this reset the valid frames added later would have no flag values in their
    // information, and the stream would no longer test them.
    no_flags_ = false;
  }

  // The one source of chance for the contents of the stream and, through pick(), for the sizes of
  // the pieces in which the test feeds it.
  std::mt19937 random_;
  Bytes bytes_;
  std::vector<HdlcFrame> valid_;
  std::size_t damaged_ = 0;
  bool no_flags_ = false;
};

// Errors are only counted, because the text depends on which byte was damaged and on whether the
// decoder saw the whole frame or just its header.
struct Collected {
  std::vector<HdlcFrame> frames;
  std::size_t errors = 0;
};

// Appends each piece and decodes until "not yet" after each.
void feed(ByteBuffer& buffer, ByteView piece, Collected& collected) {
  buffer.append(piece);
  // The loop ends because a frame or an error takes at least the opening flag out of the buffer,
  // so the buffer shrinks until no more can be decoded.
  for (;;) {
    platform::Result<std::optional<HdlcFrame>> result = decode_frame(buffer);
    if (!result) {
      ++collected.errors;
      // An error doesn't end the decoding: the bad bytes have been consumed, and valid frames may
      // already be waiting behind them.
      continue;
    }
    // Not yet: the bytes stay in the buffer and the next piece is added to them.
    if (!result->has_value()) return;
    collected.frames.push_back(std::move(**result));
  }
}

TEST(DecodeFrame, MixedStreamInRandomPiecesGivesEveryValidFrameOnceInOrder) {
  // Fixed seeds make a failure repeatable, and the trace names the seed to run again.
  for (const std::uint32_t seed : {1U, 2U, 3U, 20240601U}) {
    SCOPED_TRACE(seed);
    MixedStream stream(seed);
    // A view into the stream's own bytes, which stay unchanged while pick() is called on the same
    // object for the piece sizes.
    const ByteView bytes(stream.bytes());
    // A maximum of 1 feeds single bytes, so each frame is cut at each position; 17 cuts within
    // headers and short frames; 700 and the full size often put many frames into one piece.
    for (const std::size_t max_piece :
         {std::size_t{1}, std::size_t{17}, std::size_t{700}, bytes.size()}) {
      SCOPED_TRACE(max_piece);
      ByteBuffer buffer;
      Collected collected;
      for (std::size_t at = 0; at < bytes.size();) {
        // The minimum with the bytes that are left keeps subspan within the view for the last
        // piece, and as the size is at least 1 the loop moves on.
        const std::size_t size = std::min(stream.pick(1, max_piece), bytes.size() - at);
        feed(buffer, bytes.subspan(at, size), collected);
        at += size;
      }
      // Has to be an assertion: the loop below uses the indexes of the collected frames on the
      // valid ones and would read past their end if the decoder gave too many.
      ASSERT_EQ(collected.frames.size(), stream.valid_frames().size());
      for (std::size_t i = 0; i < collected.frames.size(); ++i) {
        // Compares by position, so a frame that was lost, doubled or out of place is reported at
        // the first index where the two lists differ.
        ASSERT_EQ(collected.frames[i], stream.valid_frames()[i]) << "frame " << i;
      }
      // One error per damaged frame, however the stream was cut: fewer would mean that damage went
      // unnoticed, more that the rest of a bad frame was taken for another one.
      EXPECT_EQ(collected.errors, stream.damaged_frames());
      EXPECT_EQ(to_hex(buffer.view()), "7E");
    }
  }
}

}  // namespace
}  // namespace hdlc
