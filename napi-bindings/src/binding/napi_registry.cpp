#include "napi-bindings/src/binding/napi_registry.hpp"

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/src/format.hpp"

namespace napi_bindings {

namespace {

// The first environment that loads the module builds its exports at once; an
// environment that arrives meanwhile (a worker thread) waits until it is done.
std::atomic<bool> first_load_pending{true};
std::atomic<bool> first_load_done{false};

void first_load_handshake() {
  bool expected = true;
  if (first_load_pending.compare_exchange_strong(expected, false)) return;
  while (!first_load_done.load(std::memory_order_acquire)) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
}

napi_value constructor_missing(napi_env env, napi_callback_info /*info*/) {
  if (is_native_construction(env)) return nullptr;
  (void)napi_throw_error(env, nullptr, "Class contains no `constructor`, can not new it!");
  return nullptr;
}

void register_function(napi_env env, napi_value exports, const FunctionSpec& spec) {
  napi_value function = nullptr;
  napi_status status =
      napi_create_function(env, spec.js_name, NAPI_AUTO_LENGTH, spec.callback, nullptr, &function);
  if (status != napi_ok) {
    throw_binding_error(env, host_error(status, platform::fill("Failed to register function `{}`",
                                                               {spec.native_name})));
    return;
  }
  status = napi_set_named_property(env, exports, spec.js_name, function);
  if (status != napi_ok) {
    throw_binding_error(
        env, host_error(status, platform::fill("Failed to register export `{}`", {spec.js_name})));
  }
}

// The instance methods as properties of the prototype.
napi_status define_instance_methods(napi_env env, napi_value constructor, const ClassSpec& spec) {
  if (spec.instance_methods.empty()) return napi_ok;
  napi_value prototype = nullptr;
  napi_status status = napi_get_named_property(env, constructor, "prototype", &prototype);
  if (status != napi_ok) return status;
  std::vector<napi_property_descriptor> properties;
  properties.reserve(spec.instance_methods.size());
  for (const MethodSpec& method : spec.instance_methods) {
    napi_value function = nullptr;
    status = napi_create_function(env, method.name, NAPI_AUTO_LENGTH, method.callback, nullptr,
                                  &function);
    if (status != napi_ok) return status;
    properties.push_back(
        {method.name, nullptr, nullptr, nullptr, nullptr, function,
         static_cast<napi_property_attributes>(napi_writable | napi_enumerable | napi_configurable),
         nullptr});
  }
  return napi_define_properties(env, prototype, properties.size(), properties.data());
}

void register_class(napi_env env, napi_value exports, const ClassSpec& spec,
                    EnvironmentState& state) {
  const ClassIdentity& identity = *spec.identity;
  const auto fail = [&](napi_status status) {
    throw_binding_error(
        env, host_error(status, platform::fill("Failed to register class `{}` generate by "
                                               "struct `{}`",
                                               {identity.js_name, identity.native_name})));
  };
  std::vector<napi_property_descriptor> statics;
  statics.reserve(spec.static_methods.size());
  for (const MethodSpec& method : spec.static_methods) {
    statics.push_back(
        {method.name, nullptr, method.callback, nullptr, nullptr, nullptr, napi_static, nullptr});
  }
  napi_value constructor = nullptr;
  napi_status status =
      napi_define_class(env, identity.js_name, std::strlen(identity.js_name),
                        spec.constructor != nullptr ? spec.constructor : constructor_missing,
                        nullptr, statics.size(), statics.data(), &constructor);
  if (status == napi_ok) status = define_instance_methods(env, constructor, spec);
  if (status != napi_ok) {
    fail(status);
    return;
  }
  napi_ref reference = nullptr;
  status = napi_create_reference(env, constructor, 1, &reference);
  if (status != napi_ok) {
    fail(status);
    return;
  }
  state.add_constructor(&identity, reference);
  status = napi_set_named_property(env, exports, identity.js_name, constructor);
  if (status != napi_ok) fail(status);
}

}  // namespace

napi_value register_exports(napi_env env, napi_value exports, const ExportTables& tables) {
  first_load_handshake();
  for (const FunctionSpec* function : tables.functions) register_function(env, exports, *function);
  auto state = std::make_unique<EnvironmentState>();
  for (const ClassSpec* spec : tables.classes) register_class(env, exports, *spec, *state);
  BindingStatus installed = install_environment_state(env, std::move(state));
  if (!installed) throw_binding_error(env, std::move(installed).error());
  for (const ExportStep step : tables.steps) {
    BindingStatus added = step(env, exports);
    if (!added) throw_binding_error(env, std::move(added).error());
  }
  first_load_done.store(true, std::memory_order_release);
  return exports;
}

}  // namespace napi_bindings
