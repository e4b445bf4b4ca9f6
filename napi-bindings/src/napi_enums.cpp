#include "napi-bindings/src/napi_enums.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "dlms/src/enums.hpp"
#include "hdlc/src/frame.hpp"
#include "napi-bindings/src/binding/napi_convert.hpp"
#include "platform/src/format.hpp"

namespace napi_bindings {

namespace {

// Sets both properties of one member: code -> name, then name -> code.
BindingStatus set_member(napi_env env, napi_value object, std::string_view name,
                         std::int32_t code) {
  ASSIGN_OR_RETURN(napi_value name_value, make_string(env, name));
  const std::string code_key = platform::dec(code);
  RETURN_IF_ERROR(set_property(env, object, code_key.c_str(), name_value));
  ASSIGN_OR_RETURN(napi_value code_value, make_number(env, code));
  const std::string name_key(name);
  return set_property(env, object, name_key.c_str(), code_value);
}

template <class E>
BindingStatus set_enum_object(napi_env env, napi_value exports, const char* export_name) {
  ASSIGN_OR_RETURN(napi_value mapping, make_object(env));
  for (const dlms::EnumMember<E>& member : dlms::enum_members<E>()) {
    RETURN_IF_ERROR(set_member(env, mapping, member.name, dlms::code_of(member.member)));
  }
  return set_property(env, exports, export_name, mapping);
}

// The HDLC frame kinds, in code order.
BindingStatus set_control_frame_types(napi_env env, napi_value exports) {
  ASSIGN_OR_RETURN(napi_value mapping, make_object(env));
  for (std::size_t code = 0; code < hdlc::kControlFrameTypeCount; ++code) {
    const auto type = static_cast<hdlc::ControlFrameTypes>(code);
    RETURN_IF_ERROR(
        set_member(env, mapping, hdlc::frame_type_name(type), static_cast<std::int32_t>(code)));
  }
  return set_property(env, exports, "ControlFrameTypes", mapping);
}

}  // namespace

BindingStatus register_enum_objects(napi_env env, napi_value exports) {
  RETURN_IF_ERROR(
      set_enum_object<dlms::DlmsAuthenticationMechanism>(env, exports, "DlmsAuthentication"));
  RETURN_IF_ERROR(set_enum_object<dlms::DlmsInterfaceType>(env, exports, "DlmsInterfaceType"));
  RETURN_IF_ERROR(set_enum_object<dlms::DlmsDataType>(env, exports, "DlmsDataType"));
  RETURN_IF_ERROR(
      set_enum_object<dlms::DlmsAssociationResult>(env, exports, "DlmsAssociationResult"));
  RETURN_IF_ERROR(
      set_enum_object<dlms::DlmsSourceDiagnostic>(env, exports, "DlmsSourceDiagnostic"));
  RETURN_IF_ERROR(set_enum_object<dlms::VariableAccessSpecification>(
      env, exports, "VariableAccessSpecification"));
  RETURN_IF_ERROR(set_enum_object<dlms::DlmsObjectType>(env, exports, "DlmsObjectType"));
  RETURN_IF_ERROR(
      set_enum_object<dlms::DlmsDataAccessResult>(env, exports, "DlmsDataAccessResult"));
  return set_control_frame_types(env, exports);
}

}  // namespace napi_bindings
