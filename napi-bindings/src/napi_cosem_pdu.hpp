// CosemPduType: one COSEM application PDU held for JavaScript, either built by
// CosemCodec (an AARQ, a GET request, a short-name READ request) or decoded by
// it from a meter's response (an AARE, a GET response with or without a data
// block, a READ response). JavaScript reads it through four accessors; the
// parameters of an AARQ or an AARE come out as a plain object. Only native
// code makes instances.
#pragma once

#include <node_api.h>

#include "dlms/src/pdu.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"
#include "napi-bindings/src/binding/napi_object.hpp"
#include "napi-bindings/src/binding/napi_registry.hpp"

namespace napi_bindings {

// The native value of a CosemPduType instance; never changed after construction.
struct NapiCosemPdu {
  static constexpr ClassIdentity kIdentity{
      "CosemPduType", "NapiCosemPdu", {0xe729a698fd760714, 0x2ade8e8bae72ce97}};
  dlms::CosemPdu pdu;
};

extern const ClassSpec cosem_pdu_class;

// A new CosemPduType instance owning `pdu`. Failures: the native-construction
// texts naming CosemPduType ("Failed to construct class `CosemPduType`", ...);
// the PDU is released on failure.
[[nodiscard]] BindingResult<napi_value> wrap_cosem_pdu(napi_env env, dlms::CosemPdu pdu);

// The PDU of an argument that must be a CosemPduType, borrowed for the call.
// Failure: "Failed to recover `NapiCosemPdu` type from napi value".
[[nodiscard]] BindingResult<const dlms::CosemPdu*> unwrap_cosem_pdu(napi_env env,
                                                                    napi_value argument);

}  // namespace napi_bindings
