// The floor's HDLC classes: HdlcCodec, HdlcFrame and HdlcAddress.
#pragma once

#include <node_api.h>

#include "bench/floor/floor_support.hpp"

namespace bench_floor {

// Defines the three classes on `exports` and keeps the constructors of HdlcFrame
// and HdlcAddress in `state`. False with an exception pending on failure.
bool define_hdlc_classes(napi_env env, napi_value exports, FloorState& state);

}  // namespace bench_floor
