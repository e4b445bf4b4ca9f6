/*
 * Feeds GET, READ and AARE response bytes to decode_cosem_pdu and compares either the decoded
 * CosemPdu or the exact error text. Hex strings become Bytes, are wrapped in a ByteBuffer, and
 * come back as a Result that holds a PDU or an error. One test keeps a single buffer over several
 * calls to show that nothing carries over; the others get a new buffer for each call and share no
 * state. The table-driven tests put the case name into a scoped trace, so a failure names its row.
 * Error wording is compared literally, so rewording a message in the decoder breaks tests here.
 */
#include "dlms/src/response_decoder.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/src/bytes.hpp"
#include "test_hex.hpp"

namespace dlms {
namespace {

using platform::ByteBuffer;
using platform::Bytes;
using test_support::from_hex;

// Runs the decoder over `bytes` in a fresh receive buffer and checks that the
// buffer is left empty, whatever the outcome.
platform::Result<CosemPdu> decode_bytes(const Bytes& bytes) {
  ByteBuffer buffer(bytes);
  auto result = decode_cosem_pdu(buffer);
  // EXPECT is needed here: a fatal ASSERT returns without a value, which does not compile in a
  // function that returns a Result. The caller still gets the outcome after a failed check.
  EXPECT_TRUE(buffer.empty()) << buffer.size() << " bytes left in the receive buffer";
  return result;
}

platform::Result<CosemPdu> decode_hex(std::string_view hex) {
  return decode_bytes(from_hex(hex));
}

// Accepts either outcome, so it can be streamed into ASSERT_TRUE and ASSERT_FALSE alike. The value
// is dereferenced only when the Result holds one; otherwise the whole error chain is printed,
// which shows inner reasons that the outer text hides.
std::string text_of(const platform::Result<CosemPdu>& result) {
  return result ? debug_text(*result) : "error: " + result.error().chain_text();
}

// Takes the bytes expected after the seven-byte prefix: three for the LLC header, then tag C4,
// response type, invoke id and result choice. The type byte inside the data, such as 09 or 11, is
// kept because the decoder does not interpret the data.
GetResponsePdu get_data(std::string_view hex) {
  return GetResponsePdu{ResponseData{from_hex(hex)}};
}
// Takes the raw data without their length prefix, since the decoder consumes that prefix, whereas
// get_data keeps whatever follows the choice byte.
GetResponseWithDataBlockPdu get_block(std::uint32_t number, bool last, std::string_view hex) {
  return GetResponseWithDataBlockPdu{DataBlock{number, last, from_hex(hex)}};
}
// Data start after the count and choice bytes. For choice 02 the decoder skips four further bytes:
// 01 02 AA BB CC DD 09 01 41 leaves 09 01 41.
ReadResponsePdu read_data(std::string_view hex) {
  return ReadResponsePdu{ResponseData{from_hex(hex)}};
}

// The expected member has the general CosemPdu type, so the three helpers above, which return
// different PDU types, can fill rows of one table.
struct DecodeCase {
  const char* name;
  const char* input_hex;
  CosemPdu expected;
};

TEST(DecodeCosemPdu, DecodesGetAndReadResponses) {
  // In the block rows the bytes after the invoke id are the last-block flag, a four-byte
  // big-endian block number, the result choice and the length. For C1 01 00 00 00 07 00 82 00 02
  // AA BB CC this gives last = true, number 7, choice 0 and length 2, so AA BB is kept and CC is
  // dropped.
  const DecodeCase cases[] = {
      // Get-Response-Normal: the invoke-id-and-priority byte C1 is not compared.
      {"normal, data", "E6 E7 00 C4 01 C1 00 09 02 12 34", get_data("09 02 12 34")},
      {"normal, nothing after the choice", "E6 E7 00 C4 01 C1 00", get_data("")},
      {"normal, any invoke id", "E6 E7 00 C4 01 07 00 11 05", get_data("11 05")},
      // Oracle capture get-resp-normal-u32 (peer test suite): double-long-unsigned 5009.
      {"normal, captured u32", "e6e700c401c1000600001391", get_data("06 00 00 13 91")},
      // Two responses in one call: the data holds the rest of the first and all
      // of the second.
      {"two responses at once", "E6 E7 00 C4 01 C1 00 11 05 C4 01 C1 00 11 06",
       get_data("11 05 C4 01 C1 00 11 06")},
      // Get-Response-With-Datablock: the raw data are exactly the bytes the A-XDR
      // length announces; bytes after them are not part of the block.
      {"block, short length", "E6 E7 00 C4 02 C1 00 00 00 00 01 00 04 31 32 33 34",
       get_block(1, false, "31 32 33 34")},
      {"block, one byte announced, tail dropped", "E6 E7 00 C4 02 C1 00 00 00 00 03 00 01 AA BB",
       get_block(3, false, "AA")},
      {"block, 81 length", "E6 E7 00 C4 02 C1 00 00 00 00 02 00 81 03 AA BB CC",
       get_block(2, false, "AA BB CC")},
      {"block, 82 length", "E6 E7 00 C4 02 C1 01 00 00 00 07 00 82 00 02 AA BB CC",
       get_block(7, true, "AA BB")},
      {"block, 84 length, any non-zero last-block byte",
       "E6 E7 00 C4 02 C1 05 FF FF FF FF 00 84 00 00 00 02 DD EE",
       get_block(4294967295U, true, "DD EE")},
      {"block, empty last block", "E6 E7 00 C4 02 C1 01 00 00 00 02 00 00", get_block(2, true, "")},
      // A peer server ends a transfer with an empty last block and a tail.
      {"block, empty last block with a tail",
       "E6 E7 00 C4 02 C1 01 00 00 00 02 00 00 01 02 03 04 05 06 07 08 09 0A 0B",
       get_block(2, true, "")},
      {"block, 82 length of zero", "E6 E7 00 C4 02 C1 01 00 00 00 03 00 82 00 00 05",
       get_block(3, true, "")},
      // Read-Response: only the first result is read; its data keep the bytes of
      // the further results.
      {"read, data of two results", "E6 E7 00 0C 02 00 11 05 00 12 00 07",
       read_data("11 05 00 12 00 07")},
      {"read, data-block-result", "E6 E7 00 0C 01 02 AA BB CC DD 09 01 41", read_data("09 01 41")},
      {"read, empty data", "E6 E7 00 0C 01 00", read_data("")},
      {"read, data-block-result without data", "E6 E7 00 0C 01 02 AA BB CC DD", read_data("")},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_hex(c.input_hex);
    // The fatal check protects the dereference below it. It also ends the test, so rows after a
    // refused input are not run, while a mere mismatch in the next check lets the loop go on.
    ASSERT_TRUE(result) << text_of(result);
    EXPECT_EQ(*result, c.expected) << text_of(result);
  }
}

// 0x80, 0x83 and 0x85 to 0xFF are A-XDR lengths of their own: the block takes
// exactly that many bytes and drops what follows.
TEST(DecodeCosemPdu, TakesALengthByteOfItsOwnAsTheBlockSize) {
  for (const std::size_t length : {0x80U, 0x83U, 0xFFU}) {
    SCOPED_TRACE(length);
    // Twelve bytes up to and including the result choice: last-block flag 00, block number 00 00
    // 01 00 = 256, choice 00. The length byte pushed next therefore has index 12 and the raw data
    // start at index 13.
    Bytes input = from_hex("E6 E7 00 C4 02 C1 00 00 00 01 00 00");
    input.push_back(static_cast<std::uint8_t>(length));
    // The loop runs to length inclusive, so it writes one byte more than announced; that extra
    // byte is the tail the decoder has to drop. The highest value written is 255, which still fits
    // the cast.
    for (std::size_t i = 0; i <= length; ++i) input.push_back(static_cast<std::uint8_t>(i));
    const auto result = decode_bytes(input);
    ASSERT_TRUE(result) << text_of(result);
    // Skips the 13 header bytes and leaves out the tail byte. For 0x80 the input has 142 bytes and
    // 128 of them are expected.
    const Bytes expected(input.begin() + 13, input.end() - 1);
    const CosemPdu block{GetResponseWithDataBlockPdu{DataBlock{256, false, expected}}};
    EXPECT_EQ(*result, block);
    // Two bytes have to go: the first is the tail, and only the second shortens the block. For
    // 0x80 this leaves 127 raw bytes where 128 are announced.
    input.resize(input.size() - 2);  // one byte short of the announced length
    const auto cut = decode_bytes(input);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().text(), "Unsupported data received");
  }
}

// The meaning of the message depends on the test using the row: it is the outer error text in
// RefusesWithTheMessageTheCallerSees, and the text of the cause in the GET-failure and
// AARE-failure tests.
struct FailureCase {
  const char* name;
  const char* input_hex;
  const char* message;
};

// The rows follow the order in which the decoder gives up: LLC header, presence of an APDU, tag,
// then body. Tags are refused in two ways: 05, 60 and C0 are known commands that are not expected
// here, while 02 and E8 are unknown and are reported in decimal, E8 as 232.
TEST(DecodeCosemPdu, RefusesWithTheMessageTheCallerSees) {
  const FailureCase cases[] = {
      {"empty input", "", "Bad LLC bytes received"},
      {"one byte", "E6", "Bad LLC bytes received"},
      {"two bytes", "E6 E7", "Bad LLC bytes received"},
      {"request LLC header", "E6 E6 00 C4 01 C1 00 09 02 12 34", "Bad LLC bytes received"},
      {"LLC quality not zero", "E6 E7 01 C4 01 C1 00 09 02 12 34", "Bad LLC bytes received"},
      {"LLC header alone", "E6 E7 00", "No APDU after the LLC header"},
      {"unknown tag 0x02", "E6 E7 00 02 01 02", "Unsupported Dlms Command: 2"},
      {"unknown tag 0xE8", "E6 E7 00 E8", "Unsupported Dlms Command: 232"},
      {"read request tag", "E6 E7 00 05 01 02", "Unexpected command received"},
      {"AARQ tag", "E6 E7 00 60 00", "Unexpected command received"},
      {"GET request tag", "E6 E7 00 C0 01 C1 00 01", "Unexpected command received"},
      // Data-access results are not wrapped: their text is what the caller sees.
      {"normal, undefined object", "E6 E7 00 C4 01 C1 01 04",
       "Data access error: Undefined object"},
      {"normal, other reason", "E6 E7 00 C4 01 C1 01 FA", "Data access error: Other"},
      // Oracle captures get-resp-normal-hardware-fault and get-resp-block-with-error.
      {"normal, captured hardware fault", "e6e700c401c10101", "Data access error: Hardware fault"},
      {"block, captured hardware fault", "e6e700c402c101000000130101",
       "Data access error: Hardware fault"},
      {"read, read/write denied", "E6 E7 00 0C 01 01 03", "Data access error: Read/Write denied"},
      {"read, success as a result", "E6 E7 00 0C 01 01 00", "Data access error: Success"},
      // Everything else about a GET or READ body shows one fixed sentence.
      {"normal, code 5 is no data-access result", "E6 E7 00 C4 01 C1 01 05",
       "Unsupported data received"},
      {"normal, result choice 2", "E6 E7 00 C4 01 C1 02", "Unsupported data received"},
      {"response type 0", "E6 E7 00 C4 00 C1 00", "Unsupported data received"},
      {"response type 4", "E6 E7 00 C4 04 C1 00", "Unsupported data received"},
      {"with list", "E6 E7 00 C4 03 C1 02 00 11 05 00 11 06", "Unsupported data received"},
      // Oracle capture get-resp-with-list-real: meter id and date-time.
      {"with list, captured",
       "e6e700c403c10200091049534b3130333037373737363433363600090c07e50603040e091700ffc400",
       "Unsupported data received"},
      {"GET, tag alone", "E6 E7 00 C4", "Unsupported data received"},
      {"GET, no invoke id", "E6 E7 00 C4 01", "Unsupported data received"},
      {"normal, no result choice", "E6 E7 00 C4 01 C1", "Unsupported data received"},
      {"normal, no data-access code", "E6 E7 00 C4 01 C1 01", "Unsupported data received"},
      {"block, no last-block byte", "E6 E7 00 C4 02 C1", "Unsupported data received"},
      {"block, short block number", "E6 E7 00 C4 02 C1 01 00 00 00", "Unsupported data received"},
      {"block, no result choice", "E6 E7 00 C4 02 C1 01 00 00 00 07", "Unsupported data received"},
      {"block, no length byte", "E6 E7 00 C4 02 C1 01 00 00 00 07 00", "Unsupported data received"},
      {"block, 81 without its byte", "E6 E7 00 C4 02 C1 01 00 00 00 07 00 81",
       "Unsupported data received"},
      {"block, 82 with one byte", "E6 E7 00 C4 02 C1 01 00 00 00 07 00 82 01",
       "Unsupported data received"},
      {"block, 84 with three bytes", "E6 E7 00 C4 02 C1 01 00 00 00 07 00 84 00 00 01",
       "Unsupported data received"},
      // Fewer raw-data bytes than announced: a block cut short is no block.
      {"block, 256 announced, 2 present", "E6 E7 00 C4 02 C1 01 00 00 00 07 00 82 01 00 AA BB",
       "Unsupported data received"},
      {"block, 128 announced, 1 present", "E6 E7 00 C4 02 C1 01 00 00 00 07 00 80 AA",
       "Unsupported data received"},
      {"block, 82 length cut", "E6 E7 00 C4 02 C1 01 00 00 00 07 00 82 00",
       "Unsupported data received"},
      {"block, 5 announced, none present", "E6 E7 00 C4 02 C1 01 00 00 00 03 00 82 00 05",
       "Unsupported data received"},
      {"block, 4 announced, 3 present", "E6 E7 00 C4 02 C1 00 00 00 00 01 00 04 31 32 33",
       "Unsupported data received"},
      {"block, result choice 2", "E6 E7 00 C4 02 C1 01 00 00 00 07 02 00",
       "Unsupported data received"},
      {"block, no data-access code", "E6 E7 00 C4 02 C1 01 00 00 00 07 01",
       "Unsupported data received"},
      {"read, block-number choice", "E6 E7 00 0C 01 03", "Unsupported data received"},
      {"read, choice 4", "E6 E7 00 0C 01 04 00", "Unsupported data received"},
      {"read, code 5 is no data-access result", "E6 E7 00 0C 01 01 05",
       "Unsupported data received"},
      {"read, tag alone", "E6 E7 00 0C", "Unsupported data received"},
      {"read, no result choice", "E6 E7 00 0C 01", "Unsupported data received"},
      {"read, no data-access code", "E6 E7 00 0C 01 01", "Unsupported data received"},
      {"read, data-block-result cut short", "E6 E7 00 0C 01 02 AA BB CC",
       "Unsupported data received"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_hex(c.input_hex);
    ASSERT_FALSE(result) << text_of(result);
    // Compares only the outermost text. Whether an inner cause is attached is checked by the two
    // tests that follow.
    EXPECT_EQ(result.error().text(), c.message);
  }
}

// Complements the table above: the fixed sentence stays outermost, and the specific reason has to
// be reachable through cause(). Losing the cause would go unnoticed by the tests that look at
// text() alone.
TEST(DecodeCosemPdu, GetFailuresKeepTheInnerReasonBehindTheContext) {
  const FailureCase cases[] = {
      {"response type", "E6 E7 00 C4 07 C1 00", "Invalid get response received"},
      {"with list", "E6 E7 00 C4 03 C1 01 00 11 05", "Unexpected response received"},
      {"result choice", "E6 E7 00 C4 01 C1 02", "Invalid get data result received"},
      {"data-access code", "E6 E7 00 C4 01 C1 01 05", "Invalid value for Data Access Result"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_hex(c.input_hex);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), "Unsupported data received");
    // Has to be fatal, because the next line dereferences the cause.
    ASSERT_NE(result.error().cause(), nullptr);
    EXPECT_EQ(result.error().cause()->text(), c.message);
  }
}

// Unlike GET failures, refused READ bodies carry no cause at all, so code that reports errors must
// be ready for a null cause() behind the same outer text.
TEST(DecodeCosemPdu, ReadFailuresShowOnlyTheFixedSentence) {
  for (const char* hex : {"E6 E7 00 0C 01 03", "E6 E7 00 0C 01 04", "E6 E7 00 0C 01 01 05"}) {
    SCOPED_TRACE(hex);
    const auto result = decode_hex(hex);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), "Unsupported data received");
    EXPECT_EQ(result.error().cause(), nullptr);
  }
}

TEST(DecodeCosemPdu, EachCallDecodesOnlyItsOwnBytes) {
  // This buffer is used for all the calls below, where decode_bytes would create a new one each
  // time. Only this way can bytes left behind by one call disturb the next.
  ByteBuffer buffer;
  buffer.append(from_hex("E6 E7 00 02 01 02"));
  auto refused = decode_cosem_pdu(buffer);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "Unsupported Dlms Command: 2");
  // A refused call must also consume its input. If the refused bytes stayed, they would stand in
  // front of the valid response appended next and that one would be refused as well.
  EXPECT_TRUE(buffer.empty());

  buffer.append(from_hex("E6 E7 00 C4 01 C1 00 11 05"));
  auto decoded = decode_cosem_pdu(buffer);
  ASSERT_TRUE(decoded) << text_of(decoded);
  EXPECT_EQ(*decoded, CosemPdu{get_data("11 05")});
  EXPECT_TRUE(buffer.empty());

  // An APDU split over two calls: the first yields the partial data, the second
  // starts afresh and does not find an LLC header.
  buffer.append(from_hex("E6 E7 00 C4 01 C1 00 09 04 41"));
  // Succeeds although 09 04 announces four bytes and only 41 is present: the data of a normal
  // response are handed on without checking their inner length, so noticing the gap is left to
  // whoever parses them.
  auto first = decode_cosem_pdu(buffer);
  ASSERT_TRUE(first) << text_of(first);
  EXPECT_EQ(*first, CosemPdu{get_data("09 04 41")});
  buffer.append(from_hex("42 43 44"));
  auto second = decode_cosem_pdu(buffer);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().text(), "Bad LLC bytes received");
  EXPECT_TRUE(buffer.empty());
}

TEST(DecodeCosemPdu, CutGetResponseGivesAnErrorOrShorterData) {
  const Bytes whole = from_hex("E6 E7 00 C4 01 C1 00 09 02 12 34");
  // The bound is inclusive, so both the empty input and the complete eleven-byte response are
  // tried. Below 3 bytes the LLC header is incomplete, at 3 there is no APDU, at 4 to 6 the type,
  // invoke id or choice is missing, and from 7 on decoding succeeds.
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(length);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    const auto result = decode_bytes(cut);
    if (length < 3) {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().text(), "Bad LLC bytes received");
    } else if (length == 3) {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().text(), "No APDU after the LLC header");
    } else if (length < 7) {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().text(), "Unsupported data received");
    } else {
      ASSERT_TRUE(result) << text_of(result);
      // At length 7 this range is empty and the expected data are empty too; at length 8 it holds
      // the single byte 09.
      const Bytes data(cut.begin() + 7, cut.end());
      EXPECT_EQ(*result, CosemPdu{GetResponsePdu{ResponseData{data}}});
    }
  }
}

// Oracle capture get-resp-block19-last-real (peer test suite, load-profile data):
// block 19, the last, raw-data length 82 01 7C, then the tail of the profile.
constexpr const char* kCapturedLastBlock =
    "e6e700c402c101000000130082017c"
    "0600000654020400110606000005ed0600000654020400110606000005ed0600000654020400110606000005ed"
    "0600000654020400110606000005ed0600000654020400110606000005ed0600000654020400110606000005ed"
    "0600000654020400110606000005ed0600000654020400110606000005ed0600000654020400110606000005ed"
    "0600000654020400110606000005ed0600000654020400110606000005ed0600000654020400110606000005ed"
    "0600000654020400110606000005ed0600000654020400110606000005ed0600000654020400110606000005ed"
    "0600000654020400110606000005ed0600000654020400110606000005ed0600000654020400110606000005ed"
    "0600000654020400110606000005ed0600000654020400110606000005ed0600000654020400110606000005ed"
    "0600000654020400110606000005ed0600000654020400110606000005ed0600000654020400110606000005ed"
    "0600000654020400110606000005ed0600000654";

TEST(DecodeCosemPdu, DecodesACapturedLastBlock) {
  const Bytes input = from_hex(kCapturedLastBlock);
  const auto result = decode_bytes(input);
  ASSERT_TRUE(result) << text_of(result);
  // The pointer refers to the PDU stored inside result and is valid only while result lives. It is
  // null when another kind of PDU was decoded, hence the fatal check before its first use.
  const auto* pdu = std::get_if<GetResponseWithDataBlockPdu>(&*result);
  ASSERT_NE(pdu, nullptr) << text_of(result);
  EXPECT_EQ(pdu->block.block_number, 19U);
  EXPECT_TRUE(pdu->block.last_block);
  // Every byte after the 3-byte length, exactly the 0x017C bytes it announces.
  EXPECT_EQ(pdu->block.raw_data, Bytes(input.begin() + 15, input.end()));
  EXPECT_EQ(pdu->block.raw_data.size(), 380U);

  // Cut anywhere after the tag, the block is refused: no cut yields a block with
  // fewer bytes than the meter announced.
  for (std::size_t size = 4; size < input.size(); ++size) {
    SCOPED_TRACE(size);
    const auto cut =
        decode_bytes(Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(size)));
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().text(), "Unsupported data received");
  }
}

// --- AARE ---

// Oracle capture aare-from-real-iframe: the AARE of an HDLC I-frame a meter sent
// (peer test suite): accepted, no security, conformance 00 1E 1D, max PDU 0x04C8.
constexpr const char* kCapturedAare =
    "e6e7006129a109060760857405080101a203020100a305a103020100be10040e0800065f1f0400001e1d04c80007";

AareParameters captured_aare_parameters() {
  AareParameters parameters;
  // Holds only the object identifier's content bytes; the wrapper A1 09 and the identifier header
  // 06 07 are gone after decoding.
  parameters.application_context_name.content = from_hex("60 85 74 05 08 01 01");
  parameters.result = DlmsAssociationResult::Accepted;
  parameters.result_src_diagnostic = DlmsSourceDiagnostic::None;
  // The fourteen bytes inside the octet string: BE 10 and 04 0E are stripped, and 0E is the 14
  // that remain.
  parameters.user_information = from_hex("08 00 06 5F 1F 04 00 00 1E 1D 04 C8 00 07");
  return parameters;
}

TEST(DecodeCosemPdu, DecodesACapturedAareAndDropsWhatFollows) {
  const auto result = decode_hex(kCapturedAare);
  ASSERT_TRUE(result) << text_of(result);
  EXPECT_EQ(*result, CosemPdu{AarePdu{captured_aare_parameters()}}) << text_of(result);

  // The AARE announces 0x29 = 41 content bytes, and these alone mark its end. A GET response
  // appended here is discarded, whereas after a normal GET response the same bytes would become
  // part of its data.
  const auto followed = decode_hex(std::string(kCapturedAare) + "C4 01 C1 00 11 05 FF");
  ASSERT_TRUE(followed) << text_of(followed);
  EXPECT_EQ(*followed, CosemPdu{AarePdu{captured_aare_parameters()}});
}

TEST(DecodeCosemPdu, CutAareFailsWithInvalidPduLength) {
  const Bytes whole = from_hex(kCapturedAare);
  // Length 4 is the tag without its length byte. Every longer cut leaves fewer than the 41
  // announced content bytes, so the length check refuses it before the elements matter.
  for (std::size_t length = 4; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const auto result =
        decode_bytes(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), "Invalid pdu length");
  }
}

// The content of an AARE as a meter with high-level security (ECDSA) sends it in
// answer to its first association request: authentication required, the
// server's system title as responding AP title, the ACSE requirements, the
// mechanism name 2.16.756.5.8.2.7 and a 64-byte challenge. 134 bytes, more than
// the short BER length form can announce.
Bytes long_aare_content() {
  Bytes content = from_hex(
      "A1 09 06 07 60 85 74 05 08 01 01"
      "A2 03 02 01 00"
      "A3 05 A1 03 02 01 0E"
      "A4 0A 04 08 4D 4D 4D 00 00 BC 61 4E"
      "88 02 07 80"
      "89 07 60 85 74 05 08 02 07"
      "AA 42 80 40");
  // The AA element announces 0x42 = 66 bytes: 80 40 and then these 64. The count must stay 64 and
  // the loop must come before the user information, or the bytes of the BE element would be read
  // as part of the challenge.
  for (std::uint8_t i = 0; i < 64; ++i) content.push_back(i);
  const Bytes user_information = from_hex("BE 10 04 0E 08 00 06 5F 1F 04 00 00 1E 1D 04 C8 00 07");
  content.insert(content.end(), user_information.begin(), user_information.end());
  return content;
}

// The header is the LLC header, tag and length octets, taken as given. The length is not computed
// from the content, which lets tests announce a size that does not match.
Bytes with_header(std::string_view header_hex, const Bytes& content) {
  Bytes bytes = from_hex(header_hex);
  bytes.insert(bytes.end(), content.begin(), content.end());
  return bytes;
}

TEST(DecodeCosemPdu, ReadsTheAareLengthInBerLongForm) {
  const Bytes content = long_aare_content();
  ASSERT_EQ(content.size(), 0x86U);

  // 81 says that one length byte follows, and 86 is the 134 checked above.
  const auto result = decode_bytes(with_header("E6 E7 00 61 81 86", content));
  ASSERT_TRUE(result) << text_of(result);
  const auto* aare = std::get_if<AarePdu>(&*result);
  ASSERT_NE(aare, nullptr) << text_of(result);
  EXPECT_EQ(aare->parameters.result_src_diagnostic, DlmsSourceDiagnostic::AuthenticationRequired);
  ASSERT_TRUE(aare->parameters.mechanism_name.has_value());
  EXPECT_EQ(aare->parameters.mechanism_name->content, from_hex("60 85 74 05 08 02 07"));
  ASSERT_TRUE(aare->parameters.responding_authentication_value.has_value());
  // The AA element's content has 66 bytes, 80 40 and the 64-byte challenge. The stored data have
  // 65, so one byte besides the challenge remains in them and their size is not the challenge
  // size.
  EXPECT_EQ(aare->parameters.responding_authentication_value->data.size(), 65U);
  EXPECT_EQ(aare->parameters.user_information,
            from_hex("08 00 06 5F 1F 04 00 00 1E 1D 04 C8 00 07"));

  // The same AARE with a two-byte length, and followed by bytes that are dropped.
  const auto two_byte = decode_bytes(with_header("E6 E7 00 61 82 00 86", content));
  ASSERT_TRUE(two_byte) << text_of(two_byte);
  EXPECT_EQ(*two_byte, *result);
  Bytes followed = with_header("E6 E7 00 61 81 86", content);
  followed.push_back(0x00);
  const auto dropped = decode_bytes(followed);
  ASSERT_TRUE(dropped) << text_of(dropped);
  EXPECT_EQ(*dropped, *result);

  // More than 255 bytes: implementation information of 224 bytes after the
  // captured AARE's elements.
  const Bytes captured = from_hex(kCapturedAare);
  // Drops the LLC header, the tag and the single length byte, leaving the 41 content bytes. With
  // BD 81 E0 and its 224 bytes the total is 41 + 3 + 224 = 268 = 0x010C, a length that needs both
  // bytes of the 82 form.
  Bytes longer(captured.begin() + 5, captured.end());
  const Bytes information = from_hex("BD 81 E0");
  longer.insert(longer.end(), information.begin(), information.end());
  longer.insert(longer.end(), 224, 0x41);
  ASSERT_EQ(longer.size(), 0x010CU);
  const auto long_result = decode_bytes(with_header("E6 E7 00 61 82 01 0C", longer));
  ASSERT_TRUE(long_result) << text_of(long_result);
  const auto* long_aare = std::get_if<AarePdu>(&*long_result);
  ASSERT_NE(long_aare, nullptr);
  EXPECT_EQ(long_aare->parameters.implementation_information, Bytes(224, 0x41));
}

// BER length rules apply here, not those of the GET block: 80 is the indefinite form and is
// refused, although as a block length it means 128 bytes. Five length bytes are refused too, even
// where they encode 2 and two bytes follow. The FF FF FF FF row matters for the arithmetic as
// well, since adding the header size to it would wrap around in 32 bits.
TEST(DecodeCosemPdu, AareLengthMustCoverHeaderAndContent) {
  const Bytes content = long_aare_content();
  const Bytes short_by_one(content.begin(), content.end() - 1);
  // Inputs are Bytes and not hex text as in FailureCase, because two rows are assembled with
  // with_header. The message is the same for all rows and needs no member.
  const struct {
    const char* name;
    Bytes input;
  } cases[] = {
      {"tag alone", from_hex("E6 E7 00 61")},
      {"short form, one byte short", from_hex("E6 E7 00 61 05 A1 03 06 01")},
      {"short form, far short", from_hex("E6 E7 00 61 7F")},
      {"81 without its length byte", from_hex("E6 E7 00 61 81")},
      {"82 with one length byte", from_hex("E6 E7 00 61 82 01")},
      {"84 with three length bytes", from_hex("E6 E7 00 61 84 00 00 01")},
      {"long form, one byte short", with_header("E6 E7 00 61 81 86", short_by_one)},
      {"two-byte length beyond the bytes", with_header("E6 E7 00 61 82 01 86", content)},
      {"four-byte length beyond any buffer", from_hex("E6 E7 00 61 84 FF FF FF FF A1 00")},
      {"indefinite length", from_hex("E6 E7 00 61 80 A1 00 00 00")},
      {"five length bytes", from_hex("E6 E7 00 61 85 00 00 00 00 02 A1 00")},
      {"reserved length octet", from_hex("E6 E7 00 61 FF")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_bytes(c.input);
    ASSERT_FALSE(result) << text_of(result);
    EXPECT_EQ(result.error().text(), "Invalid pdu length");
  }
}

// The outer length is correct in these rows, so the failure comes from reading the elements and
// appears as the cause. The unknown-result row has no application context name either, yet reports
// the code 3: element values are checked while reading, before missing elements are reported. With
// nothing present, the context name is reported ahead of the result.
TEST(DecodeCosemPdu, AareDecoderFailuresShowOneSentence) {
  const FailureCase cases[] = {
      {"empty AARE", "E6 E7 00 61 00", "`application_context_name` must be initialized"},
      {"no result", "E6 E7 00 61 12 A1 09 06 07 60 85 74 05 08 01 01 A3 05 A1 03 02 01 00",
       "`result` must be initialized"},
      {"unknown result", "E6 E7 00 61 05 A2 03 02 01 03", "Unknown Association Result code: 3"},
      {"element cut short inside the AARE", "E6 E7 00 61 02 A2 03",
       "Incomplete BER content [Length=3, Remaining=0]"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_hex(c.input_hex);
    ASSERT_FALSE(result) << text_of(result);
    EXPECT_EQ(result.error().text(), "Error parsing aare object");
    ASSERT_NE(result.error().cause(), nullptr);
    EXPECT_EQ(result.error().cause()->text(), c.message);
  }
}

}  // namespace
}  // namespace dlms
