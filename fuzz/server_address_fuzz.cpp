// libFuzzer target for the server-address utilities: the first 4 bytes are the
// serial number, the next 4 the logical address (both big-endian), the rest the
// formula. Traps when an evaluation is not repeatable, when the address from the
// serial number disagrees with the formula's value, or when a packed address
// does not hold its parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dlms/src/utils/server_address.hpp"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

std::uint32_t take_u32(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = offset; i < offset + 4; ++i) {
    value = (value << 8U) | (i < size ? data[i] : 0U);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint32_t serial_number = take_u32(data, size, 0);
  const std::uint32_t logical_address = take_u32(data, size, 4);
  // An exactly sized copy, so that ASan sees any read past the formula.
  const std::string formula = size > 8 ? std::string(data + 8, data + size) : std::string();

  auto first = dlms::evaluate_address_formula(formula, serial_number);
  auto second = dlms::evaluate_address_formula(formula, serial_number);
  check(first.has_value() == second.has_value());
  if (first) {
    check(*first == *second);
  } else {
    check(first.error().text() == second.error().text());
  }

  const std::string_view used = formula.empty() ? dlms::kDefaultAddressFormula : formula;
  auto value = dlms::evaluate_address_formula(used, serial_number);
  auto address =
      dlms::get_server_address_from_serial_number(serial_number, logical_address, formula);
  check(value.has_value() == address.has_value());
  if (value) check(*address == ((logical_address << 14U) | *value));

  const std::uint32_t upper = serial_number;
  const std::uint32_t lower = logical_address;
  const std::uint32_t packed = dlms::get_server_address(upper, lower);
  if ((upper | lower) < 0x80U) {
    check(packed >> 7U == upper && (packed & 0x7FU) == lower);
  } else if ((upper | lower) < 0x4000U) {
    check(packed >> 14U == upper && (packed & 0x3FFFU) == lower);
  } else {
    check(packed == 0);
  }
  return 0;
}
