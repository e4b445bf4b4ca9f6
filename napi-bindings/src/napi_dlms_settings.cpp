#include "napi-bindings/src/napi_dlms_settings.hpp"

namespace napi_bindings {

BindingResult<dlms::DlmsAuthentication> read_authentication_object(napi_env env,
                                                                   napi_value object) {
  (void)env;
  (void)object;
  return generic_failure("not implemented");
}

constinit const ClassSpec kDlmsSettingsClass{&NapiDlmsSettings::kIdentity, nullptr, {}, {}};

}  // namespace napi_bindings
