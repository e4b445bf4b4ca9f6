/*
 * Checks the server address functions with tables of inputs and expected results: packing two
 * parts into one address, evaluating a serial number formula, and combining a formula's value with
 * a logical address. Formula results pass through a helper that turns a value or an error into one
 * string, so a table can mix rows that succeed with rows that fail. The tests share no state and
 * can run in any order. Two of them build very large formulas in code instead of listing them.
 */
#include "dlms/src/utils/server_address.hpp"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/src/format.hpp"

namespace dlms {
namespace {

// The value as decimal text, or the exact error text.
std::string evaluate(const std::string& formula, std::uint32_t serial_number) {
  auto value = evaluate_address_formula(formula, serial_number);
  return value ? platform::dec(*value) : value.error().text();
}

TEST(ServerAddress, PacksUpperAndLowerAddresses) {
  struct Case {
    std::uint32_t upper;
    std::uint32_t lower;
    std::uint32_t expected;
  };
  // Two parts below 0x80 pack with a shift of 7: 1 << 7 | 17 = 145. When either part reaches 0x80
  // the shift becomes 14, so 1 and 0x80 give 0x4080, and 0x80 and 1 give 0x200001. A part of
  // 0x4000 or more gives 0, which is also the result for the valid pair 0 and 0.
  const Case cases[] = {
      {1, 17, 145},      {0, 0, 0},           {0x7F, 0x7F, 0x3FFF},
      {1, 0x80, 0x4080}, {0x80, 1, 0x200001}, {0x3FFF, 0x3FFF, 0x0FFFFFFF},
      {0x4000, 0, 0},    {0, 0x4000, 0},      {0xFFFFFFFF, 0xFFFFFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::dec(c.upper) + ", " + platform::dec(c.lower));
    EXPECT_EQ(get_server_address(c.upper, c.lower), c.expected);
  }
}

TEST(ServerAddress, EvaluatesFormulas) {
  struct Case {
    const char* formula;
    std::uint32_t serial_number;
    const char* expected;
  };
  // An SN term replaces the result so far and a + term adds to it, starting from 0: "SN % 10 SN %
  // 100" on 12345 ends as 45, not 50. Sums wrap at 32 bits. The index in an error counts tokens
  // split at single spaces, so a leading or trailing space yields an empty token.
  const Case cases[] = {
      {"SN % 10000 + 1000", 12345678, "6678"},
      {"SN % 100", 12345, "45"},
      {"SN % 10000 + 1000 + 5", 12345678, "6683"},
      {"SN % 4294967295", 4294967295, "0"},
      {"+ 5", 12345, "5"},
      {"+ +5", 12345, "5"},
      {"+ 000", 1, "After '+' symbol, this expect a number"},
      {"+ 007", 1, "7"},
      // "SN N" is N plus ten times the token's length; the serial number is unused.
      {"SN 5", 999, "15"},
      {"SN 1000", 999, "1040"},
      {"SN +5", 999, "25"},
      {"SN 0005", 999, "45"},
      {"SN 4294967295", 999, "99"},
      {"SN % 10 SN % 100", 12345, "45"},
      {"SN 5 + 1 SN % 7", 100, "2"},
      // A modulus that is no number is passed over with "SN %".
      {"SN % + 5", 12345, "5"},
      {"SN % SN % 1000", 12345, "345"},
      {"+ 4294967295 + 2", 0, "1"},
      {"SN", 1, "Invalid formula given"},
      {"SN %", 1, "Invalid formula given"},
      {"SN 0", 1, "Invalid formula given"},
      {"SN abc", 1, "Invalid formula given"},
      {"SN -5", 1, "Invalid formula given"},
      {"SN +", 1, "Invalid formula given"},
      {"SN ++5", 1, "Invalid formula given"},
      {"SN 4294967296", 1, "Invalid formula given"},
      {"SN  % 10", 1, "Invalid formula given"},
      {"SN ", 1, "Invalid formula given"},
      {"+", 1, "After '+' symbol, this expect a number"},
      {"+ 0", 1, "After '+' symbol, this expect a number"},
      {"+ -1", 1, "After '+' symbol, this expect a number"},
      {"+ +", 1, "After '+' symbol, this expect a number"},
      {"+ 4294967296", 1, "After '+' symbol, this expect a number"},
      {"SN % 10 +", 1, "After '+' symbol, this expect a number"},
      {"+  5", 1, "After '+' symbol, this expect a number"},
      {"SN % 10000 + 1000 ", 1, "Unexpected token in formula [Index=5, Token=\"\"]"},
      {" SN % 10", 1, "Unexpected token in formula [Index=0, Token=\"\"]"},
      {"", 1, "Unexpected token in formula [Index=0, Token=\"\"]"},
      {"sn % 10", 1, "Unexpected token in formula [Index=0, Token=\"sn\"]"},
      {"1000", 1, "Unexpected token in formula [Index=0, Token=\"1000\"]"},
      {"SN%10000", 1, "Unexpected token in formula [Index=0, Token=\"SN%10000\"]"},
      {"SN % 0 + 5", 1, "Unexpected token in formula [Index=2, Token=\"0\"]"},
      {"SN % 10 - 5", 1, "Unexpected token in formula [Index=3, Token=\"-\"]"},
      {"SN\t% 10", 1, R"(Unexpected token in formula [Index=0, Token="SN\x09%"])"},
      {"+ 1 \"a\\", 1, R"(Unexpected token in formula [Index=2, Token="\"a\\"])"},
      {"+ 1 caf\xC3\xA9", 1, R"(Unexpected token in formula [Index=2, Token="caf\xc3\xa9"])"},
      {"+ 1 0123456789abcdef0123456789abcdefXYZ", 1,
       "Unexpected token in formula [Index=2, Token=\"0123456789abcdef0123456789abcdef...\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    // The std::string on the left makes this a comparison of text; two char pointers would be
    // compared by address.
    EXPECT_EQ(evaluate(c.formula, c.serial_number), c.expected);
  }
}

TEST(ServerAddress, LongFormulasEndPromptly) {
  // Every "SN %" without a modulus moves on by two tokens.
  std::string skipping;
  for (int i = 0; i < 200000; ++i) skipping += "SN % ";
  // Only the last "SN %" finds a modulus: 100 % 7 = 2.
  EXPECT_EQ(evaluate(skipping + "7", 100), "2");
  EXPECT_EQ(evaluate(skipping + "SN", 100), "Invalid formula given");

  std::string sums;
  for (int i = 0; i < 200000; ++i) sums += "+ 3 ";
  sums += "+ 1";
  // 200000 x 3 + 1.
  EXPECT_EQ(evaluate(sums, 0), "600001");

  // A number token with a huge run of leading zeros is still a number.
  EXPECT_EQ(evaluate("+ " + std::string(1000000, '0') + "9", 0), "9");
}

TEST(ServerAddress, TenTimesTheTokenLengthMustFitIn32Bits) {
  // 429496730 bytes: ten times that is above 2^32 - 1.
  std::string formula = "SN ";
  // The string takes about 430 MB, so it is built once and later shortened in place instead of
  // being built again.
  formula.append(429496729, '0');
  formula += '1';
  // The length product is range-checked, unlike the sum with the number, which wraps in the "SN
  // 4294967295" row above.
  EXPECT_EQ(evaluate(formula, 0), "out of range integral type conversion attempted");
  // One byte shorter fits: 1 + 10 x 429496729.
  formula.erase(3, 1);
  EXPECT_EQ(evaluate(formula, 0), "4294967291");
}

TEST(ServerAddress, AddressFromSerialNumber) {
  struct Case {
    std::uint32_t serial_number;
    std::uint32_t logical_address;
    const char* formula;
    const char* expected;
  };
  // The logical address is shifted left by 14 and ORed with the formula's value: 1 << 14 | 6678 =
  // 23062. An empty formula selects the default, but a single space does not and fails as a
  // formula.
  const Case cases[] = {
      {12345678, 1, "", "23062"},
      {12345678, 1, "SN % 10000 + 1000", "23062"},
      {12345678, 0, "", "6678"},
      // Logical-address bits above bit 17 are lost.
      {12345678, 0x40000, "", "6678"},
      {12345678, 0x40001, "", "23062"},
      {0, 0x3FFFF, "SN 5", "4294950927"},
      // The value is not masked: 0x4000 overlaps the logical part.
      {0, 1, "+ 16384", "16384"},
      {0, 1, "+ 16385", "16385"},
      {1, 1, "SN", "Invalid formula given"},
      {1, 1, " ", "Unexpected token in formula [Index=0, Token=\"\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    auto address =
        get_server_address_from_serial_number(c.serial_number, c.logical_address, c.formula);
    EXPECT_EQ(address ? platform::dec(*address) : address.error().text(), c.expected);
  }
}

}  // namespace
}  // namespace dlms
