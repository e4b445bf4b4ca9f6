// Node-API plumbing of the benchmark floor: the calls that every method of the
// module must make whatever its protocol work (receiver and argument reads,
// type-tagged wraps, native construction through napi_new_instance, Buffers that
// hold a fresh copy of their bytes), written as plainly as Node-API allows.
//
// The floor is what no implementation of the public API can undercut: it does
// the same host calls as the module and only the byte work that the workload
// cannot avoid. Failures are thrown as plain errors; the floor is never given
// bad input by the benchmark, but it must not crash on it either.
#pragma once

#include <node_api.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace bench_floor {

// The classes whose instances native code makes (napi_new_instance + napi_wrap).
enum class NativeClass : std::uint8_t { HdlcFrame, HdlcAddress, DlmsData };
inline constexpr std::size_t kNativeClassCount = 3;

// Per-environment state: strong references to the constructors of the classes
// that native code instantiates. Kept with napi_set_instance_data, as the
// module keeps its constructor table.
struct FloorState {
  std::array<napi_ref, kNativeClassCount> constructors{};
  napi_ref keys = nullptr;  // the array ["type", "value"], for the cached-keys mode
};

// One type tag per class, checked before every unwrap of `this` or an argument.
inline constexpr napi_type_tag kCodecTag{0x6a1c5d0e3b2f4a71ULL, 0x9e0d4c7b2a1f3e01ULL};
inline constexpr napi_type_tag kFrameTag{0x6a1c5d0e3b2f4a71ULL, 0x9e0d4c7b2a1f3e02ULL};
inline constexpr napi_type_tag kAddressTag{0x6a1c5d0e3b2f4a71ULL, 0x9e0d4c7b2a1f3e03ULL};
inline constexpr napi_type_tag kCosemTag{0x6a1c5d0e3b2f4a71ULL, 0x9e0d4c7b2a1f3e04ULL};
inline constexpr napi_type_tag kDataTag{0x6a1c5d0e3b2f4a71ULL, 0x9e0d4c7b2a1f3e05ULL};

// Throws a plain Error with `message` and returns nullptr, so that callbacks can
// `return fail(env, "...")`. A pending exception is left as it is.
napi_value fail(napi_env env, const char* message);

// True while native code constructs an instance: the constructors of the
// natively made classes then return at once.
bool native_construction_under_way();

// Tags `object` with `tag`, then attaches `value` with `finalize` (the module's
// order). On failure the caller still owns the value.
bool attach(napi_env env, napi_value object, void* value, napi_finalize finalize,
            const napi_type_tag& tag);

// Makes a new instance of `cls` natively and attaches `value` with `finalize`
// and `tag`. On failure the value is released and nullptr returned with an
// exception pending.
napi_value construct_native(napi_env env, NativeClass cls, void* value, napi_finalize finalize,
                            const napi_type_tag& tag);

template <class T>
void finalize_native(napi_env /*env*/, void* data, void* /*hint*/) {
  delete static_cast<T*>(data);
}

// Wraps a freshly allocated T into a new instance of `cls`.
template <class T>
napi_value wrap_native(napi_env env, NativeClass cls, std::unique_ptr<T> value,
                       const napi_type_tag& tag) {
  // construct_native owns the value from here on, on success and on failure.
  return construct_native(env, cls, value.release(), finalize_native<T>, tag);
}

// Recovers the native value of `object` if it carries `tag`; nullptr (with an
// exception pending) otherwise.
void* unwrap_tagged(napi_env env, napi_value object, const napi_type_tag& tag);

template <class T>
T* unwrap_as(napi_env env, napi_value object, const napi_type_tag& tag) {
  return static_cast<T*>(unwrap_tagged(env, object, tag));
}

// Fetches `this` and up to `N` arguments (missing ones are undefined).
template <std::size_t N>
struct CallInfo {
  napi_value self = nullptr;
  std::array<napi_value, N> args{};
};

template <std::size_t N>
bool get_call_info(napi_env env, napi_callback_info info, CallInfo<N>& out) {
  std::size_t argc = N;
  return napi_get_cb_info(env, info, &argc, N == 0 ? nullptr : out.args.data(), &out.self,
                          nullptr) == napi_ok;
}

// A Buffer argument read in place for the length of one call: held by a
// reference (count 1) that is released when the reader goes out of scope.
class BufferArgument {
 public:
  BufferArgument() = default;
  BufferArgument(const BufferArgument&) = delete;
  BufferArgument& operator=(const BufferArgument&) = delete;
  BufferArgument(BufferArgument&&) = delete;
  BufferArgument& operator=(BufferArgument&&) = delete;
  ~BufferArgument();

  // Takes the reference and the pointer; false (with an exception pending) when
  // the value is not a Buffer.
  bool read(napi_env env, napi_value value);
  [[nodiscard]] std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  napi_env env_ = nullptr;
  napi_ref ref_ = nullptr;
  std::span<const std::uint8_t> bytes_;
};

// A new Buffer holding a fresh copy of `bytes`, made with napi_create_buffer_copy
// (the default, `set_copied_buffers(true)`); with `set_copied_buffers(false)` an
// external buffer over a copy that its finalizer frees (a copied Buffer where the
// host refuses external ones), for comparing the two ways of making a result
// Buffer. An empty result is a Buffer of length 0.
napi_value make_buffer(napi_env env, std::span<const std::uint8_t> bytes);
void set_copied_buffers(bool copied);
[[nodiscard]] bool copied_buffers();

// With `set_cached_keys(true)` (the default) the {type, value} properties are
// set and read with napi_set_property / napi_get_property and key strings made
// once per call; with `set_cached_keys(false)` with napi_set_named_property /
// napi_get_named_property, which make the key string for every object.
void set_cached_keys(bool cached);
[[nodiscard]] bool cached_keys();

// One method of a class: its JavaScript name and its callback.
struct Method {
  const char* name = nullptr;
  napi_callback callback = nullptr;
};

// Defines a class whose static methods go through napi_define_class and whose
// instance methods are plain functions set on the prototype (writable,
// enumerable, configurable), as the module registers its classes: such methods
// carry no host receiver check, so the type tag is the only guard.
napi_value define_class(napi_env env, const char* name, napi_callback constructor,
                        std::span<const Method> statics, std::span<const Method> methods);

// Reads a number argument as the host's unsigned 32-bit value and refuses it at
// or above `limit`. False with an exception pending on failure.
bool read_u32_below(napi_env env, napi_value value, std::uint32_t limit, std::uint32_t& out);

}  // namespace bench_floor
