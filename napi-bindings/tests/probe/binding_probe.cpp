// A small test module over the binding layer alone (built beside the real
// module as binding_probe.node): each conversion behind a function of its own,
// and four classes that exercise construction, wrapping, unwrapping and the
// registration tables without depending on any protocol class.
#include <node_api.h>

#include <array>
#include <cstdint>

#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"
#include "napi-bindings/src/binding/napi_object.hpp"
#include "napi-bindings/src/binding/napi_registry.hpp"
#include "platform/src/error_report.hpp"

namespace napi_bindings::probe {
namespace {

// A box that scripts can build with new or with the static make, and pass to the add method of
// another box. Its JavaScript name and native name differ, so a test can tell which of the two a
// message uses.
struct ProbeBox {
  static constexpr ClassIdentity kIdentity{
      "ProbeBox", "NativeProbeBox", {0x716f64ff14ba02a6, 0xb8c057292b9fc911}};
  std::uint32_t value = 0;
};

// Matches ProbeBox in layout but not in identity, which lets a test hand add an object of the
// wrong class whose memory would look right.
struct ProbeOther {
  static constexpr ClassIdentity kIdentity{
      "ProbeOther", "NativeProbeOther", {0x461eb32b216ec3c4, 0x4b06be70f1bd6c1c}};
  // Nonzero on purpose of the check: value() returning 7 shows that this initialiser ran, since no
  // function here assigns another number.
  std::uint32_t value = 7;
};

// Its constructor refuses, so instances come only from the static make, the pattern of classes
// that native code alone may create.
struct ProbeSealed {
  static constexpr ClassIdentity kIdentity{
      "ProbeSealed", "NativeProbeSealed", {0x33f41e339c44f04c, 0xedd12c8244da3b20}};
  std::uint32_t value = 0;
};

// Has no data, and its class table has no constructor callback; no function here makes an
// instance.
struct ProbeBare {
  static constexpr ClassIdentity kIdentity{
      "ProbeBare", "NativeProbeBare", {0x208ac9fd13a9a0ec, 0xd48eba8463618b6d}};
};

// One argument through one conversion and back to JavaScript.
template <auto Convert>
BindingResult<napi_value> echo(napi_env env, napi_callback_info info) {
  // Convert is a template argument, so each conversion becomes a separate callback that needs no
  // state at run time.
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(auto value, Convert(env, call[0]));
  // Integers of up to 32 bits and doubles are exact as JavaScript numbers, so the returned number
  // shows the result of the conversion without further rounding.
  return make_number(env, value);
}

// Stands apart from echo because the result has to go back as a boolean, not through make_number.
BindingResult<napi_value> echo_bool(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const bool value, to_bool(env, call[0]));
  return make_bool(env, value);
}

BindingResult<napi_value> echo_string(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const std::string text, to_string(env, call[0]));
  return make_string(env, text);
}

BindingResult<napi_value> copy_buffer(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  // The named BufferArg stays in scope until make_buffer has read the bytes taken from it.
  ASSIGN_OR_RETURN(const BufferArg buffer, to_buffer(env, call[0]));
  return make_buffer(env, buffer.bytes());
}

// Runs array conversion in both directions: the input becomes native numbers, then a new array is
// built from them. An empty array comes back empty, because the loop adds nothing.
BindingResult<napi_value> echo_u8_array(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const std::vector<std::uint8_t> values, to_array(env, call[0], to_u8));
  std::vector<napi_value> elements;
  for (const std::uint8_t value : values) {
    ASSIGN_OR_RETURN(napi_value element, make_number(env, value));
    // Node-API keeps handles opened in a callback alive until it returns, so they can wait in the
    // vector until the array is made.
    elements.push_back(element);
  }
  return make_array(env, elements);
}

// Two unsigned 8-bit arguments: the first failure ends the call.
BindingResult<napi_value> pair_u8(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<2> call, fetch_args<2>(env, info));
  ASSIGN_OR_RETURN(const std::uint8_t first, to_u8(env, call[0]));
  ASSIGN_OR_RETURN(const std::uint8_t second, to_u8(env, call[1]));
  ASSIGN_OR_RETURN(napi_value a, make_number(env, first));
  ASSIGN_OR_RETURN(napi_value b, make_number(env, second));
  const std::array<napi_value, 2> elements{a, b};
  return make_array(env, elements);
}

// {present, value} for a property of an object.
BindingResult<napi_value> read_property(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<2> call, fetch_args<2>(env, info));
  // The key is converted before the object is looked at, so a bad key is reported first when both
  // arguments are wrong.
  ASSIGN_OR_RETURN(const std::string key, to_string(env, call[1]));
  ASSIGN_OR_RETURN(const std::optional<napi_value> property,
                   get_property(env, call[0], key.c_str()));
  ASSIGN_OR_RETURN(napi_value result, make_object(env));
  ASSIGN_OR_RETURN(napi_value present, make_bool(env, property.has_value()));
  RETURN_IF_ERROR(set_property(env, result, "present", present));
  // Without a property the result has no "value" key at all; "present" is set in both cases.
  if (property) RETURN_IF_ERROR(set_property(env, result, "value", *property));
  return result;
}

// Throws a core failure wrapped in the given context message.
BindingResult<napi_value> throw_wrapped(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(std::string context, to_string(env, call[0]));
  platform::Status failed = platform::ErrorReport("inner failure").with_context(std::move(context));
  // The status holds an error, so the macro returns here; the line below only completes the
  // success path that the return type needs.
  RETURN_IF_ERROR(from_core(std::move(failed)));
  return make_undefined(env);
}

BindingResult<napi_value> status_name_of(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  // No range check is made here, so a test can also ask for numbers that belong to no status.
  ASSIGN_OR_RETURN(const std::int32_t status, to_i32(env, call[0]));
  return make_string(env, status_name(status));
}

// Covers the zero-length case, in which the container need not have a usable data pointer.
BindingResult<napi_value> empty_buffer(napi_env env, napi_callback_info /*info*/) {
  return make_buffer(env, platform::Bytes{});
}

// Returns the native value only; js_constructor attaches it to the new object. If the conversion
// fails there is no value to attach.
BindingResult<ProbeBox> build_box(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const std::uint32_t value, to_u32(env, call[0]));
  return ProbeBox{value};
}

// Works for a T with a numeric member called value. The receiver is checked by unwrap_this, not
// here.
template <class T>
BindingResult<napi_value> value_of(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(const T* self, unwrap_this<T>(env, call.this_arg));
  return make_number(env, self->value);
}

// The sum of this box's value and the argument box's value.
BindingResult<napi_value> add_box(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const ProbeBox* self, unwrap_this<ProbeBox>(env, call.this_arg));
  ASSIGN_OR_RETURN(const ProbeBox* other, unwrap_argument<ProbeBox>(env, call[0]));
  // Both operands are unsigned 32-bit, so the sum wraps: 4294967295 plus 1 gives 0. Both boxes are
  // only read, so a box may be added to itself.
  return make_number(env, self->value + other->value);
}

// Creates an instance from native code through wrap_native, without going through the builder of
// the class. T must be an aggregate whose first member takes the number.
template <class T>
BindingResult<napi_value> make_native(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const std::uint32_t value, to_u32(env, call[0]));
  return wrap_native(env, T{value});
}

BindingError sealed_refusal() {
  return convert_to_js_error(platform::ErrorReport("Can't construct ProbeSealed directly"));
}

// A registration step: it gets the exports object and leaves a flag there, which shows a test that
// the step list was run.
BindingStatus mark_step(napi_env env, napi_value exports) {
  ASSIGN_OR_RETURN(napi_value flag, make_bool(env, true));
  return set_property(env, exports, "stepRan", flag);
}

// Each entry pairs the JavaScript name with a native-style name and a callback. The native-style
// names of the numeric echoes are labels only, since those callbacks are instances of one
// template.
constexpr FunctionSpec kEchoU8{"echoU8", "echo_u8", js_function<echo<to_u8>>};
constexpr FunctionSpec kEchoU16{"echoU16", "echo_u16", js_function<echo<to_u16>>};
constexpr FunctionSpec kEchoU32{"echoU32", "echo_u32", js_function<echo<to_u32>>};
constexpr FunctionSpec kEchoI8{"echoI8", "echo_i8", js_function<echo<to_i8>>};
constexpr FunctionSpec kEchoI16{"echoI16", "echo_i16", js_function<echo<to_i16>>};
constexpr FunctionSpec kEchoI32{"echoI32", "echo_i32", js_function<echo<to_i32>>};
constexpr FunctionSpec kEchoF64{"echoF64", "echo_f64", js_function<echo<to_f64>>};
constexpr FunctionSpec kEchoBool{"echoBool", "echo_bool", js_function<echo_bool>};
constexpr FunctionSpec kEchoString{"echoString", "echo_string", js_function<echo_string>};
constexpr FunctionSpec kCopyBuffer{"copyBuffer", "copy_buffer", js_function<copy_buffer>};
constexpr FunctionSpec kEchoU8Array{"echoU8Array", "echo_u8_array", js_function<echo_u8_array>};
constexpr FunctionSpec kPairU8{"pairU8", "pair_u8", js_function<pair_u8>};
constexpr FunctionSpec kReadProperty{"readProperty", "read_property", js_function<read_property>};
constexpr FunctionSpec kThrowWrapped{"throwWrapped", "throw_wrapped", js_function<throw_wrapped>};
constexpr FunctionSpec kStatusName{"statusName", "status_name_of", js_function<status_name_of>};
constexpr FunctionSpec kEmptyBuffer{"emptyBuffer", "empty_buffer", js_function<empty_buffer>};

constexpr MethodSpec kBoxMethods[] = {{"add", js_function<add_box>},
                                      {"value", js_function<value_of<ProbeBox>>}};
constexpr MethodSpec kBoxStatics[] = {{"make", js_function<make_native<ProbeBox>>}};
// No static make here, unlike the other two classes with methods, so 7 remains the only value an
// instance can hold.
constexpr MethodSpec kOtherMethods[] = {{"value", js_function<value_of<ProbeOther>>}};
constexpr MethodSpec kSealedMethods[] = {{"value", js_function<value_of<ProbeSealed>>}};
constexpr MethodSpec kSealedStatics[] = {{"make", js_function<make_native<ProbeSealed>>}};

constexpr ClassSpec kBoxClass{&ProbeBox::kIdentity, js_constructor<ProbeBox, build_box>,
                              kBoxMethods, kBoxStatics};
// build_default supplies the value, so the constructor needs no builder function in this file.
constexpr ClassSpec kOtherClass{&ProbeOther::kIdentity,
                                js_constructor<ProbeOther, build_default<ProbeOther>>,
                                kOtherMethods,
                                {}};
constexpr ClassSpec kSealedClass{&ProbeSealed::kIdentity,
                                 refusing_constructor<ProbeSealed, sealed_refusal>, kSealedMethods,
                                 kSealedStatics};
// The smallest possible entry, with a null constructor callback and empty tables, so that
// registration also meets a class with nothing to install.
constexpr ClassSpec kBareClass{&ProbeBare::kIdentity, nullptr, {}, {}};

// The size must follow the list: a longer list does not compile, but a shorter one would leave
// null pointers at the end.
constexpr std::array<const FunctionSpec*, 16> kFunctions = {
    &kEchoU8,       &kEchoU16,      &kEchoU32,    &kEchoI8,     &kEchoI16,     &kEchoI32,
    &kEchoF64,      &kEchoBool,     &kEchoString, &kCopyBuffer, &kEchoU8Array, &kPairU8,
    &kReadProperty, &kThrowWrapped, &kStatusName, &kEmptyBuffer};
constexpr std::array<const ClassSpec*, 4> kClasses = {&kBoxClass, &kOtherClass, &kSealedClass,
                                                      &kBareClass};
constexpr std::array<ExportStep, 1> kSteps = {mark_step};

}  // namespace
}  // namespace napi_bindings::probe

// Node.js finds this function by its exact name, so it needs C linkage and must be exported from
// the module.
extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  return napi_bindings::register_exports(
      env, exports,
      {napi_bindings::probe::kFunctions, napi_bindings::probe::kClasses,
       napi_bindings::probe::kSteps});
}
