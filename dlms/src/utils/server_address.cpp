#include "dlms/src/utils/server_address.hpp"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "dlms/src/errors.hpp"
#include "platform/src/format.hpp"

namespace dlms {

namespace {

constexpr std::uint32_t kOneByteLimit = 0x80;
constexpr std::uint32_t kTwoByteLimit = 0x4000;
constexpr unsigned kOneByteShift = 7;
constexpr unsigned kTwoByteShift = 14;
constexpr unsigned kLogicalAddressShift = 14;

constexpr char kSeparator = ' ';
constexpr std::string_view kSerialNumber = "SN";
constexpr std::string_view kModulo = "%";
constexpr std::string_view kPlus = "+";
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// Where a token starts in the formula, and its position among the tokens.
struct TokenStart {
  std::size_t offset = 0;
  std::uint64_t index = 0;
};

struct Token {
  std::string_view text;
  std::uint64_t index = 0;
  // Where the following token starts; absent after the last token.
  std::optional<TokenStart> next;
};

// Tokens are found one at a time rather than split up front, so that a long
// formula costs no memory beyond itself.
Token token_at(std::string_view formula, TokenStart start) {
  const std::size_t end = formula.find(kSeparator, start.offset);
  if (end == std::string_view::npos) return {formula.substr(start.offset), start.index, {}};
  return {formula.substr(start.offset, end - start.offset), start.index,
          TokenStart{end + 1, start.index + 1}};
}

// An optional "+" and one or more decimal digits whose value fits in 32 bits.
std::optional<std::uint32_t> parse_number(std::string_view token) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > kMax32) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> parse_nonzero_number(std::string_view token) {
  const auto number = parse_number(token);
  if (number && *number != 0) return number;
  return std::nullopt;
}

// A token as shown in a message: printable ASCII as it is, everything else as
// \xNN, cut after 32 bytes.
std::string shown_token(std::string_view token) {
  constexpr std::size_t kMaxShown = 32;
  std::string text;
  for (std::size_t i = 0; i < token.size() && i < kMaxShown; ++i) {
    const auto byte = static_cast<unsigned char>(token[i]);
    if (byte == '"' || byte == '\\') {
      text.push_back('\\');
      text.push_back(static_cast<char>(byte));
    } else if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(static_cast<char>(byte));
    } else {
      text += "\\x";
      platform::append_hex_byte(text, byte);
    }
  }
  if (token.size() > kMaxShown) text += "...";
  return text;
}

}  // namespace

std::uint32_t get_server_address(std::uint32_t upper, std::uint32_t lower) {
  const std::uint32_t both = upper | lower;
  if (both < kOneByteLimit) return (upper << kOneByteShift) | lower;
  if (both < kTwoByteLimit) return (upper << kTwoByteShift) | lower;
  return 0;
}

platform::Result<std::uint32_t> evaluate_address_formula(std::string_view formula,
                                                         std::uint32_t serial_number) {
  std::uint32_t value = 0;
  // Splitting keeps empty tokens, so even an empty formula has one token.
  std::optional<TokenStart> at = TokenStart{};
  // Every pass consumes at least two tokens or fails, so the loop ends.
  while (at) {
    const Token op = token_at(formula, *at);
    if (op.text == kSerialNumber) {
      if (!op.next) return errors::invalid_formula();
      const Token operand = token_at(formula, *op.next);
      if (operand.text == kModulo) {
        if (!operand.next) return errors::invalid_formula();
        const Token modulus = token_at(formula, *operand.next);
        if (const auto divisor = parse_nonzero_number(modulus.text)) {
          value = serial_number % *divisor;
          at = modulus.next;
        } else {
          // "SN %" without a usable modulus is passed over; the token after "%"
          // is read next as an operator.
          at = operand.next;
        }
        continue;
      }
      const auto number = parse_nonzero_number(operand.text);
      if (!number) return errors::invalid_formula();
      // "SN N" stands for N plus ten times the token's length, serial number unused.
      if (operand.text.size() > kMax32 / 10) {
        return errors::integral_out_of_range();
      }
      value = *number + static_cast<std::uint32_t>(10 * operand.text.size());
      at = operand.next;
    } else if (op.text == kPlus) {
      if (!op.next) return errors::number_expected_after_plus();
      const Token operand = token_at(formula, *op.next);
      const auto number = parse_nonzero_number(operand.text);
      if (!number) return errors::number_expected_after_plus();
      value += *number;
      at = operand.next;
    } else {
      return platform::ErrorReport(
          errors::unexpected_formula_token(op.index, shown_token(op.text)));
    }
  }
  return value;
}

platform::Result<std::uint32_t> get_server_address_from_serial_number(std::uint32_t serial_number,
                                                                      std::uint32_t logical_address,
                                                                      std::string_view formula) {
  if (formula.empty()) formula = kDefaultAddressFormula;
  ASSIGN_OR_RETURN(const std::uint32_t value, evaluate_address_formula(formula, serial_number));
  return (logical_address << kLogicalAddressShift) | value;
}

}  // namespace dlms
