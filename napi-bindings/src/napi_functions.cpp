#include "napi-bindings/src/napi_functions.hpp"

namespace napi_bindings {

constinit const FunctionSpec kGetServerAddressFromSerialNumberFunction{
    "getServerAddressFromSerialNumber", "napi_get_server_address_from_serial_number", nullptr};
constinit const FunctionSpec kGetServerAddressFunction{"getServerAddress",
                                                       "napi_get_server_address", nullptr};

}  // namespace napi_bindings
