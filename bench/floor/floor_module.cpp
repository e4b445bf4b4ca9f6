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

void release_state(napi_env env, FloorState& state) {
  for (napi_ref ref : state.constructors) {
    if (ref != nullptr) napi_delete_reference(env, ref);
  }
  if (state.keys != nullptr) napi_delete_reference(env, state.keys);
}

void finalize_state(napi_env env, void* data, void* /*hint*/) {
  const std::unique_ptr<FloorState> state(static_cast<FloorState*>(data));
  release_state(env, *state);
}

// Reads a mode switch's argument: true for `on`, false for `off`, nothing
// (false returned, `given` false) when the argument is not a string.
bool read_mode(napi_env env, napi_callback_info info, std::string_view off, std::string_view on,
               bool& given, bool& value) {
  CallInfo<1> call;
  if (!get_call_info(env, info, call)) return false;
  napi_valuetype kind = napi_undefined;
  given = napi_typeof(env, call.args[0], &kind) == napi_ok && kind == napi_string;
  if (!given) return true;
  char mode[16] = {};
  std::size_t length = 0;
  if (napi_get_value_string_utf8(env, call.args[0], mode, sizeof mode, &length) != napi_ok) {
    return false;
  }
  const std::string_view text(mode, length);
  if (text != off && text != on) return false;
  value = text == on;
  return true;
}

napi_value mode_name(napi_env env, const char* name) {
  napi_value result = nullptr;
  if (napi_create_string_utf8(env, name, NAPI_AUTO_LENGTH, &result) != napi_ok) {
    return fail(env, "floor: mode");
  }
  return result;
}

// setBufferMode('copy' | 'external'): how result Buffers are made ('copy' unless
// changed); returns the mode in force (also when called without a mode).
napi_value set_buffer_mode(napi_env env, napi_callback_info info) {
  bool given = false;
  bool copy = false;
  if (!read_mode(env, info, "external", "copy", given, copy)) {
    return fail(env, "floor: the mode is 'external' or 'copy'");
  }
  if (given) set_copied_buffers(copy);
  return mode_name(env, copied_buffers() ? "copy" : "external");
}

// setKeyMode('cached' | 'named'): how the {type, value} properties are set and
// read ('cached' unless changed); returns the mode in force.
napi_value set_key_mode(napi_env env, napi_callback_info info) {
  bool given = false;
  bool cached = false;
  if (!read_mode(env, info, "named", "cached", given, cached)) {
    return fail(env, "floor: the mode is 'named' or 'cached'");
  }
  if (given) set_cached_keys(cached);
  return mode_name(env, cached_keys() ? "cached" : "named");
}

bool make_keys(napi_env env, FloorState& state) {
  napi_value holder = nullptr;
  napi_value type = nullptr;
  napi_value value = nullptr;
  return napi_create_array_with_length(env, 2, &holder) == napi_ok &&
         napi_create_string_utf8(env, "type", NAPI_AUTO_LENGTH, &type) == napi_ok &&
         napi_create_string_utf8(env, "value", NAPI_AUTO_LENGTH, &value) == napi_ok &&
         napi_set_element(env, holder, 0, type) == napi_ok &&
         napi_set_element(env, holder, 1, value) == napi_ok &&
         napi_create_reference(env, holder, 1, &state.keys) == napi_ok;
}

bool export_function(napi_env env, napi_value exports, const char* name, napi_callback callback) {
  napi_value function = nullptr;
  return napi_create_function(env, name, NAPI_AUTO_LENGTH, callback, nullptr, &function) ==
             napi_ok &&
         napi_set_named_property(env, exports, name, function) == napi_ok;
}

napi_value init(napi_env env, napi_value exports) {
  auto state = std::make_unique<FloorState>();
  if (!define_hdlc_classes(env, exports, *state) || !define_data_classes(env, exports, *state) ||
      !make_keys(env, *state) || !export_function(env, exports, "setBufferMode", set_buffer_mode) ||
      !export_function(env, exports, "setKeyMode", set_key_mode)) {
    release_state(env, *state);
    return fail(env, "floor: registration failed");
  }
  if (napi_set_instance_data(env, state.get(), finalize_state, nullptr) != napi_ok) {
    release_state(env, *state);
    return fail(env, "floor: napi_set_instance_data");
  }
  // The environment's instance data owns it now.
  static_cast<void>(state.release());
  return exports;
}

}  // namespace
}  // namespace bench_floor

extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  return bench_floor::init(env, exports);
}
