#include "dlms/src/access_selection.hpp"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "dlms/src/errors.hpp"

namespace dlms {

namespace {

// The elements of a list kind, nullptr for every other kind.
const std::vector<DlmsValue>* list_elements(const DlmsValue& value) {
  if (const auto* array = std::get_if<data::Array>(&value.variant)) return &array->elements;
  if (const auto* compact = std::get_if<data::CompactArray>(&value.variant)) {
    return &compact->elements;
  }
  if (const auto* structure = std::get_if<data::Structure>(&value.variant)) {
    return &structure->elements;
  }
  return nullptr;
}

}  // namespace

bool is_nested_deeper_than(const DlmsValue& value, std::size_t levels) {
  const std::vector<DlmsValue>* elements = list_elements(value);
  if (elements == nullptr) return false;
  if (levels == 0) return true;
  return std::ranges::any_of(*elements, [levels](const DlmsValue& element) {
    return is_nested_deeper_than(element, levels - 1);
  });
}

platform::Result<DlmsValue> build_range_descriptor(const DlmsValue& restricting_object,
                                                   platform::ByteView from, platform::ByteView to) {
  if (is_nested_deeper_than(restricting_object, kMaxDlmsValueNesting - 1)) {
    return errors::axdr_nesting_too_deep(kMaxDlmsValueNesting);
  }
  std::vector<DlmsValue> members;
  members.reserve(4);
  members.push_back(clone_dlms_value(restricting_object));
  members.emplace_back(data::OctetString{platform::Bytes(from.begin(), from.end())});
  members.emplace_back(data::OctetString{platform::Bytes(to.begin(), to.end())});
  members.emplace_back(data::Array{});
  return DlmsValue(data::Structure{std::move(members)});
}

}  // namespace dlms
