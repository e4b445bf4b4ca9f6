#include "napi-bindings/src/napi_dlms_settings.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "dlms/src/enums.hpp"
#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/errors.hpp"
#include "platform/src/format.hpp"

namespace napi_bindings {

namespace {

using dlms::DlmsAuthentication;
using dlms::DlmsAuthenticationMechanism;

// The password as a string. Unlike the layer's string conversion, whose
// message renders the value it refuses, a refusal here names only the kind of
// the value: whatever the caller put in `password` stays out of every message
// (and no toJSON of it runs).
BindingResult<std::string> read_password(napi_env env, napi_value value) {
  ASSIGN_OR_RETURN(const napi_valuetype kind, type_of(env, value));
  if (kind != napi_string) {
    return host_error(
        napi_string_expected,
        platform::fill("Expected a string for `String`, found {}", {kind_word(kind)}));
  }
  return to_string(env, value);
}

// The mechanism whose code is `tag`, std::nullopt for a tag that is no
// mechanism's code.
std::optional<DlmsAuthenticationMechanism> mechanism_of_tag(std::int32_t tag) {
  for (const dlms::EnumMember<DlmsAuthenticationMechanism>& entry :
       dlms::enum_members<DlmsAuthenticationMechanism>()) {
    if (dlms::code_of(entry.member) == tag) return entry.member;
  }
  return std::nullopt;
}

// -------------------------------------------------------------- DlmsSettings

// The highest DlmsInterfaceType code (PlcPrime).
constexpr std::uint8_t kLastInterfaceType = dlms::code_of(dlms::DlmsInterfaceType::PlcPrime);

// new DlmsSettings(logicalNameReferencing, authentication, interfaceType): the
// interface type is converted and tested before the authentication object is
// read.
BindingResult<NapiDlmsSettings> build_settings(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<3> call, fetch_args<3>(env, info));
  ASSIGN_OR_RETURN(const bool logical_name_referencing, to_bool(env, call[0]));
  ASSIGN_OR_RETURN(const std::uint8_t interface_type, to_u8(env, call[2]));
  if (interface_type > kLastInterfaceType) return core_error(errors::type_not_supported());
  ASSIGN_OR_RETURN(DlmsAuthentication authentication, read_authentication_object(env, call[1]));
  NapiDlmsSettings settings;
  settings.authentication = std::move(authentication);
  settings.conformance = logical_name_referencing ? kLogicalNameConformance : kShortNameConformance;
  settings.logical_name_referencing = logical_name_referencing;
  settings.interface_type = static_cast<dlms::DlmsInterfaceType>(interface_type);
  return settings;
}

// getConformance(): the conformance block chosen at construction.
BindingResult<napi_value> get_conformance(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(const NapiDlmsSettings* self, unwrap_this<NapiDlmsSettings>(env, call.this_arg));
  return make_number(env, self->conformance);
}

// resetMaxPduSize(): stores the largest PDU size again.
BindingResult<napi_value> reset_max_pdu_size(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(NapiDlmsSettings * self, unwrap_this<NapiDlmsSettings>(env, call.this_arg));
  self->max_pdu_size = NapiDlmsSettings{}.max_pdu_size;
  return make_undefined(env);
}

constexpr MethodSpec kDlmsSettingsMethods[] = {
    {"getConformance", js_function<get_conformance>},
    {"resetMaxPduSize", js_function<reset_max_pdu_size>},
};

}  // namespace

BindingResult<DlmsAuthentication> read_authentication_object(napi_env env, napi_value object) {
  ASSIGN_OR_RETURN(const std::optional<napi_value> tag_property, get_property(env, object, "tag"));
  if (!tag_property) return core_error(errors::field_tag_not_found());
  ASSIGN_OR_RETURN(const std::int32_t tag, to_i32(env, *tag_property));
  const std::optional<DlmsAuthenticationMechanism> mechanism = mechanism_of_tag(tag);
  if (!mechanism) return core_error(errors::invalid_authentication_tag());
  if (*mechanism != DlmsAuthenticationMechanism::Low) return DlmsAuthentication{*mechanism, {}};
  // Low-level security: the password is read for this tag only.
  ASSIGN_OR_RETURN(const std::optional<napi_value> password_property,
                   get_property(env, object, "password"));
  if (!password_property) return generic_failure(errors::password_field_not_found());
  ASSIGN_OR_RETURN(std::string password, read_password(env, *password_property));
  return DlmsAuthentication{DlmsAuthenticationMechanism::Low, std::move(password)};
}

constinit const ClassSpec dlms_settings_class{&NapiDlmsSettings::kIdentity,
                                              js_constructor<NapiDlmsSettings, build_settings>,
                                              kDlmsSettingsMethods,
                                              {}};

}  // namespace napi_bindings
