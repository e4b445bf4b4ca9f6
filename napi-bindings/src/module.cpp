// The module's single entry point and the tables it reads. Node.js calls the
// entry point once per environment (the main thread, each worker thread) with
// the exports object to fill; napi-bindings/src/binding/napi_registry.hpp
// explains how a class, a function or an export step joins these tables.
#include <node_api.h>

#include <array>

#include "napi-bindings/src/binding/napi_registry.hpp"
#include "napi-bindings/src/napi_cosem_codec.hpp"
#include "napi-bindings/src/napi_cosem_pdu.hpp"
#include "napi-bindings/src/napi_data.hpp"
#include "napi-bindings/src/napi_dlms_settings.hpp"
#include "napi-bindings/src/napi_enums.hpp"
#include "napi-bindings/src/napi_functions.hpp"
#include "napi-bindings/src/napi_hdlc.hpp"
#include "napi-bindings/src/napi_request_parameters.hpp"
#include "napi-bindings/src/wrappers/napi_bit_string.hpp"

namespace napi_bindings {
namespace {

// The module functions, in their order on `exports`.
constexpr std::array kFunctions = {
    &get_server_address_from_serial_number_function,
    &get_server_address_function,
};

// The classes. Their order on `exports` is this order; nothing depends on it.
constexpr std::array kClasses = {
    &hdlc_codec_class,
    &hdlc_frame_class,
    &hdlc_address_class,
    &cosem_codec_class,
    &cosem_pdu_class,
    &get_request_parameters_class,
    &variable_access_class,
    &parameterized_access_class,
    &cosem_attribute_descriptor_class,
    &dlms_data_class,
    &napi_bit_string_class,
    &dlms_settings_class,
};

// Steps that run after the classes are set: the enumeration objects, last, so
// that `exports.DlmsAuthentication` and `exports.DlmsInterfaceType` are them.
constexpr std::array<ExportStep, 1> kExportSteps = {register_enum_objects};

}  // namespace
}  // namespace napi_bindings

extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  return napi_bindings::register_exports(
      env, exports,
      {napi_bindings::kFunctions, napi_bindings::kClasses, napi_bindings::kExportSteps});
}
