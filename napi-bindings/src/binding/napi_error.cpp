/*
 * Turns failures into a status number plus a reason, and finally into a JavaScript Error. Host
 * call statuses enter through host_error, while core reports and messages in their style meet in
 * convert_to_js_error. throw_binding_error is the last step: it looks up the status name for the
 * error's code and hands the Error to the host.
 */
#include "napi-bindings/src/binding/napi_error.hpp"

#include <array>

namespace napi_bindings {

namespace {

// Node-API's statuses in their published order (js_native_api_types.h).
constexpr std::array<std::string_view, kStatusLastKnown + 1> kStatusNames = {
    "Ok",
    "InvalidArg",
    "ObjectExpected",
    "StringExpected",
    "NameExpected",
    "FunctionExpected",
    "NumberExpected",
    "BooleanExpected",
    "ArrayExpected",
    "GenericFailure",
    "PendingException",
    "Cancelled",
    "EscapeCalledTwice",
    "HandleScopeMismatch",
    "CallbackScopeMismatch",
    "QueueFull",
    "Closing",
    "BigintExpected",
    "DateExpected",
    "ArrayBufferExpected",
    "DetachableArraybufferExpected",
    "WouldDeadlock",
    "NoExternalBuffersAllowed",
};

// The name table is indexed by status number, so these checks stop the build if the layer's
// constants and the Node-API enumeration disagree.
static_assert(napi_no_external_buffers_allowed == kStatusLastKnown);
static_assert(napi_pending_exception == kStatusPendingException);
static_assert(napi_generic_failure == kStatusGenericFailure);
static_assert(napi_invalid_arg == kStatusInvalidArg);

}  // namespace

std::string_view status_name(std::int32_t status) {
  // The test comes before the cast because a negative status would become a huge index; 22 reads
  // the last entry, 23 already gives "Unknown".
  if (status < 0 || status > kStatusLastKnown) return "Unknown";
  return kStatusNames[static_cast<std::size_t>(status)];
}

std::int32_t host_status(napi_status status) {
  const auto value = static_cast<std::int32_t>(status);
  // A status newer than the table, say 23, is stored as 1024, so its number is lost.
  if (value < 0 || value > kStatusLastKnown) return kStatusErrorReport;
  return value;
}

BindingError host_error(napi_status status, std::string reason) {
  return {host_status(status), std::move(reason)};
}

BindingError generic_failure(std::string reason) {
  return {kStatusGenericFailure, std::move(reason)};
}

BindingError convert_to_js_error(platform::ErrorReport&& report) {
  // An rvalue reference moves nothing by itself; initialising this local does, and the report then
  // ends with this call.
  const platform::ErrorReport consumed = std::move(report);
  return {kStatusErrorReport, consumed.text()};
}

BindingError core_error(std::string message) {
  return convert_to_js_error(platform::ErrorReport(std::move(message)));
}

void throw_binding_error(napi_env env, BindingError&& error) {
  const BindingError consumed = std::move(error);
  if (consumed.status == kStatusPendingException) return;
  const std::string_view name = status_name(consumed.status);
  napi_value code = nullptr;
  napi_value message = nullptr;
  napi_value js_error = nullptr;
  // Each step fails only when the host refuses it (an exception pending, no
  // memory); the caller then receives whatever the host has pending.
  if (napi_create_string_utf8(env, name.data(), name.size(), &code) != napi_ok) return;
  // The explicit length keeps a reason that contains a zero byte whole.
  if (napi_create_string_utf8(env, consumed.reason.data(), consumed.reason.size(), &message) !=
      napi_ok) {
    return;
  }
  if (napi_create_error(env, code, message, &js_error) != napi_ok) return;
  (void)napi_throw(env, js_error);
}

}  // namespace napi_bindings
