// Conversions between JavaScript values and native values.
//
// Argument side: fetch_args takes `this` and a fixed number of arguments (a
// missing one arrives as `undefined`, extra ones are ignored); the to_...
// functions convert one argument each. Result side: the make_... functions
// create JavaScript values. Every failure is a BindingError whose status is the
// one Node-API reported, or 9 ("GenericFailure") for the range tests of the 8-
// and 16-bit conversions. A JavaScript exception raised by user code during a
// conversion (a getter, a toJSON) stays pending and is reported as status 10,
// so it reaches the caller unchanged.
#pragma once

#include <node_api.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "napi-bindings/src/binding/napi_error.hpp"
#include "platform/src/bytes.hpp"

namespace napi_bindings {

// ---------------------------------------------------------------- arguments

template <std::size_t N>
struct CallArgs {
  napi_value this_arg = nullptr;
  std::array<napi_value, N> argv{};

  [[nodiscard]] napi_value operator[](std::size_t index) const { return argv[index]; }
};

[[nodiscard]] BindingError fetch_args_error(napi_status status);

// Fetches `this` and exactly N arguments of the call. Failure: "Failed to
// initialize napi function call." with the host's status.
template <std::size_t N>
[[nodiscard]] BindingResult<CallArgs<N>> fetch_args(napi_env env, napi_callback_info info) {
  CallArgs<N> call;
  std::size_t count = N;
  const napi_status status = napi_get_cb_info(
      env, info, &count, N == 0 ? nullptr : call.argv.data(), &call.this_arg, nullptr);
  if (status != napi_ok) return fetch_args_error(status);
  return call;
}

// A JavaScript boolean, without coercion. Failure: "BooleanExpected".
[[nodiscard]] BindingResult<bool> to_bool(napi_env env, napi_value value);

// Numbers. The 8- and 16-bit conversions read the host's unsigned or signed
// 32-bit value of the number (fraction dropped, taken modulo 2^32, NaN and the
// infinities give 0) and then test the range: "Failed to convert u32 to u8",
// "Failed to convert u32 to u16", "Failed to convert i32 to i8", "Failed to
// convert i32 to i16" ("GenericFailure"). The 32-bit and double conversions
// take the number as the host converts it. The signed 64-bit conversion takes
// the host's 64-bit reading (fraction dropped, NaN and the infinities give 0,
// magnitudes beyond the range saturate at -2^63 and 2^63-1). The unsigned one
// takes a non-negative number's integer part (exact below 2^64, saturating at
// 2^64-1) and a negative number as the two's-complement bits of its signed
// reading (-1 gives 2^64-1). A value that is not a number fails with
// "NumberExpected" and a message naming the kind received.
[[nodiscard]] BindingResult<std::uint8_t> to_u8(napi_env env, napi_value value);
[[nodiscard]] BindingResult<std::uint16_t> to_u16(napi_env env, napi_value value);
[[nodiscard]] BindingResult<std::uint32_t> to_u32(napi_env env, napi_value value);
[[nodiscard]] BindingResult<std::int8_t> to_i8(napi_env env, napi_value value);
[[nodiscard]] BindingResult<std::int16_t> to_i16(napi_env env, napi_value value);
[[nodiscard]] BindingResult<std::int32_t> to_i32(napi_env env, napi_value value);
[[nodiscard]] BindingResult<std::int64_t> to_i64(napi_env env, napi_value value);
[[nodiscard]] BindingResult<std::uint64_t> to_u64(napi_env env, napi_value value);
[[nodiscard]] BindingResult<double> to_f64(napi_env env, napi_value value);

// A JavaScript string, copied as UTF-8. Failure: "StringExpected", with a
// message that renders the value received (a function by its name, an object
// by its JSON text, a number or boolean by its kind and text, anything else by
// its kind); an exception thrown while rendering (by a toJSON, say) is what the
// caller receives.
[[nodiscard]] BindingResult<std::string> to_string(napi_env env, napi_value value);

// The bytes of a Buffer argument (any value that napi_get_buffer_info accepts),
// read in place. The argument is held by a reference for as long as the
// BufferArg lives, which is the length of the call.
class BufferArg {
 public:
  BufferArg(napi_env env, napi_ref reference, platform::ByteView bytes)
      : env_(env), reference_(reference), bytes_(bytes) {}
  BufferArg(BufferArg&& other) noexcept
      : env_(other.env_),
        reference_(std::exchange(other.reference_, nullptr)),
        bytes_(other.bytes_) {}
  BufferArg& operator=(BufferArg&&) = delete;
  BufferArg(const BufferArg&) = delete;
  BufferArg& operator=(const BufferArg&) = delete;
  ~BufferArg();

  [[nodiscard]] platform::ByteView bytes() const { return bytes_; }

 private:
  napi_env env_;
  napi_ref reference_;
  platform::ByteView bytes_;
};

// Failures: "Failed to create reference from Buffer" (a value that cannot be
// referenced, such as a number) or "Failed to get Buffer pointer and length"
// (a value that is not a buffer), each with the host's status ("InvalidArg").
[[nodiscard]] BindingResult<BufferArg> to_buffer(napi_env env, napi_value value);

// Checks that the value is an array and gives its length. Failures: "Failed to
// check given napi value is array", "Given napi value is not an array"
// ("InvalidArg"), "Failed to get Array length".
[[nodiscard]] BindingResult<std::uint32_t> array_length(napi_env env, napi_value value);

// One element of an array; a hole reads as `undefined`. Failure: "Failed to
// get element with index `{}`".
[[nodiscard]] BindingResult<napi_value> array_element(napi_env env, napi_value array,
                                                      std::uint32_t index);

// The most elements for which to_array reserves room before it converts any.
inline constexpr std::uint32_t kArrayReserveLimit = 1024;

// A JavaScript array converted element by element, in index order, with
// `convert(env, element)` returning a BindingResult; the first failing element
// ends the conversion with its error. Each element is read just before it is
// converted, so a huge sparse array fails at its first unconvertible hole
// instead of being fetched whole; room is reserved for the length only up to
// kArrayReserveLimit elements, so such an array costs no more than that.
template <class Convert>
[[nodiscard]] auto to_array(napi_env env, napi_value value, Convert&& convert)
    -> BindingResult<std::vector<typename decltype(convert(env, value))::value_type>> {
  using Element = typename decltype(convert(env, value))::value_type;
  ASSIGN_OR_RETURN(const std::uint32_t length, array_length(env, value));
  std::vector<Element> elements;
  elements.reserve(std::min(length, kArrayReserveLimit));
  for (std::uint32_t index = 0; index < length; ++index) {
    ASSIGN_OR_RETURN(napi_value item, array_element(env, value, index));
    ASSIGN_OR_RETURN(auto converted, convert(env, item));
    elements.push_back(std::move(converted));
  }
  return elements;
}

// The kind of a value in the words of the conversion messages ("Undefined",
// "Null", "Boolean", "Number", "String", "Symbol", "Object", "Function",
// "External"; any other kind: "Unknown").
[[nodiscard]] std::string_view kind_word(napi_valuetype kind);

// The kind of a value as napi_typeof reports it; failure: empty message.
[[nodiscard]] BindingResult<napi_valuetype> type_of(napi_env env, napi_value value);

// A named property of an object; std::nullopt when it reads as `undefined`
// (`null` is a value). Failure: "Failed to get property with field `{}`" with
// the key, and the host's status (10 when a getter threw).
[[nodiscard]] BindingResult<std::optional<napi_value>> get_property(napi_env env, napi_value object,
                                                                    const char* key);

// A property key made once and used for many objects within one call: its name
// (for the messages) and its JavaScript string. Setting or reading through it
// spares the host the making of the key string that a named-property call does
// each time; what JavaScript sees is the same.
struct PropertyKey {
  const char* name = nullptr;
  napi_value key = nullptr;
};

// The key of `name`, a static string. Failure: "Failed to create napi value from `String`".
[[nodiscard]] BindingResult<PropertyKey> make_property_key(napi_env env, const char* name);

// The failure of a property read: "Failed to get property with field `{}`"
// with the key's name and the host's status.
[[nodiscard]] BindingError property_read_error(napi_status status, const char* name);

// A property that must be defined, read by a key made before
// (napi_get_property): its value, or `missing()` when it reads as `undefined`;
// the other failures are get_property's. Inline: the data conversion reads two
// such properties per value, and inlined the result stays in registers.
[[nodiscard]] inline BindingResult<napi_value> get_required_property(napi_env env,
                                                                     napi_value object,
                                                                     const PropertyKey& key,
                                                                     BindingError (*missing)()) {
  napi_value property = nullptr;
  const napi_status status = napi_get_property(env, object, key.key, &property);
  if (status != napi_ok) return property_read_error(status, key.name);
  napi_valuetype kind = napi_undefined;
  RETURN_IF_ERROR(check(napi_typeof(env, property, &kind), ""));
  if (kind == napi_undefined) return missing();
  return property;
}

// ---------------------------------------------------------------- results

[[nodiscard]] BindingResult<napi_value> make_undefined(napi_env env);
[[nodiscard]] BindingResult<napi_value> make_null(napi_env env);
[[nodiscard]] BindingResult<napi_value> make_bool(napi_env env, bool value);
// Unsigned 8-, 16-, 32-bit numbers through napi_create_uint32, signed ones
// through napi_create_int32, 64-bit ones through napi_create_int64, floats
// through napi_create_double. Failures name the native type.
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, std::uint8_t value);
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, std::uint16_t value);
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, std::uint32_t value);
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, std::int8_t value);
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, std::int16_t value);
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, std::int32_t value);
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, std::int64_t value);
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, float value);
[[nodiscard]] BindingResult<napi_value> make_number(napi_env env, double value);
[[nodiscard]] BindingResult<napi_value> make_string(napi_env env, std::string_view text);

// A new Buffer holding a copy of the bytes, made by the host
// (napi_create_buffer_copy), so it needs no finalizer; an empty result is a
// Buffer of length 0. Failure: "Failed to create napi buffer".
[[nodiscard]] BindingResult<napi_value> make_buffer(napi_env env, platform::ByteView bytes);

// An array of the given values, set in index order. Failures: "Failed to
// create napi Array", "Failed to set element with index `{}`".
[[nodiscard]] BindingResult<napi_value> make_array(napi_env env,
                                                   std::span<const napi_value> elements);

// An empty plain object; failure: empty message. Inline, as the keyed
// set_property below: the data conversion makes one object and sets two
// properties per value.
[[nodiscard]] inline BindingResult<napi_value> make_object(napi_env env) {
  napi_value object = nullptr;
  RETURN_IF_ERROR(check(napi_create_object(env, &object), ""));
  return object;
}
// Sets a named property (napi_set_named_property); failure: empty message.
[[nodiscard]] BindingStatus set_property(napi_env env, napi_value object, const char* key,
                                         napi_value value);
// The same by a key made before (napi_set_property).
[[nodiscard]] inline BindingStatus set_property(napi_env env, napi_value object,
                                                const PropertyKey& key, napi_value value) {
  return check(napi_set_property(env, object, key.key, value), "");
}

}  // namespace napi_bindings
