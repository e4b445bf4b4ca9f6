// Every message text of the DLMS/COSEM core, one small function per kind of
// message, so that the sentences callers see are reviewed in one place.
// Numbers are written in decimal through platform::dec.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/src/error_report.hpp"
#include "platform/src/format.hpp"

namespace dlms::errors {

// --- enumerations: code-to-member conversions ---

// --- A-XDR data values ---

// --- bit strings ---

// --- PDU encoding (requests) ---

// --- AARQ parameters ---

// --- response decoding ---

// --- AARE decoding ---

// --- server addresses ---

}  // namespace dlms::errors
