// The module's single entry point and the tables it reads. Node.js calls the
// entry point once per environment (the main thread, each worker thread) with
// the exports object to fill; napi-bindings/src/binding/napi_registry.hpp
// explains how a class, a function or an export step joins these tables.
#include <node_api.h>

#include <array>

#include "napi-bindings/src/binding/napi_registry.hpp"

namespace napi_bindings {
namespace {

// The module functions, in their order on `exports`:
// "getServerAddressFromSerialNumber", then "getServerAddress" (their entries
// come with the module functions' file).
constexpr std::array<const FunctionSpec*, 0> kFunctions = {};

// The classes. Their order on `exports` is this order; nothing depends on it.
// Still to come: CosemCodec, CosemPduType, GetRequestParameters,
// VariableAccess, ParameterizedAccess, CosemAttributeDescriptor (napi_cosem),
// DlmsData (napi_data), NapiBitString (wrappers/napi_bit_string), DlmsSettings
// (napi_dlms_settings).
constexpr std::array<const ClassSpec*, 0> kClasses = {};

// Steps that run after the classes are set.
constexpr std::array<ExportStep, 0> kExportSteps = {};

}  // namespace
}  // namespace napi_bindings

extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  return napi_bindings::register_exports(
      env, exports,
      {napi_bindings::kFunctions, napi_bindings::kClasses, napi_bindings::kExportSteps});
}
