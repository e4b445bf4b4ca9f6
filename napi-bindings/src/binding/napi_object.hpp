// Native objects: every instance of a module class owns exactly one native
// value, attached with napi_wrap and released by its finalizer.
//
// A native type T declares its class's identity as a static member:
//
//   struct NapiHdlcAddress {
//     static constexpr ClassIdentity kIdentity{"HdlcAddress", "NapiHdlcAddress",
//                                              {0x..., 0x...}};
//     hdlc::HdlcAddress address;
//   };
//
// Attaching a value tags the instance with the class's type tag
// (napi_type_tag_object) before napi_wrap; unwrapping checks the tag first, so
// an instance of another class, or any other object, is refused before a byte
// of it is read. A JavaScript subclass instance carries its base class's tag,
// since the base constructor attaches the value.
//
// Instances are made in two ways. A JavaScript constructor (js_constructor)
// attaches the value that it builds from its arguments. Native code
// (wrap_native) takes the class's constructor from the environment's
// constructor table, sets the environment's native-construction flag, calls
// napi_new_instance (the constructor sees the flag and returns at once), clears
// the flag and attaches the value itself.
#pragma once

#include <node_api.h>

#include <memory>
#include <utility>
#include <vector>

#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"

namespace napi_bindings {

struct ClassIdentity {
  const char* js_name;      // the JavaScript class name ("HdlcAddress")
  const char* native_name;  // the native type's name, shown in unwrap messages
  napi_type_tag tag;        // unique per class
};

// ------------------------------------------------------- environment state

// What the module keeps per environment, in the environment's instance data
// (its finalizer deletes the references): the table of class constructors
// (strong references) that native construction takes its classes from, and the
// native-construction flag. An environment runs on one thread, so the flag is
// per thread in effect; it lives here rather than in a thread_local because a
// thread_local of a dlopen-ed module sits in dynamic TLS, which GCC 12's
// LeakSanitizer misreads (it crashes at exit).
class EnvironmentState {
 public:
  void add_constructor(const ClassIdentity* identity, napi_ref constructor);
  [[nodiscard]] napi_ref find_constructor(const ClassIdentity* identity) const;
  void release(napi_env env);

  // True only while wrap_native is inside napi_new_instance.
  [[nodiscard]] bool native_construction() const { return native_construction_; }
  void set_native_construction(bool on) { native_construction_ = on; }

 private:
  struct Entry {
    const ClassIdentity* identity = nullptr;
    napi_ref constructor = nullptr;
  };
  std::vector<Entry> constructors_;
  bool native_construction_ = false;
};

// Makes `state` the state of the environment, replacing any earlier one.
// Failure: the host's status with "Failed to store constructor table".
[[nodiscard]] BindingStatus install_environment_state(napi_env env,
                                                      std::unique_ptr<EnvironmentState> state);

// ------------------------------------------------------------- flags, tags

// True only while native construction is inside napi_new_instance in this
// environment: the constructors called then return at once.
[[nodiscard]] bool is_native_construction(napi_env env);

template <class T>
void finalize_native_object(napi_env /*env*/, void* data, void* /*hint*/) {
  delete static_cast<T*>(data);
}

// Tags `object` with the class's tag, then wraps `value` in it with `finalize`.
// On success the object owns the value; on failure the caller still does.
[[nodiscard]] napi_status attach_native(napi_env env, napi_value object,
                                        const ClassIdentity& identity, void* value,
                                        napi_finalize finalize);

template <class T>
[[nodiscard]] napi_status attach_native(napi_env env, napi_value object,
                                        std::unique_ptr<T>& value) {
  const napi_status status =
      attach_native(env, object, T::kIdentity, value.get(), finalize_native_object<T>);
  if (status == napi_ok) (void)value.release();
  return status;
}

// ---------------------------------------------------- native construction

// Steps 1 to 3 of native construction: a bare new instance of the class.
// Failures: "Failed to get constructor of class `{}` in `ToNapiValue`"
// ("InvalidArg"), "Failed to get constructor reference of class `{}`",
// "Failed to construct class `{}`" (host's status), with the JavaScript name.
[[nodiscard]] BindingResult<napi_value> new_bare_instance(napi_env env,
                                                          const ClassIdentity& identity);

// "Failed to wrap native object of class `{}`" with the host's status.
[[nodiscard]] BindingError wrap_failure(napi_status status, const ClassIdentity& identity);

// A new JavaScript instance of T's class owning `value`. Failures: those of
// new_bare_instance, and "Failed to wrap native object of class `{}`"; the
// value is released on every failure.
template <class T>
[[nodiscard]] BindingResult<napi_value> wrap_native(napi_env env, T value) {
  auto owned = std::make_unique<T>(std::move(value));
  ASSIGN_OR_RETURN(napi_value instance, new_bare_instance(env, T::kIdentity));
  const napi_status status = attach_native(env, instance, owned);
  if (status != napi_ok) return wrap_failure(status, T::kIdentity);
  return instance;
}

// --------------------------------------------------------------- unwrapping

// The native value attached to `object` by the class `identity`, or the
// failing status: "InvalidArg" for a value that is not an object, an object
// without this class's tag, or one without a native value.
[[nodiscard]] napi_status unwrap_tagged(napi_env env, napi_value object,
                                        const ClassIdentity& identity, void** value);

[[nodiscard]] BindingError unwrap_this_failure(napi_status status, const ClassIdentity& identity);
[[nodiscard]] BindingError unwrap_argument_failure(napi_status status,
                                                   const ClassIdentity& identity);

// The native value of a method's `this`, borrowed for the call. Failure:
// "Failed to unwrap exclusive reference of `{}` type from napi value" with the
// native type's name.
template <class T>
[[nodiscard]] BindingResult<T*> unwrap_this(napi_env env, napi_value this_arg) {
  void* value = nullptr;
  const napi_status status = unwrap_tagged(env, this_arg, T::kIdentity, &value);
  if (status != napi_ok) return unwrap_this_failure(status, T::kIdentity);
  return static_cast<T*>(value);
}

// The native value of an argument that must be an instance of T's class,
// borrowed for the call. Failure: "Failed to recover `{}` type from napi
// value" with the native type's name.
template <class T>
[[nodiscard]] BindingResult<T*> unwrap_argument(napi_env env, napi_value argument) {
  void* value = nullptr;
  const napi_status status = unwrap_tagged(env, argument, T::kIdentity, &value);
  if (status != napi_ok) return unwrap_argument_failure(status, T::kIdentity);
  return static_cast<T*>(value);
}

// -------------------------------------------------------------- constructors

// Refuses a constructor call without `new`: a TypeError, as JavaScript classes
// throw. Returns true when the call was made with `new`.
[[nodiscard]] bool require_new(napi_env env, napi_callback_info info,
                               const ClassIdentity& identity);

// The `this` of a constructor call, for attaching.
[[nodiscard]] BindingResult<napi_value> constructor_this(napi_env env, napi_callback_info info);

// "Failed to initialize class `constructor`" with the host's status.
[[nodiscard]] BindingError initialize_failure(napi_status status);

// The JavaScript constructor of a class whose instances JavaScript may make.
// `Build` fetches and converts the call's arguments and returns the native
// value (or the error to throw); it runs only outside native construction.
template <class T, BindingResult<T> (*Build)(napi_env, napi_callback_info)>
napi_value js_constructor(napi_env env, napi_callback_info info) {
  if (is_native_construction(env)) return nullptr;
  if (!require_new(env, info, T::kIdentity)) return nullptr;
  BindingResult<T> built = Build(env, info);
  if (!built) {
    throw_binding_error(env, std::move(built).error());
    return nullptr;
  }
  BindingResult<napi_value> self = constructor_this(env, info);
  if (!self) {
    throw_binding_error(env, std::move(self).error());
    return nullptr;
  }
  auto owned = std::make_unique<T>(std::move(built).value());
  const napi_status status = attach_native(env, *self, owned);
  if (status != napi_ok) {
    throw_binding_error(env, initialize_failure(status));
    return nullptr;
  }
  return *self;
}

// A Build for classes constructed without arguments into a default value.
template <class T>
[[nodiscard]] BindingResult<T> build_default(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  (void)call;
  return T{};
}

// The JavaScript constructor of a class whose instances only native code
// makes: outside native construction it throws `Refusal()`.
template <class T, BindingError (*Refusal)()>
napi_value refusing_constructor(napi_env env, napi_callback_info info) {
  if (is_native_construction(env)) return nullptr;
  if (!require_new(env, info, T::kIdentity)) return nullptr;
  BindingResult<CallArgs<0>> call = fetch_args<0>(env, info);
  throw_binding_error(env, call ? Refusal() : std::move(call).error());
  return nullptr;
}

}  // namespace napi_bindings
