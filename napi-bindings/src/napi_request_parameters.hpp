// The request parameter classes: CosemAttributeDescriptor (one COSEM
// attribute), GetRequestParameters (one complete GET request, made by its
// static factories only), VariableAccess (one short-name variable) and
// ParameterizedAccess (a short-name variable with a selector and a parameter
// value). Each holds one record of the COSEM PDU model and is read only by
// the native operations that take it; none is changed after construction.
#pragma once

#include "dlms/src/pdu.hpp"
#include "napi-bindings/src/binding/napi_object.hpp"
#include "napi-bindings/src/binding/napi_registry.hpp"

namespace napi_bindings {

struct NapiCosemAttributeDescriptor {
  static constexpr ClassIdentity kIdentity{"CosemAttributeDescriptor",
                                           "NapiCosemAttributeDescriptor",
                                           {0x370bcf9f3299083e, 0xbe0518be440ac81e}};
  dlms::CosemAttributeDescriptor descriptor;
};

// Holds a Normal or a Next request (no factory makes the WithList form).
struct NapiGetRequestParameters {
  static constexpr ClassIdentity kIdentity{
      "GetRequestParameters", "NapiGetRequestParameters", {0xabc51d865e21f50d, 0xba8c133431ae12b4}};
  dlms::GetRequest request;
};

struct NapiVariableAccess {
  static constexpr ClassIdentity kIdentity{
      "VariableAccess", "NapiVariableAccess", {0x8cf5609f1a1abfed, 0xd50e04a48a0cd5f7}};
  dlms::VariableAccess access;
};

struct NapiParameterizedAccess {
  static constexpr ClassIdentity kIdentity{
      "ParameterizedAccess", "NapiParameterizedAccess", {0x7825dffad1212dea, 0x018796f0abe2fe67}};
  dlms::ParameterizedAccess access;
};

extern const ClassSpec cosem_attribute_descriptor_class;
extern const ClassSpec get_request_parameters_class;
extern const ClassSpec variable_access_class;
extern const ClassSpec parameterized_access_class;

}  // namespace napi_bindings
