// Errors of the JavaScript-facing layer.
//
// A BindingError is what a JavaScript-callable function throws: a status and a
// reason. The status is a Node-API status (0 to 22) when a host call or an
// argument conversion failed, 9 ("GenericFailure") for the few direct checks
// of the bindings, and 1024 for every failure that the protocol cores raised as
// an ErrorReport. The thrown Error carries the status name as its `code` and
// the reason as its `message`.
//
// BindingResult<T> is the value-or-BindingError of the layer. It has the shape
// of platform::Result, so ASSIGN_OR_RETURN and RETURN_IF_ERROR work with it.
#pragma once

#include <node_api.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/src/result.hpp"

namespace napi_bindings {

// The Node-API statuses that the layer raises by number.
inline constexpr std::int32_t kStatusOk = 0;
inline constexpr std::int32_t kStatusInvalidArg = 1;
inline constexpr std::int32_t kStatusGenericFailure = 9;
inline constexpr std::int32_t kStatusPendingException = 10;
// The last status of the published Node-API list ("NoExternalBuffersAllowed").
inline constexpr std::int32_t kStatusLastKnown = 22;
// Every failure raised as an ErrorReport; its name is "Unknown".
inline constexpr std::int32_t kStatusErrorReport = 1024;

struct BindingError {
  // int32_t, not napi_status: 1024 lies outside the enumeration.
  std::int32_t status = kStatusErrorReport;
  std::string reason;
};

template <class T>
class [[nodiscard]] BindingResult {
 public:
  using value_type = T;

  BindingResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  BindingResult(BindingError error)                                             // NOLINT: implicit
      : state_(std::in_place_index<1>, std::move(error)) {}

  [[nodiscard]] bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  [[nodiscard]] T& value() & { return *checked_value(); }
  [[nodiscard]] T&& value() && { return std::move(*checked_value()); }
  T& operator*() & { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return checked_value(); }

  [[nodiscard]] BindingError& error() & { return *checked_error(); }
  [[nodiscard]] BindingError&& error() && { return std::move(*checked_error()); }

 private:
  [[nodiscard]] T* checked_value() {
    T* value = std::get_if<0>(&state_);
    if (value == nullptr) std::abort();
    return value;
  }
  [[nodiscard]] BindingError* checked_error() {
    BindingError* error = std::get_if<1>(&state_);
    if (error == nullptr) std::abort();
    return error;
  }

  std::variant<T, BindingError> state_;
};

template <>
class [[nodiscard]] BindingResult<void> {
 public:
  BindingResult() = default;
  BindingResult(BindingError error)  // NOLINT: implicit
      : error_(std::move(error)), failed_(true) {}

  [[nodiscard]] bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }

  [[nodiscard]] BindingError& error() & { return checked_error(); }
  [[nodiscard]] BindingError&& error() && { return std::move(checked_error()); }

 private:
  [[nodiscard]] BindingError& checked_error() {
    if (!failed_) std::abort();
    return error_;
  }

  BindingError error_;
  bool failed_ = false;
};

using BindingStatus = BindingResult<void>;

// The name of a status, used as the `code` of a thrown error: the Node-API
// names for 0 to 22 ("Ok", "InvalidArg", ..., "NoExternalBuffersAllowed"),
// "Unknown" for any other value (1024 among them).
[[nodiscard]] std::string_view status_name(std::int32_t status);

// A host call's status as the layer stores it: statuses outside 0 to 22 become 1024.
[[nodiscard]] std::int32_t host_status(napi_status status);

// A failure of a host call: its status (host_status) and the reason given.
[[nodiscard]] BindingError host_error(napi_status status, std::string reason);

// Success for napi_ok, otherwise host_error(status, reason).
[[nodiscard]] inline BindingStatus check(napi_status status, std::string_view reason) {
  if (status == napi_ok) return {};
  return host_error(status, std::string(reason));
}

// A direct check of the bindings that failed: status 9, "GenericFailure".
[[nodiscard]] BindingError generic_failure(std::string reason);

// Turns a report of the protocol cores into the error thrown for it: status
// 1024 (code "Unknown") and the report's text, that is its outermost message
// only. The report is consumed.
[[nodiscard]] BindingError convert_to_js_error(platform::ErrorReport&& report);

// An error that the bindings raise in the words of the protocol cores (a
// refused construction, a missing field): status 1024 (code "Unknown") and
// `message`, exactly as convert_to_js_error gives a report of that message.
[[nodiscard]] BindingError core_error(std::string message);

// A core result as a binding result, its error through convert_to_js_error.
template <class T>
[[nodiscard]] BindingResult<T> from_core(platform::Result<T>&& result) {
  if (!result) return convert_to_js_error(std::move(result).error());
  return std::move(result).value();
}
[[nodiscard]] inline BindingStatus from_core(platform::Status&& status) {
  if (!status) return convert_to_js_error(std::move(status).error());
  return {};
}

// Throws the error into JavaScript and consumes it. Status 10
// ("PendingException") throws nothing: the JavaScript exception that made a
// host call fail is pending already and reaches the caller unchanged (a
// throwing getter or toJSON, for example). Otherwise an Error with `code` =
// status_name(status) and `message` = reason is thrown; if an exception is
// pending anyway, that one is what the caller receives.
void throw_binding_error(napi_env env, BindingError&& error);

// The body of a JavaScript-callable function: it returns the JavaScript result
// or the error to throw.
using CallbackBody = BindingResult<napi_value> (*)(napi_env env, napi_callback_info info);

// Makes a Node-API callback of a body: a failure is thrown with
// throw_binding_error and the callback returns no value.
template <CallbackBody Body>
napi_value js_function(napi_env env, napi_callback_info info) {
  BindingResult<napi_value> result = Body(env, info);
  if (result) return *result;
  throw_binding_error(env, std::move(result).error());
  return nullptr;
}

}  // namespace napi_bindings
