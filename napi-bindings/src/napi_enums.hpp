// The enumeration objects on `exports`: DlmsAuthentication, DlmsInterfaceType,
// DlmsDataType, DlmsAssociationResult, DlmsSourceDiagnostic,
// VariableAccessSpecification, DlmsObjectType, DlmsDataAccessResult and
// ControlFrameTypes. Each is a plain object that maps both ways: the member's
// code in decimal ("13") to its name, and its name to its code.
#pragma once

#include <node_api.h>

#include "napi-bindings/src/binding/napi_error.hpp"

namespace napi_bindings {

// The export step that sets the nine enumeration objects on `exports`, in the
// order above, members in the order of their tables (not code order). Gives
// the first failure of the host: an empty reason for a refused object creation
// or property assignment, the conversion text for a refused string or number;
// the objects set before it stay on `exports`.
[[nodiscard]] BindingStatus register_enum_objects(napi_env env, napi_value exports);

}  // namespace napi_bindings
