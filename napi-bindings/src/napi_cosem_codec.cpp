#include "napi-bindings/src/napi_cosem_codec.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "dlms/src/aarq_builder.hpp"
#include "dlms/src/axdr.hpp"
#include "dlms/src/pdu.hpp"
#include "dlms/src/request_encoder.hpp"
#include "dlms/src/response_decoder.hpp"
#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"
#include "napi-bindings/src/napi_cosem_pdu.hpp"
#include "napi-bindings/src/napi_data.hpp"
#include "napi-bindings/src/napi_dlms_settings.hpp"
#include "napi-bindings/src/napi_request_parameters.hpp"

namespace napi_bindings {

namespace {

BindingResult<NapiCosemCodec*> this_codec(napi_env env, napi_value this_arg) {
  return unwrap_this<NapiCosemCodec>(env, this_arg);
}

// aarqPdu(protocolVersion, logicalNameReferencing, ciphering, authentication,
// proposedConformance, initiateRequestFlag, qualityOfService,
// clientMaxReceivePduSize): a new CosemPduType holding the AARQ that the AARQ
// builder makes of them. The authentication object is read last, after the
// seven plain arguments; the builder's errors ("Invalid conformance value",
// "High level authentication is not supported", "Error creating AARQ
// parameters") are thrown with their outermost text.
BindingResult<napi_value> aarq_pdu(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<8> call, fetch_args<8>(env, info));
  RETURN_IF_ERROR(this_codec(env, call.this_arg));  // the buffers are not used
  ASSIGN_OR_RETURN(const std::uint8_t protocol_version, to_u8(env, call[0]));
  ASSIGN_OR_RETURN(const bool logical_name_referencing, to_bool(env, call[1]));
  ASSIGN_OR_RETURN(const bool ciphering, to_bool(env, call[2]));
  ASSIGN_OR_RETURN(const std::uint32_t proposed_conformance, to_u32(env, call[4]));
  ASSIGN_OR_RETURN(const bool initiate_request_flag, to_bool(env, call[5]));
  ASSIGN_OR_RETURN(const std::uint8_t quality_of_service, to_u8(env, call[6]));
  ASSIGN_OR_RETURN(const std::uint16_t max_receive_pdu_size, to_u16(env, call[7]));
  ASSIGN_OR_RETURN(const dlms::DlmsAuthentication authentication,
                   read_authentication_object(env, call[3]));
  ASSIGN_OR_RETURN(
      dlms::AarqParameters parameters,
      from_core(dlms::build_aarq_parameters(
          protocol_version, logical_name_referencing, ciphering, authentication,
          proposed_conformance, initiate_request_flag, quality_of_service, max_receive_pdu_size)));
  return wrap_cosem_pdu(env, dlms::AarqPdu{std::move(parameters)});
}

// decode(bytes): appends the bytes to the receive buffer and decodes the one
// response APDU they hold (AARE, GET response, READ response) into a new
// CosemPduType; the decoder's errors ("Bad LLC bytes received", "Unsupported
// data received", "Data access error: {}", ...) are thrown. The decoder leaves
// the receive buffer empty in every case.
BindingResult<napi_value> decode(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(NapiCosemCodec * codec, this_codec(env, call.this_arg));
  ASSIGN_OR_RETURN(const BufferArg bytes, to_buffer(env, call[0]));
  codec->receive_buffer.append(bytes.bytes());
  ASSIGN_OR_RETURN(dlms::CosemPdu pdu, from_core(dlms::decode_cosem_pdu(codec->receive_buffer)));
  return wrap_cosem_pdu(env, std::move(pdu));
}

// decodeData(bytes): the first A-XDR value of the bytes as a DlmsDataObject;
// bytes after it are ignored. The decoder's and the conversion's errors are
// thrown. The codec's buffers are not touched.
BindingResult<napi_value> decode_data(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  RETURN_IF_ERROR(this_codec(env, call.this_arg));  // the buffers are not used
  ASSIGN_OR_RETURN(const BufferArg bytes, to_buffer(env, call[0]));
  // The Buffer is held for the call, so the decoder reads it in place; the
  // decoded value owns copies of everything it keeps, and the conversion
  // consumes it.
  platform::ByteReader reader(bytes.bytes());
  ASSIGN_OR_RETURN(dlms::DlmsValue value, from_core(dlms::decode_dlms_value(reader)));
  return data_to_js_object(env, std::move(value));
}

// encode(pdu): the request behind the LLC header E6 E6 00 as a new Buffer. The
// encoder's refusal of a response PDU and its range errors are thrown, and no
// bytes are returned then. The PDU is only read.
BindingResult<napi_value> encode(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(NapiCosemCodec * codec, this_codec(env, call.this_arg));
  ASSIGN_OR_RETURN(const dlms::CosemPdu* pdu, unwrap_cosem_pdu(env, call[0]));
  RETURN_IF_ERROR(from_core(dlms::encode_cosem_pdu(codec->send_buffer, *pdu)));
  return make_buffer(env, codec->send_buffer.view());
}

// encodeData(data) (static): the A-XDR bytes of a DlmsData value as a new
// Buffer; the encoder's errors are thrown.
BindingResult<napi_value> encode_data(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const dlms::DlmsValue* value, unwrap_dlms_data(env, call[0]));
  platform::Bytes bytes;
  RETURN_IF_ERROR(from_core(dlms::encode_dlms_value(*value, bytes)));
  return make_buffer(env, bytes);
}

// getRequestPdu(parameters): a new CosemPduType holding a deep copy of the GET
// request; the parameters stay usable.
BindingResult<napi_value> get_request_pdu(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  RETURN_IF_ERROR(this_codec(env, call.this_arg));  // the buffers are not used
  ASSIGN_OR_RETURN(const NapiGetRequestParameters* parameters,
                   unwrap_argument<NapiGetRequestParameters>(env, call[0]));
  return wrap_cosem_pdu(env, dlms::GetRequestPdu{dlms::clone_get_request(parameters->request)});
}

BindingResult<dlms::VariableAccess> to_variable_access(napi_env env, napi_value value) {
  ASSIGN_OR_RETURN(const NapiVariableAccess* access,
                   unwrap_argument<NapiVariableAccess>(env, value));
  return access->access;
}

// readReqPdu(variables): a new CosemPduType holding a READ request for the
// VariableAccess elements of the array, in array order. Any length is taken
// here; the encoder refuses more than 255 variables.
BindingResult<napi_value> read_req_pdu(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  RETURN_IF_ERROR(this_codec(env, call.this_arg));  // the buffers are not used
  ASSIGN_OR_RETURN(std::vector<dlms::VariableAccess> variables,
                   to_array(env, call[0], to_variable_access));
  return wrap_cosem_pdu(env, dlms::ReadRequestPdu{dlms::ReadRequest(std::move(variables))});
}

// readRequestPduFromParameterizedAccess(access): a new CosemPduType holding a
// parameterized READ request with a deep copy of the access.
BindingResult<napi_value> read_request_pdu_from_parameterized_access(napi_env env,
                                                                     napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  RETURN_IF_ERROR(this_codec(env, call.this_arg));  // the buffers are not used
  ASSIGN_OR_RETURN(const NapiParameterizedAccess* access,
                   unwrap_argument<NapiParameterizedAccess>(env, call[0]));
  dlms::ParameterizedAccess copy{access->access.variable_name, access->access.selector,
                                 dlms::clone_dlms_value(access->access.parameter)};
  return wrap_cosem_pdu(env, dlms::ReadRequestPdu{dlms::ReadRequest(std::move(copy))});
}

constexpr MethodSpec kCosemCodecMethods[] = {
    {"aarqPdu", js_function<aarq_pdu>},
    {"decode", js_function<decode>},
    {"decodeData", js_function<decode_data>},
    {"encode", js_function<encode>},
    {"getRequestPdu", js_function<get_request_pdu>},
    {"readReqPdu", js_function<read_req_pdu>},
    {"readRequestPduFromParameterizedAccess",
     js_function<read_request_pdu_from_parameterized_access>},
};

constexpr MethodSpec kCosemCodecStatics[] = {
    {"encodeData", js_function<encode_data>},
};

}  // namespace

constinit const ClassSpec cosem_codec_class{
    &NapiCosemCodec::kIdentity, js_constructor<NapiCosemCodec, build_default<NapiCosemCodec>>,
    kCosemCodecMethods, kCosemCodecStatics};

}  // namespace napi_bindings
