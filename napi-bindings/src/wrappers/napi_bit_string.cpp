#include "napi-bindings/src/wrappers/napi_bit_string.hpp"

#include <cstdint>
#include <utility>

#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/errors.hpp"
#include "platform/src/result.hpp"

namespace napi_bindings {

namespace {

BindingError refuse_construction() {
  return generic_failure(errors::cannot_construct_directly());
}

// getBit(index): bit `index` (unsigned 32-bit), the first bit being the top bit
// of the first byte. An index at or past the bit count, or past the stored
// bytes, throws "index out of bounds" with the code GenericFailure.
BindingResult<napi_value> get_bit(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const NapiBitString* self, unwrap_this<NapiBitString>(env, call.this_arg));
  ASSIGN_OR_RETURN(const std::uint32_t index, to_u32(env, call[0]));
  platform::Result<bool> bit = dlms::get_bit(self->bits, index);
  // A direct check of the bindings, so GenericFailure rather than the code of
  // a core report.
  if (!bit) return generic_failure(bit.error().text());
  return make_bool(env, *bit);
}

constexpr MethodSpec kNapiBitStringMethods[] = {
    {"getBit", js_function<get_bit>},
};

}  // namespace

BindingStatus wrap_bit_string(napi_env env, napi_value object, const char* key,
                              dlms::BitString bits) {
  ASSIGN_OR_RETURN(napi_value instance, wrap_native(env, NapiBitString{std::move(bits)}));
  return set_property(env, object, key, instance);
}

constinit const ClassSpec napi_bit_string_class{
    &NapiBitString::kIdentity,
    refusing_constructor<NapiBitString, refuse_construction>,
    kNapiBitStringMethods,
    {}};

}  // namespace napi_bindings
