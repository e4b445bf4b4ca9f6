/*
 * Gives scripts the parameter objects of read requests. Each constructor or factory converts its
 * arguments from left to right, stops at the first one that fails, and otherwise wraps a plain
 * record that native operations later unwrap. Order matters for the caller: a descriptor must
 * exist before a normal GET request can be made from it, and a VariableAccess before a
 * ParameterizedAccess. Complete GET requests come only from the static factories, because their
 * constructor refuses. The class tables at the end tie the functions to their JavaScript names.
 */
#include "napi-bindings/src/napi_request_parameters.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "dlms/src/request_encoder.hpp"
#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/errors.hpp"
#include "napi-bindings/src/napi_data.hpp"
#include "platform/src/bytes.hpp"

namespace napi_bindings {

namespace {

// --------------------------------------------------- CosemAttributeDescriptor

// new CosemAttributeDescriptor(classId, instanceId, attributeId): class id
// unsigned 16-bit, instance id an array of unsigned 8-bit numbers of any
// length, attribute id signed 8-bit.
BindingResult<NapiCosemAttributeDescriptor> build_descriptor(napi_env env,
                                                             napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<3> call, fetch_args<3>(env, info));
  ASSIGN_OR_RETURN(const std::uint16_t class_id, to_u16(env, call[0]));
  ASSIGN_OR_RETURN(std::vector<std::uint8_t> instance_id, to_array(env, call[1], to_u8));
  ASSIGN_OR_RETURN(const std::int8_t attribute_id, to_i8(env, call[2]));
  // The vector is moved into the record, so the instance owns its bytes and later changes to the
  // JavaScript array do not reach it.
  return NapiCosemAttributeDescriptor{{class_id, std::move(instance_id), attribute_id}};
}

// encodeToBuffer(): the descriptor's bytes as a GET request carries them.
BindingResult<napi_value> encode_to_buffer(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(const NapiCosemAttributeDescriptor* self,
                   unwrap_this<NapiCosemAttributeDescriptor>(env, call.this_arg));
  platform::Bytes bytes;
  // The encoder only reads the descriptor, so the method can be called repeatedly and leaves the
  // instance as it was.
  dlms::encode_attribute_descriptor(bytes, self->descriptor);
  return make_buffer(env, bytes);
}

// ------------------------------------------------------- GetRequestParameters

BindingError refuse_get_request_parameters() {
  // Built with core_error, unlike the refusal of NapiBitString, which uses generic_failure; the
  // two therefore do not share an error code.
  return core_error(errors::cannot_construct_get_request_parameters());
}

// The invoke-id-and-priority byte from the first three arguments of every
// factory: high priority, confirmed (booleans) and the invoke id (unsigned 8-bit).
template <std::size_t N>
BindingResult<std::uint8_t> invoke_id_and_priority(napi_env env, const CallArgs<N>& call) {
  // Reads the arguments 0 to 2, so N must be at least 3. The order of the three conversions
  // decides which bad argument is reported when several are wrong.
  ASSIGN_OR_RETURN(const bool high_priority, to_bool(env, call[0]));
  ASSIGN_OR_RETURN(const bool confirmed, to_bool(env, call[1]));
  ASSIGN_OR_RETURN(const std::uint8_t invoke_id, to_u8(env, call[2]));
  return dlms::make_invoke_id_and_priority(high_priority, confirmed, invoke_id);
}

// newNextRequest(highPriority, confirmed, invokeId, blockNumber)
BindingResult<napi_value> new_next_request(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<4> call, fetch_args<4>(env, info));
  ASSIGN_OR_RETURN(const std::uint8_t invoke_id_and_priority_byte,
                   invoke_id_and_priority(env, call));
  // The whole unsigned 32-bit range is passed on unchanged; choosing the block that continues a
  // transfer is left to the caller.
  ASSIGN_OR_RETURN(const std::uint32_t block_number, to_u32(env, call[3]));
  return wrap_native(env, NapiGetRequestParameters{
                              dlms::GetRequestNext{invoke_id_and_priority_byte, block_number}});
}

// newNormalRequest(highPriority, confirmed, invokeId, descriptor): a copy of
// the descriptor, no selective access.
BindingResult<napi_value> new_normal_request(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<4> call, fetch_args<4>(env, info));
  ASSIGN_OR_RETURN(const std::uint8_t invoke_id_and_priority_byte,
                   invoke_id_and_priority(env, call));
  // The pointer leads into the caller's instance and is used only during this call. The copy made
  // below is what lets one descriptor serve several requests.
  ASSIGN_OR_RETURN(const NapiCosemAttributeDescriptor* descriptor,
                   unwrap_argument<NapiCosemAttributeDescriptor>(env, call[3]));
  return wrap_native(env, NapiGetRequestParameters{dlms::GetRequestNormal{
                              invoke_id_and_priority_byte, descriptor->descriptor, std::nullopt}});
}

// newNormalRequestWithAccessSelector(highPriority, confirmed, invokeId,
// descriptor, accessParameters): selective access with selector 1 and a deep
// copy of the DlmsData's value.
BindingResult<napi_value> new_normal_request_with_access_selector(napi_env env,
                                                                  napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<5> call, fetch_args<5>(env, info));
  // The three leading arguments are converted here rather than through invoke_id_and_priority,
  // because the core builder takes them unpacked. Keep the same order as in that helper, so that
  // all factories report the same argument first.
  ASSIGN_OR_RETURN(const bool high_priority, to_bool(env, call[0]));
  ASSIGN_OR_RETURN(const bool confirmed, to_bool(env, call[1]));
  ASSIGN_OR_RETURN(const std::uint8_t invoke_id, to_u8(env, call[2]));
  ASSIGN_OR_RETURN(const NapiCosemAttributeDescriptor* descriptor,
                   unwrap_argument<NapiCosemAttributeDescriptor>(env, call[3]));
  ASSIGN_OR_RETURN(const dlms::DlmsValue* access_parameters, unwrap_dlms_data(env, call[4]));
  return wrap_native(
      env, NapiGetRequestParameters{dlms::build_get_request_with_selection(
               high_priority, confirmed, invoke_id, descriptor->descriptor, *access_parameters)});
}

// ------------------------------------------------ VariableAccess, Parameterized

// new VariableAccess(shortName, index): signed and unsigned 16-bit.
BindingResult<NapiVariableAccess> build_variable_access(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<2> call, fetch_args<2>(env, info));
  // The short name is signed, so the bit pattern 0xFA00 is held as -1536.
  ASSIGN_OR_RETURN(const std::int16_t short_name, to_i16(env, call[0]));
  ASSIGN_OR_RETURN(const std::uint16_t index, to_u16(env, call[1]));
  return NapiVariableAccess{{short_name, index}};
}

// new ParameterizedAccess(variableAccess, selector, parameters): copies of the
// VariableAccess and of the DlmsData's value, so later use of either argument
// does not reach the new instance.
BindingResult<NapiParameterizedAccess> build_parameterized_access(napi_env env,
                                                                  napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<3> call, fetch_args<3>(env, info));
  ASSIGN_OR_RETURN(const NapiVariableAccess* variable,
                   unwrap_argument<NapiVariableAccess>(env, call[0]));
  // The selector is the caller's choice from 0 to 255, whereas the GET factory above takes none.
  ASSIGN_OR_RETURN(const std::uint8_t selector, to_u8(env, call[1]));
  ASSIGN_OR_RETURN(const dlms::DlmsValue* parameter, unwrap_dlms_data(env, call[2]));
  return NapiParameterizedAccess{{variable->access, selector, dlms::clone_dlms_value(*parameter)}};
}

// ------------------------------------------------------------------- tables

constexpr MethodSpec kCosemAttributeDescriptorMethods[] = {
    {"encodeToBuffer", js_function<encode_to_buffer>},
};

// Entries here become functions of the class itself, not of its instances. A new request form
// needs a factory above and a line in this table.
constexpr MethodSpec kGetRequestParametersStatics[] = {
    {"newNextRequest", js_function<new_next_request>},
    {"newNormalRequest", js_function<new_normal_request>},
    {"newNormalRequestWithAccessSelector", js_function<new_normal_request_with_access_selector>},
};

}  // namespace

// constinit has the table initialised at compile time, so registration cannot meet it half built,
// whatever the order in which source files are initialised.
constinit const ClassSpec cosem_attribute_descriptor_class{
    &NapiCosemAttributeDescriptor::kIdentity,
    js_constructor<NapiCosemAttributeDescriptor, build_descriptor>,
    kCosemAttributeDescriptorMethods,
    {}};

// The method list is empty: a script can make a request and hand it on, but finds no method here
// to read it back.
constinit const ClassSpec get_request_parameters_class{
    &NapiGetRequestParameters::kIdentity,
    refusing_constructor<NapiGetRequestParameters, refuse_get_request_parameters>,
    {},
    kGetRequestParametersStatics};

constinit const ClassSpec variable_access_class{
    &NapiVariableAccess::kIdentity,
    js_constructor<NapiVariableAccess, build_variable_access>,
    {},
    {}};

// Neither methods nor statics: the constructor is the only function this class offers, as with
// VariableAccess.
constinit const ClassSpec parameterized_access_class{
    &NapiParameterizedAccess::kIdentity,
    js_constructor<NapiParameterizedAccess, build_parameterized_access>,
    {},
    {}};

}  // namespace napi_bindings
