/*
 * Checks the BER reader from identifier and length octets up to interpreted values, object
 * identifiers and a complete AARE. Many tests are tables of hex input and expected text:
 * from_hex() makes the bytes, the reader takes them, and describe() or error().text() turns the
 * outcome into a string to compare. The exact wording of the error messages is therefore part of
 * what is checked. Separate tests cover the nesting budget, deep nesting and truncated input. The
 * reader returns Result values, whose value() and error() abort on the wrong outcome, which sets
 * the order of checks in the loops.
 */
#include "platform/src/ber_reader.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <gtest/gtest.h>

#include "platform/src/format.hpp"
#include "test_hex.hpp"

namespace platform {
namespace {

using test_support::from_hex;

// Bytes are compared as lower-case hex without blanks, so that a failed expectation prints
// readable text.
std::string hex_of(ByteView bytes) {
  return hex(bytes);
}

// A compact text of an element's interpreted content, so that tables can state
// what the reader made of an input in one string.
std::string describe(const BerElement& element);

// Calls describe() for each element, which calls back here for a sequence or set, so nested
// elements come out as nested brackets: "[Integer(05), Sequence[]]".
std::string describe_list(const std::vector<BerElement>& elements) {
  std::string text = "[";
  for (const BerElement& element : elements) {
    // The text starts as "[", so a size of 1 means that no element has been added yet. This holds
    // because no handler of describe() returns an empty text.
    if (text.size() > 1) text += ", ";
    text += describe(element);
  }
  return text + "]";
}

// std::visit picks the overload for the alternative held in `content`. It needs a handler for each
// alternative, so a type added to the variant needs an overload here before the tests compile
// again. The texts are compared literally by the tables below, so a change of wording here means a
// change there.
std::string describe(const BerElement& element) {
  struct Describe {
    std::string operator()(const BerRaw& raw) const { return "Raw(" + hex_of(raw.bytes) + ")"; }
    std::string operator()(const BerEndOfContent& /*unused*/) const { return "EndOfContent"; }
    std::string operator()(const BerBoolean& b) const {
      return b.value ? "Boolean(true)" : "Boolean(false)";
    }
    std::string operator()(const BerInteger& i) const { return "Integer(" + hex_of(i.bytes) + ")"; }
    std::string operator()(const BerBitString& b) const {
      // The count of unused bits comes before the data, as in the encoding: content 07 80 becomes
      // "BitString(7, 80)".
      return "BitString(" + dec(b.unused_bits) + ", " + hex_of(b.data) + ")";
    }
    std::string operator()(const BerOctetString& o) const {
      return "OctetString(" + hex_of(o.bytes) + ")";
    }
    std::string operator()(const BerNull& /*unused*/) const { return "Null"; }
    std::string operator()(const BerObjectIdentifier& oid) const {
      // The parentheses are needed because + binds tighter than ?:, and the string must be
      // appended to whichever prefix was chosen.
      return (oid.relative ? "RelativeOid(" : "Oid(") + hex_of(oid.content) + ")";
    }
    std::string operator()(const BerEnumerated& e) const {
      return "Enumerated(" + hex_of(e.bytes) + ")";
    }
    std::string operator()(const BerCharacterString& s) const {
      // Several string types share this one alternative, so the tag is printed to tell them apart:
      // 12 and 26 both end up here.
      return "String(" + dec(s.tag) + ", " + hex_of(s.bytes) + ")";
    }
    std::string operator()(const BerTime& t) const {
      return "Time(" + dec(t.tag) + ", " + hex_of(t.text) + ")";
    }
    std::string operator()(const BerSequence& s) const {
      return "Sequence" + describe_list(s.elements);
    }
    std::string operator()(const BerSet& s) const { return "Set" + describe_list(s.elements); }
  };
  return std::visit(Describe{}, element.content);
}

// Reads exactly one element that must use up the whole input.
BerElement read_whole(const Bytes& bytes) {
  auto read = read_ber_element(bytes);
  // The streamed message is evaluated only when the expectation fails. That matters here, because
  // error() on a successful result would abort.
  EXPECT_TRUE(read) << read.error().text();
  // EXPECT_TRUE records the failure and carries on, and the ASSERT macros cannot be used in a
  // function that returns a value. Without this return, the next line would read a failed result
  // and abort the test program.
  if (!read) return {};
  EXPECT_TRUE(read->rest.empty());
  return std::move(read).value().element;
}

// A success gives a text of its own instead of reaching error(), which would abort. A test that
// expects an error then fails with a plain mismatch.
std::string error_of(const Bytes& bytes) {
  auto read = read_ber_element(bytes);
  if (read) return "no error";
  return read.error().text();
}

// Nested elements: `depth` copies of `open`, then `inner`, then `depth` copies
// of `close` (for definite lengths each opening carries its own length).
Bytes nested_sequences(std::size_t depth, bool indefinite) {
  // For a depth of 2 the indefinite form is 30 80 30 80 00 00 00 00, and the definite form is 30
  // 02 30 00. The innermost sequence is empty in both, and a depth of 0 gives no bytes.
  Bytes bytes;
  if (indefinite) {
    for (std::size_t i = 0; i < depth; ++i) bytes.insert(bytes.end(), {0x30, 0x80});
    for (std::size_t i = 0; i < depth; ++i) bytes.insert(bytes.end(), {0x00, 0x00});
    return bytes;
  }
  // Built from the inside out; every level stays below 128 bytes for depth <= 60.
  for (std::size_t i = 0; i < depth; ++i) {
    // The length has to fit the short form of a single octet. The deepest use here, 51 levels,
    // writes 100 in the outermost header. A content of 128 bytes would write 0x80, which announces
    // an indefinite length instead.
    Bytes outer = {0x30, static_cast<std::uint8_t>(bytes.size())};
    outer.insert(outer.end(), bytes.begin(), bytes.end());
    bytes = std::move(outer);
  }
  return bytes;
}

// The AARE of an accepted association without security, as sent by a meter
// (oracle capture "aare-no-ciphering-no-security-ok-association", from a peer
// implementation's test suite).
constexpr std::string_view kAare =
    "61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 00"
    " BE 10 04 0E 08 00 06 5F 1F 04 00 00 50 1F 01 F4 00 07";

// Covers the framing of an element: class, constructed bit, tag number, length form, and what is
// left over. In the largest tag, the digits 8F FF FF FF 7F carry seven bits each, 15 * 2^28 +
// (2^28 - 1), which is 4294967295. For indefinite lengths the content excludes the closing 00 00
// of the element itself but keeps those of the elements inside it, as "a2800000" shows.
TEST(BerReader, ReadsIdentifierLengthContentAndRest) {
  struct Case {
    const char* name;
    const char* input;
    const char* content;
    const char* rest;
    std::uint32_t tag;
    BerClass ber_class;
    bool constructed;
    bool indefinite;
  };
  constexpr BerClass kU = BerClass::Universal;
  constexpr BerClass kA = BerClass::Application;
  constexpr BerClass kC = BerClass::ContextSpecific;
  constexpr BerClass kP = BerClass::Private;
  const Case cases[] = {
      {"short form", "02 01 05", "05", "", 2, kU, false, false},
      {"rest kept", "A1 09 06 07 60 85 74 05 08 01 01 FF 00", "06 07 60 85 74 05 08 01 01", "ff00",
       1, kC, true, false},
      {"empty application", "61 00", "", "", 1, kA, true, false},
      {"private primitive", "C3 01 AA", "aa", "", 3, kP, false, false},
      {"two-byte tag 31", "BF 1F 00", "", "", 31, kC, true, false},
      {"three-byte tag 256", "BF 82 00 00", "", "", 256, kC, true, false},
      {"largest tag", "9F 8F FF FF FF 7F 00", "", "", 0xFFFFFFFFU, kC, false, false},
      {"leading zero tag digits", "9F 80 80 05 00", "", "", 5, kC, false, false},
      {"long form, one octet", "04 81 03 AA BB CC 01", "aabbcc", "01", 4, kU, false, false},
      {"long form, two octets", "04 82 00 02 AA BB", "aabb", "", 4, kU, false, false},
      {"long form, leading zeros", "04 84 00 00 00 01 AA", "aa", "", 4, kU, false, false},
      {"indefinite", "30 80 02 01 05 00 00 FF", "02 01 05", "ff", 16, kU, true, true},
      {"nested indefinite", "A1 80 A2 80 00 00 00 00 01", "a2800000", "01", 1, kC, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bytes stay in a named variable because the content and the rest are examined in later
    // statements, after a temporary would be gone.
    const Bytes bytes = from_hex(c.input);
    auto read = read_ber_element(bytes);
    // ASSERT leaves the test function at the first input that fails to read, before `read->` would
    // abort. The later rows are then not run, and the trace names the row that stopped it.
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(read->element.ber_class, c.ber_class);
    EXPECT_EQ(read->element.constructed, c.constructed);
    EXPECT_EQ(read->element.tag, c.tag);
    EXPECT_EQ(read->element.indefinite_length, c.indefinite);
    // The expected content goes through from_hex() and back, so the table may write it with
    // blanks. The rest is compared as it stands and must be written in lower case without blanks.
    EXPECT_EQ(hex_of(read->element.content_bytes), hex_of(from_hex(c.content)));
    EXPECT_EQ(hex_of(read->rest), c.rest);
  }
}

// Checks which alternative the content becomes. Only the universal class is interpreted by tag: 02
// 01 05 is an integer at top level or in a sequence, but inside A1 it stays Raw(020105). The pair
// 00 00 closes an indefinite length, whereas within a definite length it is an ordinary element,
// so 30 04 00 00 05 00 gives "Sequence[EndOfContent, Null]". In 62 04 01 02 00 00 the zeros are
// plain content.
TEST(BerReader, InterpretsUniversalContentByTag) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"01 01 FF", "Boolean(true)"},
      {"01 01 00", "Boolean(false)"},
      {"02 02 00 80", "Integer(0080)"},
      {"03 02 00 A5", "BitString(0, a5)"},
      {"03 02 07 80", "BitString(7, 80)"},
      {"03 01 00", "BitString(0, )"},
      {"04 03 01 02 03", "OctetString(010203)"},
      {"04 00", "OctetString()"},
      {"05 00", "Null"},
      {"00 00", "EndOfContent"},
      {"06 07 60 85 74 05 08 01 01", "Oid(60857405080101)"},
      {"06 00", "Oid()"},
      {"0D 02 01 02", "RelativeOid(0102)"},
      {"0A 01 03", "Enumerated(03)"},
      {"0C 02 41 42", "String(12, 4142)"},
      {"1A 01 41", "String(26, 41)"},
      {"1E 02 00 41", "String(30, 0041)"},
      {"07 01 41", "String(7, 41)"},
      {"17 0D 32 34 30 31 30 31 30 30 30 30 30 30 5A", "Time(23, 3234303130313030303030305a)"},
      {"18 01 31", "Time(24, 31)"},
      {"30 05 02 01 05 05 00", "Sequence[Integer(05), Null]"},
      {"30 00", "Sequence[]"},
      {"31 03 01 01 FF", "Set[Boolean(true)]"},
      {"30 07 30 05 30 03 02 01 01", "Sequence[Sequence[Sequence[Integer(01)]]]"},
      {"30 80 02 01 05 30 80 00 00 00 00", "Sequence[Integer(05), Sequence[]]"},
      {"30 04 00 00 05 00", "Sequence[EndOfContent, Null]"},
      // Universal types the reader does not interpret, in either form.
      {"09 01 00", "Raw(00)"},
      {"28 02 05 00", "Raw(0500)"},
      {"0E 00", "Raw()"},
      {"1D 01 AA", "Raw(aa)"},
      {"3F 1F 02 01 05", "Raw(0105)"},
      // Other classes keep their content raw, constructed or not.
      {"A1 03 02 01 05", "Raw(020105)"},
      {"88 02 07 80", "Raw(0780)"},
      {"C0 01 AA", "Raw(aa)"},
      {"61 80 A1 03 02 01 05 00 00", "Raw(a103020105)"},
      {"62 04 01 02 00 00", "Raw(01020000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The temporary from from_hex() lives until the end of the full expression, so the input still
    // exists while describe() runs.
    EXPECT_EQ(describe(read_whole(from_hex(c.input))), c.expected);
  }
}

// Pairs each malformed input with its exact message and with the flag that tells truncated input
// from invalid input. The flag is also set when an inner element overruns its parent: in 30 02 02
// 01 the outer length is satisfied, yet the integer wants one byte and has none. Limits are hit by
// the smallest value beyond them: the tag digits 90 80 80 80 00 make 16 * 2^28, which is 2^32.
TEST(BerReader, ReportsEveryFailure) {
  struct Case {
    const char* name;
    const char* input;
    const char* error;
    bool end_of_input;
  };
  const Case cases[] = {
      {"empty input", "", "Incomplete BER identifier", true},
      {"multi-byte tag without digits", "1F", "Incomplete BER identifier", true},
      {"multi-byte tag cut", "1F 81", "Incomplete BER identifier", true},
      {"tag above 32 bits", "1F 90 80 80 80 00 00", "BER tag number does not fit in 32 bits",
       false},
      {"no length", "02", "Incomplete BER length", true},
      {"long length cut", "02 82 00", "Incomplete BER length", true},
      {"reserved length octet", "04 FF 00", "Invalid BER length octet 0xff", false},
      {"content cut", "02 02 01", "Incomplete BER content [Length=2, Remaining=1]", true},
      {"huge length", "04 84 FF FF FF FF 00",
       "Incomplete BER content [Length=4294967295, Remaining=1]", true},
      {"largest length", "04 88 FF FF FF FF FF FF FF FF",
       "Incomplete BER content [Length=18446744073709551615, Remaining=0]", true},
      {"length above 64 bits", "04 89 01 00 00 00 00 00 00 00 00",
       "BER length too large [Octets=9]", false},
      {"indefinite primitive", "04 80 00 00", "Indefinite length in a primitive BER element",
       false},
      {"no end-of-contents", "30 80 02 01 05", "Missing BER end-of-contents octets", true},
      {"nothing after indefinite", "30 80", "Missing BER end-of-contents octets", true},
      {"inner element cut", "30 80 04 05 01", "Incomplete BER content [Length=5, Remaining=1]",
       true},
      {"inner of sequence cut", "30 02 02 01", "Incomplete BER content [Length=1, Remaining=0]",
       true},
      {"boolean of two bytes", "01 02 00 00", "Invalid BER Boolean length [Length=2]", false},
      {"empty boolean", "01 00", "Invalid BER Boolean length [Length=0]", false},
      {"null with content", "05 01 00", "Invalid BER Null length [Length=1]", false},
      {"end-of-contents with content", "00 01 00", "Invalid BER EndOfContent length [Length=1]",
       false},
      {"empty integer", "02 00", "Invalid BER Integer length [Length=0]", false},
      {"empty enumerated", "0A 00", "Invalid BER Enumerated length [Length=0]", false},
      {"empty bit string", "03 00", "Invalid BER BitString length [Length=0]", false},
      {"eight unused bits", "03 02 08 FF",
       "Invalid BER BitString unused bits [Unused=8, Data bytes=1]", false},
      {"unused bits without data", "03 01 03",
       "Invalid BER BitString unused bits [Unused=3, Data bytes=0]", false},
      {"primitive sequence", "10 00", "BER Sequence must be constructed", false},
      {"primitive set", "11 00", "BER Set must be constructed", false},
      {"constructed integer", "22 03 02 01 05", "BER Integer must be primitive", false},
      {"constructed object identifier", "26 00", "BER ObjectIdentifier must be primitive", false},
      {"segmented octet string", "24 80 04 01 AA 00 00",
       "Constructed BER OctetString is not supported", false},
      {"segmented bit string", "23 03 03 01 00", "Constructed BER BitString is not supported",
       false},
      {"bad element inside a sequence", "30 07 01 01 FF 30 02 05 01",
       "Incomplete BER content [Length=1, Remaining=0]", true},
      {"bad boolean inside a sequence", "30 04 01 02 00 00",
       "Invalid BER Boolean length [Length=2]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = read_ber_element(from_hex(c.input));
    // An unexpected success has to stop here, since error() on it would abort before the trace
    // could name the row.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().text(), c.error);
    EXPECT_EQ(read.error().is_end_of_input(), c.end_of_input);
  }
}

// Tries both sides of the limit in both length forms, because the two forms find the end of an
// element in different ways and must count levels alike.
TEST(BerReader, NestingBudgetIsFiftyConstructedLevels) {
  for (const bool indefinite : {false, true}) {
    SCOPED_TRACE(indefinite ? "indefinite" : "definite");
    EXPECT_TRUE(read_ber_element(nested_sequences(50, indefinite)));
    EXPECT_EQ(error_of(nested_sequences(51, indefinite)), "BER elements nested too deeply");
  }
  // A budget given by the caller counts the same way.
  EXPECT_TRUE(read_ber_element(nested_sequences(3, false), 3));
  // Three nested sequences need a budget of 3, the innermost one included although it is empty.
  EXPECT_FALSE(read_ber_element(nested_sequences(3, false), 2));
  // A primitive element costs nothing and is readable with a budget of 0. A constructed universal
  // element costs one level even without content, as the next line shows.
  EXPECT_TRUE(read_ber_element(from_hex("02 01 00"), 0));
  EXPECT_FALSE(read_ber_element(from_hex("30 00"), 0));
  // Raw content of a definite length is never read as elements, so it costs no budget.
  EXPECT_TRUE(read_ber_element(from_hex("A1 02 A1 00"), 0));
}

// Context-specific content stays raw, but the end of an indefinite length can be found only by
// walking the elements inside it. That walk nests as deeply as the input does, so it has to count
// against the same budget.
TEST(BerReader, IndefiniteContextElementsSpendTheBudgetToo) {
  Bytes bytes;
  for (int i = 0; i < 51; ++i) bytes.insert(bytes.end(), {0xA1, 0x80});
  for (int i = 0; i < 51; ++i) bytes.insert(bytes.end(), {0x00, 0x00});
  EXPECT_EQ(error_of(bytes), "BER elements nested too deeply");
  // Drops the outermost opening here and its closing pair in the next line, which leaves 50
  // balanced levels. Removing just one of the two would make the input fail or leave bytes over,
  // and the limit would no longer be what is tested.
  bytes.erase(bytes.begin(), bytes.begin() + 2);
  bytes.resize(bytes.size() - 2);
  EXPECT_TRUE(read_ber_element(bytes));
}

// Uses nesting far beyond the budget, so that a reader that recursed first and counted later would
// run out of stack. The expected message also shows that the budget is what stops the reading.
TEST(BerReader, DeepHostileNestingFailsWithoutExhaustingTheStack) {
  Bytes indefinite;
  // There are no closing octets at all. The depth error must still win over the one for missing
  // end-of-contents octets, so the reader has to give up on the way in.
  for (int i = 0; i < 200000; ++i) indefinite.insert(indefinite.end(), {0x30, 0x80});
  EXPECT_EQ(error_of(indefinite), "BER elements nested too deeply");

  // Definite lengths of 0x84 form let one prefix claim everything after it.
  Bytes definite;
  const std::size_t levels = 100000;
  for (std::size_t i = 0; i < levels; ++i) {
    // Each header is 6 bytes long, and each length covers exactly the headers after it. The first
    // is 99999 * 6 = 599994, written as 30 84 00 09 27 BA, and the last is 0. The lengths must be
    // exact, or the reader could report incomplete content before it reaches the depth limit.
    const auto length = static_cast<std::uint32_t>((levels - 1 - i) * 6);
    definite.insert(definite.end(),
                    {0x30, 0x84, static_cast<std::uint8_t>(length >> 24U),
                     static_cast<std::uint8_t>(length >> 16U),
                     static_cast<std::uint8_t>(length >> 8U), static_cast<std::uint8_t>(length)});
  }
  EXPECT_EQ(error_of(definite), "BER elements nested too deeply");
}

TEST(BerReader, EveryCutOfAnElementIsAnEndOfInput) {
  // data() turns the view into a plain pointer, so that both inputs have the same type. The
  // pointer is zero-terminated because kAare spans a whole string literal.
  for (const char* input : {kAare.data(), "30 80 02 01 05 A1 80 04 01 AA 00 00 00 00"}) {
    const Bytes whole = from_hex(input);
    // The complete input must be readable, or the failures below would say nothing about the cuts.
    ASSERT_TRUE(read_ber_element(whole));
    // Runs from the empty input to one byte short of the whole. The second input thereby also gets
    // cut between the two zeros of an end-of-contents pair, where a single 00 must count as
    // truncated rather than invalid.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      SCOPED_TRACE(cut);
      auto read = read_ber_element(ByteView(whole).first(cut));
      ASSERT_FALSE(read);
      EXPECT_TRUE(read.error().is_end_of_input()) << read.error().text();
    }
  }
}

// Takes the message apart layer by layer, as a caller has to: the reader leaves application and
// context-specific content raw, so each layer needs a further call on the bytes of the one above.
TEST(BerReader, ReadsTheElementsOfAnAare) {
  const Bytes aare = from_hex(kAare);
  const BerElement outer = read_whole(aare);
  EXPECT_EQ(outer.ber_class, BerClass::Application);
  EXPECT_EQ(outer.tag, 1U);
  // The outer element is constructed but not universal, so its byte view holds the four encoded
  // fields, which read_ber_elements() then splits.
  auto view = ber_byte_view(outer);
  ASSERT_TRUE(view);
  auto elements = read_ber_elements(*view);
  ASSERT_TRUE(elements) << elements.error().text();
  ASSERT_EQ(elements->size(), 4U);
  const std::uint32_t tags[] = {1, 2, 3, 30};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*elements)[i].ber_class, BerClass::ContextSpecific);
    EXPECT_EQ((*elements)[i].tag, tags[i]);
  }
  // Inner elements, as the AARE fields hold them.
  auto context_name = read_ber_element((*elements)[0].content_bytes);
  ASSERT_TRUE(context_name);
  EXPECT_EQ(describe(context_name->element), "Oid(60857405080101)");
  auto result = read_ber_element((*elements)[1].content_bytes);
  ASSERT_TRUE(result);
  EXPECT_EQ(*read_ber_u32(result->element), 0U);
  auto user_information = read_ber_element((*elements)[3].content_bytes);
  ASSERT_TRUE(user_information);
  // The field holds an octet string, 04 0E and 14 bytes. The byte view is taken from that inner
  // element, so the two header bytes are not part of it.
  EXPECT_EQ(hex_of(*ber_byte_view(user_information->element)), "0800065f1f040000501f01f40007");
}

TEST(BerReader, ReadsElementsUntilTheBytesAreUsedUp) {
  // No bytes are a valid list of no elements, unlike for read_ber_element(), which reports an
  // incomplete identifier for the same input.
  auto none = read_ber_elements(ByteView());
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  const Bytes two_elements = from_hex("02 01 05 05 00");
  auto two = read_ber_elements(two_elements);
  ASSERT_TRUE(two);
  EXPECT_EQ(describe_list(*two), "[Integer(05), Null]");
  // The integer is complete, but the 05 after it has no length. One bad element fails the whole
  // call, and the element read before it is not handed out.
  auto cut = read_ber_elements(from_hex("02 01 05 05"));
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().text(), "Incomplete BER length");
}

// The view is the value without its framing: a bit string loses its count of unused bits, so 03 04
// AB C0 after the tag gives "abc0", and an indefinite element loses its closing zeros.
// Uninterpreted universal types such as 09 have a view too. The remaining types are refused with
// their tag name in the message.
TEST(BerReader, ByteViewOfAnElement) {
  struct Case {
    const char* input;
    const char* expected;  // hex of the view, or the exact error
  };
  const Case cases[] = {
      {"A1 03 02 01 05", "020105"},
      {"61 80 A1 00 00 00", "a100"},
      {"02 02 00 FF", "00ff"},
      {"04 02 AB CD", "abcd"},
      {"03 03 04 AB C0", "abc0"},
      {"16 02 41 42", "4142"},
      {"1E 02 00 41", "0041"},
      {"09 01 00", "00"},
      {"05 00", "BER element has no byte view [Tag=Null]"},
      {"01 01 FF", "BER element has no byte view [Tag=Boolean]"},
      {"06 01 00", "BER element has no byte view [Tag=ObjectIdentifier]"},
      {"0A 01 00", "BER element has no byte view [Tag=Enumerated]"},
      {"17 01 30", "BER element has no byte view [Tag=UtcTime]"},
      {"30 00", "BER element has no byte view [Tag=Sequence]"},
      {"31 00", "BER element has no byte view [Tag=Set]"},
      {"00 00", "BER element has no byte view [Tag=EndOfContent]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The view is used in the statement after the one that made it, when the temporary element is
    // gone, so the input itself must outlive both.
    const Bytes bytes = from_hex(c.input);
    auto view = ber_byte_view(read_whole(bytes));
    EXPECT_EQ(view ? hex_of(*view) : view.error().text(), c.expected);
  }
}

// The limit applies to the value and not to the number of bytes, so eight bytes with leading zeros
// still read as 1. Bit strings are shifted right by their unused bits first: 0F FF FF FF F0 with 4
// unused bits is 0xFFFFFFFF and fits, while with 3 it is 0x1FFFFFFFE and does not. Integers and
// enumerated values with the top bit set are negative: 80 is refused, but 00 80 is 128.
TEST(BerReader, ReadsAnElementAsUnsigned32) {
  struct Case {
    const char* input;
    const char* expected;  // decimal value, or the exact error
  };
  const Case cases[] = {
      {"02 01 00", "0"},
      {"02 01 7F", "127"},
      {"02 02 00 80", "128"},
      {"02 02 01 00", "256"},
      {"02 05 00 FF FF FF FF", "4294967295"},
      {"02 08 00 00 00 00 00 00 00 01", "1"},
      {"02 05 01 00 00 00 00", "BER number does not fit in 32 bits"},
      {"02 01 80", "Negative BER integer cannot be read as unsigned"},
      {"02 02 FF FF", "Negative BER integer cannot be read as unsigned"},
      {"0A 01 0E", "14"},
      {"0A 01 FF", "Negative BER integer cannot be read as unsigned"},
      {"03 02 07 80", "1"},
      {"03 02 00 A5", "165"},
      {"03 01 00", "0"},
      {"03 05 00 FF FF FF FF", "4294967295"},
      {"03 06 04 0F FF FF FF F0", "4294967295"},
      {"03 06 03 0F FF FF FF F0", "BER number does not fit in 32 bits"},
      {"03 06 00 01 00 00 00 00", "BER number does not fit in 32 bits"},
      {"03 08 00 00 00 00 00 00 00 2A", "42"},
      {"04 01 05", "BER element is not a number [Tag=OctetString]"},
      {"01 01 01", "BER element is not a number [Tag=Boolean]"},
      {"82 01 05", "BER element is not a number [Tag=CONTEXT-SPECIFIC 2]"},
      {"5F 1F 01 05", "BER element is not a number [Tag=APPLICATION 31]"},
      {"09 01 00", "BER element is not a number [Tag=Real]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Bytes bytes = from_hex(c.input);
    auto number = read_ber_u32(read_whole(bytes));
    // One column serves both outcomes, since a decimal number cannot be mistaken for an error
    // message.
    EXPECT_EQ(number ? dec(*number) : number.error().text(), c.expected);
  }
}

TEST(BerReader, OwnedObjectIdentifier) {
  const Bytes absolute = from_hex("06 07 60 85 74 05 08 01 01");
  auto oid = to_object_identifier(read_whole(absolute));
  ASSERT_TRUE(oid);
  // The comparison covers the encoded content, without tag and length, and the flag for a relative
  // identifier.
  EXPECT_EQ(*oid, (ObjectIdentifier{from_hex("60 85 74 05 08 01 01"), false}));
  EXPECT_EQ(object_identifier_text(*oid), "2.16.756.5.8.1.1");

  const Bytes relative = from_hex("0D 02 05 08");
  auto relative_oid = to_object_identifier(read_whole(relative));
  ASSERT_TRUE(relative_oid);
  EXPECT_EQ(*relative_oid, (ObjectIdentifier{from_hex("05 08"), true}));

  // The content looks like an object identifier, but 89 makes it context-specific tag 9. The class
  // decides, so the conversion must refuse it instead of guessing from the bytes.
  const Bytes context = from_hex("89 07 60 85 74 05 08 02 05");
  auto not_oid = to_object_identifier(read_whole(context));
  ASSERT_FALSE(not_oid);
  EXPECT_EQ(not_oid.error().text(),
            "BER element is not an object identifier [Tag=CONTEXT-SPECIFIC 9]");
}

// Arcs are base-128 digits with the high bit set on all but the last: 85 74 is 5 * 128 + 116 =
// 756. In an absolute identifier the first number holds two arcs as 40 * first + second, with the
// first arc at most 2: 0x60 is 96, hence 2.16, and 88 37 is 1079, hence 2.999. A relative
// identifier has no such pair, so the same bytes can give different texts. Content that cannot be
// decoded falls back to spaced hex for the whole identifier, including arcs that were readable.
TEST(BerReader, ObjectIdentifierText) {
  struct Case {
    const char* content;
    bool relative;
    const char* text;
  };
  const Case cases[] = {
      {"60 85 74 05 08 01 01", false, "2.16.756.5.8.1.1"},
      {"60 85 74 05 08 02 01", false, "2.16.756.5.8.2.1"},
      {"2A 86 48 86 F7 0D", false, "1.2.840.113549"},
      {"00", false, "0.0"},
      {"27", false, "0.39"},
      {"28", false, "1.0"},
      {"4F", false, "1.39"},
      {"50", false, "2.0"},
      {"88 37", false, "2.999"},
      {"80 01", false, "0.1"},
      {"01 02 83 00", true, "1.2.384"},
      {"81 FF FF FF FF FF FF FF FF 7F", true, "18446744073709551615"},
      {"81 FF FF FF FF FF FF FF FF 7F", false, "2.18446744073709551535"},
      // Arc beyond 64 bits, or bytes ending inside an arc: the bytes themselves.
      {"82 80 80 80 80 80 80 80 80 00", true, "82 80 80 80 80 80 80 80 80 00"},
      {"2A 82 80 80 80 80 80 80 80 80 00", false, "2a 82 80 80 80 80 80 80 80 80 00"},
      {"60 85", false, "60 85"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(object_identifier_text(from_hex(c.content), c.relative), c.text);
  }
}

TEST(BerReader, ClassAndTagTexts) {
  EXPECT_EQ(ber_class_text(BerClass::Universal), "UNIVERSAL");
  EXPECT_EQ(ber_class_text(BerClass::Application), "APPLICATION");
  EXPECT_EQ(ber_class_text(BerClass::ContextSpecific), "CONTEXT-SPECIFIC");
  EXPECT_EQ(ber_class_text(BerClass::Private), "PRIVATE");

  struct Case {
    std::uint32_t tag;
    const char* text;
  };
  // Numbers without a name fall back to decimal and unpadded hex, as for 14 and 0xe. The rows
  // include gaps between named tags and the largest 32-bit number, so that the fallback is checked
  // within the range of names as well as beyond it.
  const Case cases[] = {
      {0, "EndOfContent"},
      {1, "Boolean"},
      {2, "Integer"},
      {3, "BitString"},
      {4, "OctetString"},
      {5, "Null"},
      {6, "ObjectIdentifier"},
      {10, "Enumerated"},
      {12, "Utf8String"},
      {13, "RelativeOid"},
      {14, "Tag(14 / 0xe)"},
      {15, "Tag(15 / 0xf)"},
      {16, "Sequence"},
      {17, "Set"},
      {22, "Ia5String"},
      {28, "UniversalString"},
      {29, "Tag(29 / 0x1d)"},
      {30, "BmpString"},
      {31, "Tag(31 / 0x1f)"},
      {256, "Tag(256 / 0x100)"},
      {0xFFFFFFFFU, "Tag(4294967295 / 0xffffffff)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(ber_tag_text(c.tag), c.text);
  }
}

}  // namespace
}  // namespace platform
