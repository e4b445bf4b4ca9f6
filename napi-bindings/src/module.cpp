// The module's single entry point: Node.js calls it once per environment with the
// exports object to fill.
#include <node_api.h>

extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env /*env*/,
                                                                 napi_value exports) {
  return exports;
}
