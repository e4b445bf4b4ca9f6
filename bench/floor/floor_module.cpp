// Entry point of the benchmark floor addon: registers the floor's classes under
// the module's class names, so that one workload script drives both.
#include <node_api.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "bench/floor/floor_data.hpp"
#include "bench/floor/floor_hdlc.hpp"
#include "bench/floor/floor_support.hpp"

namespace bench_floor {
namespace {

void finalize_state(napi_env env, void* data, void* /*hint*/) {
  const std::unique_ptr<FloorState> state(static_cast<FloorState*>(data));
  for (napi_ref ref : state->constructors) {
    if (ref != nullptr) napi_delete_reference(env, ref);
  }
}

// setBufferMode('external' | 'copy'): how result Buffers are made; returns the
// mode in force.
napi_value set_buffer_mode(napi_env env, napi_callback_info info) {
  CallInfo<1> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  char mode[16] = {};
  std::size_t length = 0;
  napi_valuetype kind = napi_undefined;
  if (napi_typeof(env, call.args[0], &kind) == napi_ok && kind == napi_string) {
    if (napi_get_value_string_utf8(env, call.args[0], mode, sizeof mode, &length) != napi_ok) {
      return fail(env, "floor: mode");
    }
    const std::string_view text(mode, length);
    if (text != "external" && text != "copy") return fail(env, "floor: mode is external or copy");
    set_copied_buffers(text == "copy");
  }
  napi_value result = nullptr;
  if (napi_create_string_utf8(env, copied_buffers() ? "copy" : "external", NAPI_AUTO_LENGTH,
                              &result) != napi_ok) {
    return fail(env, "floor: mode");
  }
  return result;
}

napi_value init(napi_env env, napi_value exports) {
  auto state = std::make_unique<FloorState>();
  if (!define_hdlc_classes(env, exports, *state) || !define_data_classes(env, exports, *state)) {
    for (napi_ref ref : state->constructors) {
      if (ref != nullptr) napi_delete_reference(env, ref);
    }
    return fail(env, "floor: registration failed");
  }
  napi_value mode = nullptr;
  if (napi_create_function(env, "setBufferMode", NAPI_AUTO_LENGTH, set_buffer_mode, nullptr,
                           &mode) != napi_ok ||
      napi_set_named_property(env, exports, "setBufferMode", mode) != napi_ok) {
    return fail(env, "floor: setBufferMode");
  }
  if (napi_set_instance_data(env, state.get(), finalize_state, nullptr) != napi_ok) {
    return fail(env, "floor: napi_set_instance_data");
  }
  // The wrapped object owns it now.
  static_cast<void>(state.release());
  return exports;
}

}  // namespace
}  // namespace bench_floor

extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  return bench_floor::init(env, exports);
}
