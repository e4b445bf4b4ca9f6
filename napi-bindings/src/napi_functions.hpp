// The two module functions: getServerAddressFromSerialNumber(serial,
// logicalAddress, formula) and getServerAddress(upper, lower), each returning
// an HDLC server address as an unsigned 32-bit number.
#pragma once

#include "napi-bindings/src/binding/napi_registry.hpp"

namespace napi_bindings {

// In their order on `exports`.
extern const FunctionSpec get_server_address_from_serial_number_function;
extern const FunctionSpec get_server_address_function;

}  // namespace napi_bindings
