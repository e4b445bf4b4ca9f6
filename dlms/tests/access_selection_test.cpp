// The range descriptor of a selective access by range, and its nesting bound.
#include "dlms/src/access_selection.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/src/bytes.hpp"

namespace dlms {
namespace {

// `levels` arrays, each holding the next, around `innermost`.
DlmsValue nested_arrays(std::size_t levels, DlmsValue innermost = data::U8{1}) {
  DlmsValue value = std::move(innermost);
  for (std::size_t level = 0; level < levels; ++level) {
    std::vector<DlmsValue> elements;
    elements.push_back(std::move(value));
    value = data::Array{std::move(elements)};
  }
  return value;
}

TEST(RangeDescriptor, HoldsACopyOfTheRestrictingObjectTheBoundsAndNoSelectedValues) {
  // The restricting object of a profile read by clock time: class 8, the clock
  // 0.0.1.0.0.255, attribute 2, data index 0.
  const DlmsValue restricting = data::Structure{
      {data::U16{8}, data::OctetString{{0, 0, 1, 0, 0, 255}}, data::I8{2}, data::U16{0}}};
  const platform::Bytes from = {0x07, 0xE2, 0x06, 0x01};
  const platform::Bytes to = {0x07, 0xE5, 0x01, 0x06};
  auto built = build_range_descriptor(restricting, from, to);
  ASSERT_TRUE(built) << built.error().text();
  const DlmsValue expected =
      data::Structure{{restricting, data::OctetString{from}, data::OctetString{to}, data::Array{}}};
  EXPECT_EQ(*built, expected);

  auto empty = build_range_descriptor(data::U8{1}, {}, {});
  ASSERT_TRUE(empty) << empty.error().text();
  EXPECT_EQ(*empty, (DlmsValue{data::Structure{
                        {data::U8{1}, data::OctetString{}, data::OctetString{}, data::Array{}}}}));
}

TEST(RangeDescriptor, RefusesARestrictingObjectThatWouldNestPastTheLimit) {
  struct Case {
    const char* name;
    DlmsValue restricting;
    bool accepted;
  };
  const Case cases[] = {
      {"63 levels: the structure makes 64", nested_arrays(kMaxDlmsValueNesting - 1), true},
      {"64 levels", nested_arrays(kMaxDlmsValueNesting), false},
      {"63 levels of structures and compact arrays",
       data::Structure{{nested_arrays(kMaxDlmsValueNesting - 3, data::CompactArray{})}}, true},
      {"64 levels ending in a compact array",
       data::Structure{{nested_arrays(kMaxDlmsValueNesting - 2, data::CompactArray{})}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto built = build_range_descriptor(c.restricting, {}, {});
    if (c.accepted) {
      EXPECT_TRUE(built);
    } else {
      ASSERT_FALSE(built);
      EXPECT_EQ(built.error().text(), "DLMS data nested too deeply [Max=64]");
    }
  }
}

TEST(IsNestedDeeperThan, CountsLevelsOfListsOnly) {
  struct Case {
    const char* name;
    DlmsValue value;
    std::size_t levels;
    bool deeper;
  };
  const Case cases[] = {
      {"a number has no level", data::U32{7}, 0, false},
      {"an octet string has no level", data::OctetString{{1, 2}}, 0, false},
      {"an empty array is one level", data::Array{}, 0, true},
      {"an empty array within one", data::Array{}, 1, false},
      {"two levels within one", nested_arrays(2), 1, true},
      {"two levels within two", nested_arrays(2), 2, false},
      {"the deepest element counts",
       data::Structure{{data::U8{1}, nested_arrays(3), data::Array{}}}, 3, true},
      {"structures and compact arrays count",
       data::Structure{{data::CompactArray{{data::Structure{}}}}}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_nested_deeper_than(c.value, c.levels), c.deeper);
  }
}

}  // namespace
}  // namespace dlms
