// Every message text of the HDLC frame codec, one small function per kind of
// message, so that the sentences callers see are reviewed in one place.
// Numbers are written in decimal through platform::dec.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/src/error_report.hpp"
#include "platform/src/format.hpp"

namespace hdlc::errors {}  // namespace hdlc::errors
