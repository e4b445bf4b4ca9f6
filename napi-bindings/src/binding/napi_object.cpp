#include "napi-bindings/src/binding/napi_object.hpp"

#include <string>

#include "platform/src/format.hpp"

namespace napi_bindings {

namespace {

void finalize_environment_state(napi_env env, void* data, void* /*hint*/) {
  auto* state = static_cast<EnvironmentState*>(data);
  state->release(env);
  delete state;
}

EnvironmentState* environment_state(napi_env env) {
  void* data = nullptr;
  if (napi_get_instance_data(env, &data) != napi_ok) return nullptr;
  return static_cast<EnvironmentState*>(data);
}

}  // namespace

void EnvironmentState::add_constructor(const ClassIdentity* identity, napi_ref constructor) {
  constructors_.push_back({identity, constructor});
}

napi_ref EnvironmentState::find_constructor(const ClassIdentity* identity) const {
  for (const Entry& entry : constructors_) {
    if (entry.identity == identity) return entry.constructor;
  }
  return nullptr;
}

void EnvironmentState::release(napi_env env) {
  for (const Entry& entry : constructors_) (void)napi_delete_reference(env, entry.constructor);
  constructors_.clear();
}

BindingStatus install_environment_state(napi_env env, std::unique_ptr<EnvironmentState> state) {
  const napi_status status =
      napi_set_instance_data(env, state.get(), finalize_environment_state, nullptr);
  if (status != napi_ok) {
    state->release(env);
    return host_error(status, "Failed to store constructor table");
  }
  (void)state.release();  // the environment's instance data now
  return {};
}

bool is_native_construction(napi_env env) {
  const EnvironmentState* state = environment_state(env);
  return state != nullptr && state->native_construction();
}

napi_status attach_native(napi_env env, napi_value object, const ClassIdentity& identity,
                          void* value, napi_finalize finalize) {
  // Tag first: an object whose napi_wrap then fails carries the tag without a
  // value, which every unwrap still refuses (napi_unwrap finds nothing).
  const napi_status status = napi_type_tag_object(env, object, &identity.tag);
  if (status != napi_ok) return status;
  return napi_wrap(env, object, value, finalize, nullptr, nullptr);
}

BindingResult<napi_value> new_bare_instance(napi_env env, const ClassIdentity& identity) {
  EnvironmentState* state = environment_state(env);
  napi_ref reference = state == nullptr ? nullptr : state->find_constructor(&identity);
  if (reference == nullptr) {
    return BindingError{kStatusInvalidArg,
                        platform::fill("Failed to get constructor of class `{}` in `ToNapiValue`",
                                       {identity.js_name})};
  }
  napi_value constructor = nullptr;
  napi_status status = napi_get_reference_value(env, reference, &constructor);
  if (status == napi_ok && constructor == nullptr) status = napi_generic_failure;
  if (status != napi_ok) {
    return host_error(status, platform::fill("Failed to get constructor reference of class `{}`",
                                             {identity.js_name}));
  }
  napi_value instance = nullptr;
  state->set_native_construction(true);
  status = napi_new_instance(env, constructor, 0, nullptr, &instance);
  state->set_native_construction(false);
  if (status != napi_ok) {
    return host_error(status, platform::fill("Failed to construct class `{}`", {identity.js_name}));
  }
  return instance;
}

BindingError wrap_failure(napi_status status, const ClassIdentity& identity) {
  return host_error(
      status, platform::fill("Failed to wrap native object of class `{}`", {identity.js_name}));
}

napi_status unwrap_tagged(napi_env env, napi_value object, const ClassIdentity& identity,
                          void** value) {
  napi_valuetype kind = napi_undefined;
  napi_status status = napi_typeof(env, object, &kind);
  if (status != napi_ok) return status;
  if (kind != napi_object) return napi_invalid_arg;
  bool tagged = false;
  status = napi_check_object_type_tag(env, object, &identity.tag, &tagged);
  if (status != napi_ok) return status;
  if (!tagged) return napi_invalid_arg;
  return napi_unwrap(env, object, value);
}

BindingError unwrap_this_failure(napi_status status, const ClassIdentity& identity) {
  return host_error(
      status, platform::fill("Failed to unwrap exclusive reference of `{}` type from napi value",
                             {identity.native_name}));
}

BindingError unwrap_argument_failure(napi_status status, const ClassIdentity& identity) {
  return host_error(status, platform::fill("Failed to recover `{}` type from napi value",
                                           {identity.native_name}));
}

bool require_new(napi_env env, napi_callback_info info, const ClassIdentity& identity) {
  napi_value new_target = nullptr;
  const napi_status status = napi_get_new_target(env, info, &new_target);
  if (status != napi_ok) {
    throw_binding_error(env, fetch_args_error(status));
    return false;
  }
  if (new_target != nullptr) return true;
  const std::string message =
      platform::fill("Class constructor {} cannot be invoked without 'new'", {identity.js_name});
  (void)napi_throw_type_error(env, nullptr, message.c_str());
  return false;
}

BindingResult<napi_value> constructor_this(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  return call.this_arg;
}

BindingError initialize_failure(napi_status status) {
  return host_error(status, "Failed to initialize class `constructor`");
}

}  // namespace napi_bindings
