/*
 * Wraps Node-API calls into the shared steps of binding native values to JavaScript objects,
 * moving bytes through Buffers and defining classes. construct_native finds the constructor in the
 * FloorState kept as instance data, so that data must be set before the first native construction.
 * It then runs the constructor under a per-thread flag and lets attach tie the value to the new
 * object; unwrap_tagged later gets the value back with the same tag. Failures go through fail,
 * which leaves an exception pending, except in attach, whose caller must throw.
 */
#include "bench/floor/floor_support.hpp"

#include <cstring>
#include <memory>
#include <vector>

namespace bench_floor {

namespace {

// The flag and both modes are per thread, not per FloorState: a switch made on one thread leaves
// the others at their defaults.
thread_local bool construction_flag = false;
thread_local bool copy_buffers = true;
thread_local bool keys_cached = true;

// Must stay delete[]: make_buffer allocates these bytes as an array.
void free_bytes(napi_env /*env*/, void* data, void* /*hint*/) {
  delete[] static_cast<std::uint8_t*>(data);
}

}  // namespace

napi_value fail(napi_env env, const char* message) {
  bool pending = false;
  // Keeping the first exception lets a caller call fail again after a helper has already thrown,
  // without losing the more specific message.
  if (napi_is_exception_pending(env, &pending) == napi_ok && !pending) {
    napi_throw_error(env, nullptr, message);
  }
  return nullptr;
}

bool native_construction_under_way() {
  return construction_flag;
}

bool attach(napi_env env, napi_value object, void* value, napi_finalize finalize,
            const napi_type_tag& tag) {
  // An object takes a type tag only once, so an object tagged earlier fails here and napi_wrap is
  // not reached.
  return napi_type_tag_object(env, object, &tag) == napi_ok &&
         napi_wrap(env, object, value, finalize, nullptr, nullptr) == napi_ok;
}

napi_value construct_native(napi_env env, NativeClass cls, void* value, napi_finalize finalize,
                            const napi_type_tag& tag) {
  void* data = nullptr;
  if (napi_get_instance_data(env, &data) != napi_ok || data == nullptr) {
    // No object owns the value yet, so every failing exit runs the finalizer by hand, exactly
    // once. After a successful attach the garbage collector triggers it instead.
    finalize(env, value, nullptr);
    return fail(env, "floor: no constructor table");
  }
  const auto* state = static_cast<const FloorState*>(data);
  napi_value constructor = nullptr;
  if (napi_get_reference_value(env, state->constructors.at(static_cast<std::size_t>(cls)),
                               &constructor) != napi_ok) {
    finalize(env, value, nullptr);
    return fail(env, "floor: constructor reference");
  }
  construction_flag = true;
  napi_value instance = nullptr;
  const napi_status constructed = napi_new_instance(env, constructor, 0, nullptr, &instance);
  // Cleared before the status is looked at, so a constructor that throws cannot leave the flag set
  // for a later call from script.
  construction_flag = false;
  if (constructed != napi_ok) {
    finalize(env, value, nullptr);
    return fail(env, "floor: napi_new_instance");
  }
  if (!attach(env, instance, value, finalize, tag)) {
    finalize(env, value, nullptr);
    return fail(env, "floor: attach");
  }
  return instance;
}

void* unwrap_tagged(napi_env env, napi_value object, const napi_type_tag& tag) {
  bool tagged = false;
  // The tag check has to come first: napi_unwrap yields an untyped pointer that unwrap_as casts
  // without a further check.
  if (napi_check_object_type_tag(env, object, &tag, &tagged) != napi_ok || !tagged) {
    fail(env, "floor: wrong receiver or argument class");
    return nullptr;
  }
  void* data = nullptr;
  if (napi_unwrap(env, object, &data) != napi_ok) {
    fail(env, "floor: napi_unwrap");
    return nullptr;
  }
  return data;
}

BufferArgument::~BufferArgument() {
  if (ref_ == nullptr) return;
  std::uint32_t count = 0;
  napi_reference_unref(env_, ref_, &count);
  napi_delete_reference(env_, ref_);
}

bool BufferArgument::read(napi_env env, napi_value value) {
  env_ = env;
  // The reference is taken before the type check, so a value that turns out not to be a Buffer is
  // still released by the destructor. Call read once per object, since a second call would
  // overwrite ref_.
  if (napi_create_reference(env, value, 1, &ref_) != napi_ok) {
    ref_ = nullptr;
    fail(env, "floor: Buffer reference");
    return false;
  }
  void* data = nullptr;
  std::size_t length = 0;
  if (napi_get_buffer_info(env, value, &data, &length) != napi_ok) {
    fail(env, "floor: not a Buffer");
    return false;
  }
  bytes_ = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), length);
  return true;
}

napi_value make_buffer(napi_env env, std::span<const std::uint8_t> bytes) {
  napi_value result = nullptr;
  // Empty input takes the same path in both modes, so no external buffer is ever made over zero
  // bytes.
  if (bytes.empty()) {
    void* unused = nullptr;
    if (napi_create_buffer(env, 0, &unused, &result) != napi_ok) {
      return fail(env, "floor: napi_create_buffer");
    }
    return result;
  }
  if (copy_buffers) {
    void* unused = nullptr;
    if (napi_create_buffer_copy(env, bytes.size(), bytes.data(), &unused, &result) != napi_ok) {
      return fail(env, "floor: napi_create_buffer_copy");
    }
    return result;
  }
  auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  const napi_status status =
      napi_create_external_buffer(env, bytes.size(), copy.get(), free_bytes, nullptr, &result);
  // Ownership moves only on success. On any other status the unique_ptr still holds the copy,
  // which feeds the fallback below and is freed on return.
  if (status == napi_ok) {
    // The Buffer's finalizer frees the copy.
    static_cast<void>(copy.release());
    return result;
  }
  if (status != napi_no_external_buffers_allowed)
    return fail(env, "floor: napi_create_external_buffer");
  void* unused = nullptr;
  if (napi_create_buffer_copy(env, bytes.size(), copy.get(), &unused, &result) != napi_ok) {
    return fail(env, "floor: napi_create_buffer_copy");
  }
  return result;
}

void set_copied_buffers(bool copied) {
  copy_buffers = copied;
}
bool copied_buffers() {
  return copy_buffers;
}

void set_cached_keys(bool cached) {
  keys_cached = cached;
}
bool cached_keys() {
  return keys_cached;
}

bool read_u32_below(napi_env env, napi_value value, std::uint32_t limit, std::uint32_t& out) {
  if (napi_get_value_uint32(env, value, &out) != napi_ok) {
    fail(env, "floor: number expected");
    return false;
  }
  // The check sees the converted number, and the conversion wraps modulo 2^32. With a limit of
  // 256, 255 passes and 256 is refused; -1 arrives as 4294967295 and is refused too. On refusal
  // `out` has already been overwritten.
  if (out >= limit) {
    fail(env, "floor: number out of range");
    return false;
  }
  return true;
}

napi_value define_class(napi_env env, const char* name, napi_callback constructor,
                        std::span<const Method> statics, std::span<const Method> methods) {
  std::vector<napi_property_descriptor> descriptors;
  descriptors.reserve(statics.size());
  for (const Method& method : statics) {
    descriptors.push_back({method.name, nullptr, method.callback, nullptr, nullptr, nullptr,
                           static_cast<napi_property_attributes>(napi_default_method | napi_static),
                           nullptr});
  }
  napi_value cls = nullptr;
  if (napi_define_class(env, name, NAPI_AUTO_LENGTH, constructor, nullptr, descriptors.size(),
                        descriptors.data(), &cls) != napi_ok) {
    return fail(env, "floor: napi_define_class");
  }
  napi_value prototype = nullptr;
  if (napi_get_named_property(env, cls, "prototype", &prototype) != napi_ok) {
    return fail(env, "floor: prototype");
  }
  // The vector is reused for the second batch; napi_define_class has already consumed the static
  // descriptors.
  descriptors.clear();
  for (const Method& method : methods) {
    napi_value function = nullptr;
    if (napi_create_function(env, method.name, NAPI_AUTO_LENGTH, method.callback, nullptr,
                             &function) != napi_ok) {
      return fail(env, "floor: napi_create_function");
    }
    // The function goes in the value slot, not the method slot, which makes it an ordinary data
    // property of the prototype.
    descriptors.push_back(
        {method.name, nullptr, nullptr, nullptr, nullptr, function,
         static_cast<napi_property_attributes>(napi_writable | napi_enumerable | napi_configurable),
         nullptr});
  }
  if (napi_define_properties(env, prototype, descriptors.size(), descriptors.data()) != napi_ok) {
    return fail(env, "floor: napi_define_properties");
  }
  return cls;
}

}  // namespace bench_floor
