#include "napi-bindings/src/napi_data.hpp"

#include <utility>

namespace napi_bindings {

BindingResult<napi_value> data_to_js_object(napi_env env, const dlms::DlmsValue& value) {
  (void)value;
  return make_null(env);
}

BindingResult<dlms::DlmsValue> data_from_js_object(napi_env env, napi_value object) {
  (void)env;
  (void)object;
  return generic_failure("not implemented");
}

BindingResult<napi_value> wrap_dlms_data(napi_env env, dlms::DlmsValue value) {
  return wrap_native(env, NapiData{std::move(value)});
}

BindingResult<const dlms::DlmsValue*> unwrap_dlms_data(napi_env env, napi_value argument) {
  ASSIGN_OR_RETURN(const NapiData* data, unwrap_argument<NapiData>(env, argument));
  return &data->value;
}

constinit const ClassSpec kDlmsDataClass{&NapiData::kIdentity, nullptr, {}, {}};

}  // namespace napi_bindings
