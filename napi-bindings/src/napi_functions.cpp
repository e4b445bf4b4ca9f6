#include "napi-bindings/src/napi_functions.hpp"

#include <cstdint>
#include <string>

#include "dlms/src/utils/server_address.hpp"
#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"

namespace napi_bindings {

namespace {

// getServerAddressFromSerialNumber(serialNumber, logicalAddress, formula):
// both numbers unsigned 32-bit, the formula a string (empty for the default
// formula); the formula's errors are thrown.
BindingResult<napi_value> get_server_address_from_serial_number(napi_env env,
                                                                napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<3> call, fetch_args<3>(env, info));
  ASSIGN_OR_RETURN(const std::uint32_t serial_number, to_u32(env, call[0]));
  ASSIGN_OR_RETURN(const std::uint32_t logical_address, to_u32(env, call[1]));
  ASSIGN_OR_RETURN(const std::string formula, to_string(env, call[2]));
  ASSIGN_OR_RETURN(const std::uint32_t address,
                   from_core(dlms::get_server_address_from_serial_number(
                       serial_number, logical_address, formula)));
  return make_number(env, address);
}

// getServerAddress(upper, lower): 0 when the two parts fit no address form.
BindingResult<napi_value> get_server_address(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<2> call, fetch_args<2>(env, info));
  ASSIGN_OR_RETURN(const std::uint32_t upper, to_u32(env, call[0]));
  ASSIGN_OR_RETURN(const std::uint32_t lower, to_u32(env, call[1]));
  return make_number(env, dlms::get_server_address(upper, lower));
}

}  // namespace

constinit const FunctionSpec get_server_address_from_serial_number_function{
    "getServerAddressFromSerialNumber", "napi_get_server_address_from_serial_number",
    js_function<get_server_address_from_serial_number>};

constinit const FunctionSpec get_server_address_function{
    "getServerAddress", "napi_get_server_address", js_function<get_server_address>};

}  // namespace napi_bindings
