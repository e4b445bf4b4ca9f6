// The floor's A-XDR classes: CosemCodec (decodeData, encodeData) and DlmsData
// (createNapiDataFromObject).
#pragma once

#include <node_api.h>

#include "bench/floor/floor_support.hpp"

namespace bench_floor {

// Defines the two classes on `exports` and keeps the constructor of DlmsData in
// `state`. False with an exception pending on failure.
bool define_data_classes(napi_env env, napi_value exports, FloorState& state);

}  // namespace bench_floor
