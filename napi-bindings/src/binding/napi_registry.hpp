// Registration: the tables of what the module exports, and the step that turns
// them into the exports object of one JavaScript environment.
//
// The tables are plain constant data read by the entry point (module.cpp):
// the module functions in their export order, the classes, and the export
// steps that run last (the enumeration objects). Nothing registers itself at
// load time, so nothing depends on the order in which static libraries are
// initialised or linked.
//
// How to add a class
//
//  1. In the class's own file (napi_cosem_codec.cpp, say) give its native type an
//     identity: a static member
//       static constexpr ClassIdentity kIdentity{"CosemCodec", "NapiCosemCodec",
//                                                {0x<64 random bits>, 0x<64 random bits>}};
//     (the JavaScript name, the native type's name shown in unwrap messages,
//     and a type tag of its own). Put the type in a header if other files wrap
//     or unwrap it.
//  2. Write each method as a body
//       BindingResult<napi_value> decode(napi_env env, napi_callback_info info)
//     in four steps: fetch_args<N> (N = declared argument count); for instance
//     methods unwrap_this<NapiCosemCodec>; convert the arguments in order with
//     the to_... conversions and unwrap_argument<T>; call one core function
//     (from_core turns its ErrorReport into the error to throw); convert the
//     result with the make_... functions or wrap_native<T>. ASSIGN_OR_RETURN
//     propagates every failure.
//  3. Define the class's entry next to its methods, methods in alphabetical
//     order, and declare it in the file's header (`extern const ClassSpec
//     cosem_codec_class;`; a const variable, so snake_case for clang-tidy):
//       constexpr MethodSpec kCosemCodecMethods[] = {{"decode", js_function<decode>}, ...};
//       constexpr MethodSpec kCosemCodecStatics[] = {{"encodeData", js_function<encode_data>}};
//       constinit const ClassSpec cosem_codec_class{
//           &NapiCosemCodec::kIdentity,
//           js_constructor<NapiCosemCodec, build_default<NapiCosemCodec>>,
//           kCosemCodecMethods, kCosemCodecStatics};
//     The constructor is js_constructor<T, Build> for classes that JavaScript
//     may construct (Build converts the arguments into the native value) or
//     refusing_constructor<T, Refusal> for classes that only native code makes
//     (wrap_native<T>).
//  4. Add `&cosem_codec_class` to kClasses in napi-bindings/src/module.cpp.
//
// A module function is a FunctionSpec in kFunctions (its position there is its
// position on `exports`); an export step is an ExportStep in kExportSteps.
#pragma once

#include <node_api.h>

#include <span>

#include "napi-bindings/src/binding/napi_error.hpp"
#include "napi-bindings/src/binding/napi_object.hpp"

namespace napi_bindings {

struct MethodSpec {
  const char* name;
  napi_callback callback;
};

struct ClassSpec {
  const ClassIdentity* identity;
  // nullptr gives a constructor that refuses `new` ("Class contains no
  // `constructor`, can not new it!").
  napi_callback constructor;
  // Writable, enumerable and configurable properties of the prototype,
  // created with napi_create_function so that a foreign `this` reaches the
  // method (and its own refusal) instead of V8's receiver check.
  std::span<const MethodSpec> instance_methods;
  // Read-only, non-enumerable, non-configurable properties of the class
  // (napi_static).
  std::span<const MethodSpec> static_methods;
};

struct FunctionSpec {
  const char* js_name;
  const char* native_name;  // named in "Failed to register function `{}`"
  napi_callback callback;
};

// A step that adds to `exports` after the functions and classes.
using ExportStep = BindingStatus (*)(napi_env env, napi_value exports);

struct ExportTables {
  std::span<const FunctionSpec* const> functions;
  std::span<const ClassSpec* const> classes;
  std::span<const ExportStep> steps;
};

// Fills `exports` for one environment: the functions in table order, then the
// classes (each also recorded in the environment's constructor table), then
// the export steps; returns `exports`. A failing item is thrown into the
// environment ("Failed to register function `{}`", "Failed to register export
// `{}`", "Failed to register class `{}` generate by struct `{}`", or the
// step's error) and registration goes on with the next item. A second
// environment that arrives while the first is still registering waits for it.
napi_value register_exports(napi_env env, napi_value exports, const ExportTables& tables);

}  // namespace napi_bindings
