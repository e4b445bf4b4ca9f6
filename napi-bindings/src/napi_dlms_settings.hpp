// DlmsSettings (a small record of association settings from which JavaScript
// reads the conformance block to propose) and the reading of an
// AuthenticationObject { tag, password } into a DlmsAuthentication.
//
// A low-level password is a secret: it is kept only inside the native value
// that receives it and never appears in a message.
#pragma once

#include <node_api.h>

#include <cstdint>

#include "dlms/src/enums.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"
#include "napi-bindings/src/binding/napi_object.hpp"
#include "napi-bindings/src/binding/napi_registry.hpp"

namespace napi_bindings {

// Conformance blocks proposed for each referencing mode (bit i of the number
// is conformance bit i of IEC 62056-5-3).
inline constexpr std::uint32_t kLogicalNameConformance = 0xBA7846;
inline constexpr std::uint32_t kShortNameConformance = 0x4C038;

// The native value of a DlmsSettings instance. Fields without a name of their
// own hold fixed values that no operation reads.
struct NapiDlmsSettings {
  static constexpr ClassIdentity kIdentity{
      "DlmsSettings", "NapiDlmsSettings", {0xe6f47a466bbdd0f8, 0xa2518d5544438bf6}};
  dlms::DlmsAuthentication authentication;
  std::uint32_t conformance = 0;
  std::uint32_t preset_u32 = 0;
  std::uint16_t max_pdu_size = 0xFFFF;
  std::uint16_t preset_u16_a = 128;
  std::uint16_t preset_u16_b = 128;
  bool logical_name_referencing = false;
  dlms::DlmsInterfaceType interface_type = dlms::DlmsInterfaceType::Hdlc;
  std::uint8_t preset_u8_a = 0;
  std::uint8_t preset_u8_b = 0;
  std::uint8_t preset_u8_c = 6;
  std::uint8_t preset_u8_d = 1;
  std::uint8_t preset_u8_e = 1;
};

extern const ClassSpec dlms_settings_class;

// Reads an AuthenticationObject: `tag` as a signed 32-bit number (0 None,
// 1 Low, 2 to 7 the high-level mechanisms) and, for tag 1 only, `password` as
// a string. The value is not tested to be an object first. Failures: "Failed
// to get property with field `{}`" ("tag" or "password", host's status; a
// JavaScript exception of a getter reaches the caller unchanged), "Field tag
// not found" and "Invalid authentication tag received" (status 1024),
// "Password field not found" (GenericFailure), and the layer's number and
// string conversion failures. No message shows the password.
[[nodiscard]] BindingResult<dlms::DlmsAuthentication> read_authentication_object(napi_env env,
                                                                                 napi_value object);

}  // namespace napi_bindings
