// The parameters of a selective access by range: the range-descriptor
// structure that a GET request or a parameterized READ request carries with
// access selector 1.
#pragma once

#include <cstddef>

#include "dlms/src/dlms_data.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace dlms {

// The range descriptor { restricting object, from value, to value, selected
// values }: a Structure of a deep copy of `restricting_object`, an OctetString
// of a copy of `from`, one of a copy of `to`, and an empty Array (every column
// selected). The structure adds one level of lists, so a restricting object
// holding more than kMaxDlmsValueNesting - 1 levels is refused with "DLMS data
// nested too deeply [Max=64]": the result stays within the limit that every
// value built from outside input keeps, and feeding results back in cannot grow
// a value without bound.
[[nodiscard]] platform::Result<DlmsValue> build_range_descriptor(
    const DlmsValue& restricting_object, platform::ByteView from, platform::ByteView to);

// True when `value` holds more than `levels` levels of lists (Array,
// CompactArray, Structure). Recurses at most `levels` deep, whatever the depth
// of the value.
[[nodiscard]] bool is_nested_deeper_than(const DlmsValue& value, std::size_t levels);

}  // namespace dlms
