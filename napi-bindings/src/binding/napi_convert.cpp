#include "napi-bindings/src/binding/napi_convert.hpp"

#include <cmath>
#include <limits>

#include "platform/src/format.hpp"

namespace napi_bindings {

namespace {

std::string_view kind_word_of(napi_env env, napi_value value) {
  napi_valuetype kind = napi_undefined;
  if (napi_typeof(env, value, &kind) != napi_ok) return "Unknown";
  return kind_word(kind);
}

BindingError number_expected(napi_env env, napi_value value, napi_status status,
                             std::string_view native_type) {
  return host_error(status, platform::fill("Expected a number for `{}`, found {}",
                                           {native_type, kind_word_of(env, value)}));
}

BindingResult<std::uint32_t> read_u32(napi_env env, napi_value value,
                                      std::string_view native_type) {
  std::uint32_t number = 0;
  const napi_status status = napi_get_value_uint32(env, value, &number);
  if (status != napi_ok) return number_expected(env, value, status, native_type);
  return number;
}

BindingResult<std::int32_t> read_i32(napi_env env, napi_value value, std::string_view native_type) {
  std::int32_t number = 0;
  const napi_status status = napi_get_value_int32(env, value, &number);
  if (status != napi_ok) return number_expected(env, value, status, native_type);
  return number;
}

BindingResult<std::int64_t> read_i64(napi_env env, napi_value value, std::string_view native_type) {
  std::int64_t number = 0;
  const napi_status status = napi_get_value_int64(env, value, &number);
  if (status != napi_ok) return number_expected(env, value, status, native_type);
  return number;
}

// The text of a JavaScript string value (the value is known to be a string).
BindingResult<std::string> read_string(napi_env env, napi_value value) {
  std::size_t length = 0;
  napi_status status = napi_get_value_string_utf8(env, value, nullptr, 0, &length);
  if (status != napi_ok) return host_error(status, "Failed to read string length");
  std::string text(length, '\0');
  // The host writes a terminating NUL, so the buffer it is given is one longer.
  std::size_t written = 0;
  status = napi_get_value_string_utf8(env, value, text.data(), length + 1, &written);
  if (status != napi_ok) return host_error(status, "Failed to read string");
  text.resize(written);
  return text;
}

// JSON text of an object by the global JSON.stringify; std::nullopt when it
// gives no string (a toJSON returning undefined). A throwing toJSON leaves its
// exception pending and gives status 10.
BindingResult<std::optional<std::string>> json_text(napi_env env, napi_value object) {
  napi_value global = nullptr;
  napi_value json = nullptr;
  napi_value stringify = nullptr;
  napi_value text = nullptr;
  napi_status status = napi_get_global(env, &global);
  if (status == napi_ok) status = napi_get_named_property(env, global, "JSON", &json);
  if (status == napi_ok) status = napi_get_named_property(env, json, "stringify", &stringify);
  if (status == napi_ok) status = napi_call_function(env, json, stringify, 1, &object, &text);
  if (status != napi_ok) return host_error(status, "Failed to render value as JSON");
  ASSIGN_OR_RETURN(const napi_valuetype kind, type_of(env, text));
  if (kind != napi_string) return std::optional<std::string>();
  ASSIGN_OR_RETURN(std::string rendered, read_string(env, text));
  return std::optional<std::string>(std::move(rendered));
}

// The value received, as the StringExpected message shows it.
BindingResult<std::string> render_value(napi_env env, napi_value value) {
  ASSIGN_OR_RETURN(const napi_valuetype kind, type_of(env, value));
  const std::string word(kind_word(kind));
  switch (kind) {
    case napi_function: {
      ASSIGN_OR_RETURN(const std::optional<napi_value> name, get_property(env, value, "name"));
      if (!name) return word;
      ASSIGN_OR_RETURN(const napi_valuetype name_kind, type_of(env, *name));
      if (name_kind != napi_string) return word;
      ASSIGN_OR_RETURN(const std::string text, read_string(env, *name));
      return platform::fill("{} `{}`", {word, text});
    }
    case napi_object: {
      ASSIGN_OR_RETURN(const std::optional<std::string> text, json_text(env, value));
      if (!text) return word;
      return *text;
    }
    case napi_number:
    case napi_boolean: {
      napi_value text = nullptr;
      const napi_status status = napi_coerce_to_string(env, value, &text);
      if (status != napi_ok) return host_error(status, "Failed to render value");
      ASSIGN_OR_RETURN(const std::string rendered, read_string(env, text));
      return platform::fill("{} {}", {word, rendered});
    }
    case napi_undefined:
    case napi_null:
    case napi_string:
    case napi_symbol:
    case napi_external:
    case napi_bigint: return word;
  }
  return word;
}

}  // namespace

// The kind of a value in the words of the conversion messages.
std::string_view kind_word(napi_valuetype kind) {
  switch (kind) {
    case napi_undefined: return "Undefined";
    case napi_null: return "Null";
    case napi_boolean: return "Boolean";
    case napi_number: return "Number";
    case napi_string: return "String";
    case napi_symbol: return "Symbol";
    case napi_object: return "Object";
    case napi_function: return "Function";
    case napi_external: return "External";
    case napi_bigint: return "Unknown";
  }
  return "Unknown";
}

BindingError fetch_args_error(napi_status status) {
  return host_error(status, "Failed to initialize napi function call.");
}

BindingResult<bool> to_bool(napi_env env, napi_value value) {
  bool flag = false;
  const napi_status status = napi_get_value_bool(env, value, &flag);
  if (status != napi_ok) return host_error(status, "Expected a boolean for `bool`");
  return flag;
}

BindingResult<std::uint8_t> to_u8(napi_env env, napi_value value) {
  ASSIGN_OR_RETURN(const std::uint32_t number, read_u32(env, value, "u8"));
  if (number > std::numeric_limits<std::uint8_t>::max()) {
    return generic_failure("Failed to convert u32 to u8");
  }
  return static_cast<std::uint8_t>(number);
}

BindingResult<std::uint16_t> to_u16(napi_env env, napi_value value) {
  ASSIGN_OR_RETURN(const std::uint32_t number, read_u32(env, value, "u16"));
  if (number > std::numeric_limits<std::uint16_t>::max()) {
    return generic_failure("Failed to convert u32 to u16");
  }
  return static_cast<std::uint16_t>(number);
}

BindingResult<std::uint32_t> to_u32(napi_env env, napi_value value) {
  return read_u32(env, value, "u32");
}

BindingResult<std::int8_t> to_i8(napi_env env, napi_value value) {
  ASSIGN_OR_RETURN(const std::int32_t number, read_i32(env, value, "i8"));
  if (number < std::numeric_limits<std::int8_t>::min() ||
      number > std::numeric_limits<std::int8_t>::max()) {
    return generic_failure("Failed to convert i32 to i8");
  }
  return static_cast<std::int8_t>(number);
}

BindingResult<std::int16_t> to_i16(napi_env env, napi_value value) {
  ASSIGN_OR_RETURN(const std::int32_t number, read_i32(env, value, "i16"));
  if (number < std::numeric_limits<std::int16_t>::min() ||
      number > std::numeric_limits<std::int16_t>::max()) {
    return generic_failure("Failed to convert i32 to i16");
  }
  return static_cast<std::int16_t>(number);
}

BindingResult<std::int32_t> to_i32(napi_env env, napi_value value) {
  return read_i32(env, value, "i32");
}

// The 64-bit kinds name the 32-bit types in their messages, as they always have.
BindingResult<std::int64_t> to_i64(napi_env env, napi_value value) {
  return read_i64(env, value, "i32");
}

BindingResult<std::uint64_t> to_u64(napi_env env, napi_value value) {
  double number = 0;
  const napi_status status = napi_get_value_double(env, value, &number);
  if (status != napi_ok) return number_expected(env, value, status, "u32");
  // A negative number is the two's-complement bits of its signed reading, as the
  // 32-bit conversion takes -1 to 2^32-1; NaN and the infinities give 0 there.
  if (!(number >= 0) || std::isinf(number)) {
    ASSIGN_OR_RETURN(const std::int64_t signed_number, read_i64(env, value, "u32"));
    return static_cast<std::uint64_t>(signed_number);
  }
  // 2^64 is exact as a double; every double below it converts without loss.
  constexpr double kTwoTo64 = 18446744073709551616.0;
  if (number >= kTwoTo64) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(number);
}

BindingResult<double> to_f64(napi_env env, napi_value value) {
  double number = 0;
  const napi_status status = napi_get_value_double(env, value, &number);
  if (status != napi_ok) return number_expected(env, value, status, "f64");
  return number;
}

BindingResult<std::string> to_string(napi_env env, napi_value value) {
  std::size_t length = 0;
  const napi_status status = napi_get_value_string_utf8(env, value, nullptr, 0, &length);
  if (status == napi_string_expected) {
    ASSIGN_OR_RETURN(const std::string rendered, render_value(env, value));
    return host_error(status,
                      platform::fill("Expected a string for `String`, found {}", {rendered}));
  }
  if (status != napi_ok) return host_error(status, "Failed to read string length");
  return read_string(env, value);
}

BufferArg::~BufferArg() {
  if (reference_ == nullptr) return;
  std::uint32_t count = 0;
  (void)napi_reference_unref(env_, reference_, &count);
  (void)napi_delete_reference(env_, reference_);
}

BindingResult<BufferArg> to_buffer(napi_env env, napi_value value) {
  napi_ref reference = nullptr;
  napi_status status = napi_create_reference(env, value, 1, &reference);
  if (status != napi_ok) return host_error(status, "Failed to create reference from Buffer");
  void* data = nullptr;
  std::size_t length = 0;
  status = napi_get_buffer_info(env, value, &data, &length);
  if (status != napi_ok) {
    (void)napi_delete_reference(env, reference);
    return host_error(status, "Failed to get Buffer pointer and length");
  }
  return BufferArg(env, reference,
                   platform::ByteView(static_cast<const std::uint8_t*>(data), length));
}

BindingResult<std::uint32_t> array_length(napi_env env, napi_value value) {
  bool is_array = false;
  napi_status status = napi_is_array(env, value, &is_array);
  if (status != napi_ok) return host_error(status, "Failed to check given napi value is array");
  if (!is_array) return BindingError{kStatusInvalidArg, "Given napi value is not an array"};
  std::uint32_t length = 0;
  status = napi_get_array_length(env, value, &length);
  if (status != napi_ok) return host_error(status, "Failed to get Array length");
  return length;
}

BindingResult<napi_value> array_element(napi_env env, napi_value array, std::uint32_t index) {
  napi_value element = nullptr;
  const napi_status status = napi_get_element(env, array, index, &element);
  if (status != napi_ok) {
    return host_error(
        status, platform::fill("Failed to get element with index `{}`", {platform::dec(index)}));
  }
  return element;
}

BindingResult<napi_valuetype> type_of(napi_env env, napi_value value) {
  napi_valuetype kind = napi_undefined;
  const napi_status status = napi_typeof(env, value, &kind);
  if (status != napi_ok) return host_error(status, "");
  return kind;
}

BindingError property_read_error(napi_status status, const char* name) {
  return host_error(status, platform::fill("Failed to get property with field `{}`", {name}));
}

BindingResult<std::optional<napi_value>> get_property(napi_env env, napi_value object,
                                                      const char* key) {
  napi_value property = nullptr;
  const napi_status status = napi_get_named_property(env, object, key, &property);
  if (status != napi_ok) return property_read_error(status, key);
  ASSIGN_OR_RETURN(const napi_valuetype kind, type_of(env, property));
  if (kind == napi_undefined) return std::optional<napi_value>();
  return std::optional<napi_value>(property);
}

BindingResult<PropertyKey> make_property_key(napi_env env, const char* name) {
  ASSIGN_OR_RETURN(napi_value key, make_string(env, name));
  return PropertyKey{name, key};
}

BindingResult<napi_value> make_undefined(napi_env env) {
  napi_value result = nullptr;
  RETURN_IF_ERROR(check(napi_get_undefined(env, &result), "Failed to create napi undefined value"));
  return result;
}

BindingResult<napi_value> make_null(napi_env env) {
  napi_value result = nullptr;
  RETURN_IF_ERROR(check(napi_get_null(env, &result), "Failed to create napi null value"));
  return result;
}

BindingResult<napi_value> make_bool(napi_env env, bool value) {
  napi_value result = nullptr;
  RETURN_IF_ERROR(
      check(napi_get_boolean(env, value, &result), "Failed to create napi value from `bool`"));
  return result;
}

namespace {

// A number made by one host call; a failure names the native type converted.
template <class Host, class Native>
BindingResult<napi_value> create_number(napi_env env,
                                        napi_status (*create)(napi_env, Host, napi_value*),
                                        Native value, const char* failure) {
  napi_value result = nullptr;
  RETURN_IF_ERROR(check(create(env, static_cast<Host>(value), &result), failure));
  return result;
}

}  // namespace

BindingResult<napi_value> make_number(napi_env env, std::uint8_t value) {
  return create_number(env, napi_create_uint32, value, "Failed to create napi value from `u8`");
}

BindingResult<napi_value> make_number(napi_env env, std::uint16_t value) {
  return create_number(env, napi_create_uint32, value, "Failed to create napi value from `u16`");
}

BindingResult<napi_value> make_number(napi_env env, std::uint32_t value) {
  return create_number(env, napi_create_uint32, value, "Failed to create napi value from `u32`");
}

BindingResult<napi_value> make_number(napi_env env, std::int8_t value) {
  return create_number(env, napi_create_int32, value, "Failed to create napi value from `i8`");
}

BindingResult<napi_value> make_number(napi_env env, std::int16_t value) {
  return create_number(env, napi_create_int32, value, "Failed to create napi value from `i16`");
}

BindingResult<napi_value> make_number(napi_env env, std::int32_t value) {
  return create_number(env, napi_create_int32, value, "Failed to create napi value from `i32`");
}

BindingResult<napi_value> make_number(napi_env env, std::int64_t value) {
  return create_number(env, napi_create_int64, value, "Failed to create napi value from `i64`");
}

BindingResult<napi_value> make_number(napi_env env, float value) {
  return create_number(env, napi_create_double, value, "Failed to create napi value from `f32`");
}

BindingResult<napi_value> make_number(napi_env env, double value) {
  return create_number(env, napi_create_double, value, "Failed to create napi value from `f64`");
}

BindingResult<napi_value> make_string(napi_env env, std::string_view text) {
  napi_value result = nullptr;
  RETURN_IF_ERROR(check(napi_create_string_utf8(env, text.data(), text.size(), &result),
                        "Failed to create napi value from `String`"));
  return result;
}

BindingResult<napi_value> make_buffer(napi_env env, platform::ByteView bytes) {
  napi_value result = nullptr;
  void* data = nullptr;
  // An empty span may have no address at all; the host is not handed one to copy from.
  const napi_status status =
      bytes.empty() ? napi_create_buffer(env, 0, &data, &result)
                    : napi_create_buffer_copy(env, bytes.size(), bytes.data(), &data, &result);
  RETURN_IF_ERROR(check(status, "Failed to create napi buffer"));
  return result;
}

BindingResult<napi_value> make_array(napi_env env, std::span<const napi_value> elements) {
  napi_value array = nullptr;
  RETURN_IF_ERROR(check(napi_create_array_with_length(env, elements.size(), &array),
                        "Failed to create napi Array"));
  for (std::size_t index = 0; index < elements.size(); ++index) {
    const napi_status status =
        napi_set_element(env, array, static_cast<std::uint32_t>(index), elements[index]);
    if (status != napi_ok) {
      return host_error(status, platform::fill("Failed to set element with index `{}`",
                                               {platform::dec(std::uint64_t{index})}));
    }
  }
  return array;
}

BindingStatus set_property(napi_env env, napi_value object, const char* key, napi_value value) {
  return check(napi_set_named_property(env, object, key, value), "");
}

}  // namespace napi_bindings
