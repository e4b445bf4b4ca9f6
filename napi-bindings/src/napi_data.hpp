// DlmsData (one DLMS data value held for JavaScript) and the two conversions
// between a DlmsValue and its JavaScript form, the DlmsDataObject: a plain
// object { type, value } whose `type` is the DlmsDataType code and whose
// `value` depends on it (a number, a string, a Buffer, an array of
// DlmsDataObjects, a boolean or null).
#pragma once

#include <node_api.h>

#include "dlms/src/dlms_data.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"
#include "napi-bindings/src/binding/napi_object.hpp"
#include "napi-bindings/src/binding/napi_registry.hpp"

namespace napi_bindings {

// The native value of a DlmsData instance; never changed after construction.
struct NapiData {
  static constexpr ClassIdentity kIdentity{
      "DlmsData", "NapiData", {0xa5ba8af0114483e5, 0x3fa0d5ca28727805}};
  dlms::DlmsValue value;
};

extern const ClassSpec dlms_data_class;

// A new DlmsDataObject for `value`, which it consumes (the storage of each list
// is released once the list is converted): `type` then `value`, lists
// converted element by element. Failures: "Type not supported" (status 1024)
// for BinaryCodedDesimal and ByRef, "Invalid value" (GenericFailure) for a
// U64 of 2^63 or more, the first failing element's error for a list, and the
// host's failures with the layer's conversion texts.
[[nodiscard]] BindingResult<napi_value> data_to_js_object(napi_env env, dlms::DlmsValue&& value);

// A new DlmsValue read from a DlmsDataObject (any JavaScript value is taken;
// only its `type` and `value` properties are read). Failures: "Field 'type'
// not found", "Unknown Data Type code : {}", "Unsupported data type" (None,
// Boolean, BinaryCodedDesimal, CompactArray, ByRef, RawData), "Field 'value'
// not found", "DLMS data nested too deeply [Max=64]" (status 1024), the
// conversion failures of the layer for a `type` or `value` of the wrong kind
// or range, and the first failing element's error for a list. A JavaScript
// exception raised by a getter reaches the caller unchanged.
[[nodiscard]] BindingResult<dlms::DlmsValue> data_from_js_object(napi_env env, napi_value object);

// A new DlmsData instance owning `value`. Failures: the native-construction
// texts naming DlmsData; the value is released on failure.
[[nodiscard]] BindingResult<napi_value> wrap_dlms_data(napi_env env, dlms::DlmsValue value);

// The value of an argument that must be a DlmsData, borrowed for the call.
// Failure: "Failed to recover `NapiData` type from napi value".
[[nodiscard]] BindingResult<const dlms::DlmsValue*> unwrap_dlms_data(napi_env env,
                                                                     napi_value argument);

}  // namespace napi_bindings
