#include "napi-bindings/src/napi_request_parameters.hpp"

namespace napi_bindings {

constinit const ClassSpec kCosemAttributeDescriptorClass{
    &NapiCosemAttributeDescriptor::kIdentity, nullptr, {}, {}};
constinit const ClassSpec kGetRequestParametersClass{
    &NapiGetRequestParameters::kIdentity, nullptr, {}, {}};
constinit const ClassSpec kVariableAccessClass{&NapiVariableAccess::kIdentity, nullptr, {}, {}};
constinit const ClassSpec kParameterizedAccessClass{
    &NapiParameterizedAccess::kIdentity, nullptr, {}, {}};

}  // namespace napi_bindings
