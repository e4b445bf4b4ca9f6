#include "napi-bindings/src/wrappers/napi_bit_string.hpp"

#include <utility>

namespace napi_bindings {

BindingStatus wrap_bit_string(napi_env env, napi_value object, const char* key,
                              dlms::BitString bits) {
  ASSIGN_OR_RETURN(napi_value instance, wrap_native(env, NapiBitString{std::move(bits)}));
  return set_property(env, object, key, instance);
}

constinit const ClassSpec kNapiBitStringClass{&NapiBitString::kIdentity, nullptr, {}, {}};

}  // namespace napi_bindings
