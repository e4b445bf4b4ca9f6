// NapiBitString: a bit string of the association layer (ACSE requirements, a
// responding authentication value) held for JavaScript, which tests its bits
// one at a time with getBit. Only native code makes instances.
#pragma once

#include <node_api.h>

#include "dlms/src/data_types/bit_string.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"
#include "napi-bindings/src/binding/napi_object.hpp"
#include "napi-bindings/src/binding/napi_registry.hpp"

namespace napi_bindings {

// The native value of a NapiBitString instance; never changed after construction.
struct NapiBitString {
  static constexpr ClassIdentity kIdentity{
      "NapiBitString", "NapiBitString", {0x135efd2ca20479c7, 0x9ac3f3861e907281}};
  dlms::BitString bits;
};

extern const ClassSpec napi_bit_string_class;

// Makes a new NapiBitString holding `bits` and sets it as the property `key`
// of `object`. Failures: the native-construction texts naming NapiBitString,
// or the host's refusal of the property (empty message).
[[nodiscard]] BindingStatus wrap_bit_string(napi_env env, napi_value object, const char* key,
                                            dlms::BitString bits);

}  // namespace napi_bindings
