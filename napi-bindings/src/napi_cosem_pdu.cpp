#include "napi-bindings/src/napi_cosem_pdu.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/errors.hpp"
#include "napi-bindings/src/wrappers/napi_bit_string.hpp"
#include "platform/src/bytes.hpp"

namespace napi_bindings {

namespace {

BindingError refuse_cosem_pdu() {
  return core_error(errors::cannot_construct_cosem_pdu());
}

// ------------------------------------------------------ parameter objects

// The bytes that a byte field or an object identifier (its content) shows.
platform::ByteView bytes_of(const platform::Bytes& bytes) {
  return bytes;
}
platform::ByteView bytes_of(const dlms::ObjectIdentifier& oid) {
  return oid.content;
}

// Sets the keys of one parameter object in the order of the calls; each value
// is made fresh, so no two objects (or two calls) share a Buffer, an array or
// a bit string.
class ParamsWriter {
 public:
  explicit ParamsWriter(napi_env env, napi_value object) : env_(env), object_(object) {}

  BindingStatus number(const char* key, std::uint8_t value) {
    ASSIGN_OR_RETURN(napi_value number, make_number(env_, value));
    return set_property(env_, object_, key, number);
  }
  // Invocation identifiers: a JavaScript number of the 64-bit value, so
  // magnitudes above 2^53 come out as the nearest double.
  BindingStatus number(const char* key, std::int64_t value) {
    ASSIGN_OR_RETURN(napi_value number, make_number(env_, value));
    return set_property(env_, object_, key, number);
  }
  BindingStatus buffer(const char* key, platform::ByteView bytes) {
    ASSIGN_OR_RETURN(napi_value buffer, make_buffer(env_, bytes));
    return set_property(env_, object_, key, buffer);
  }
  BindingStatus string(const char* key, const std::string& text) {
    ASSIGN_OR_RETURN(napi_value string, make_string(env_, text));
    return set_property(env_, object_, key, string);
  }
  // A plain array holding one number per byte.
  BindingStatus byte_numbers(const char* key, platform::ByteView bytes) {
    std::vector<napi_value> numbers;
    numbers.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
      ASSIGN_OR_RETURN(napi_value number, make_number(env_, byte));
      numbers.push_back(number);
    }
    ASSIGN_OR_RETURN(napi_value array, make_array(env_, numbers));
    return set_property(env_, object_, key, array);
  }
  BindingStatus bit_string(const char* key, const dlms::BitString& bits) {
    return wrap_bit_string(env_, object_, key, bits);
  }

  // The optional forms: nothing is set for an absent field.
  template <class T>
  BindingStatus number(const char* key, const std::optional<T>& value) {
    if (!value) return {};
    return number(key, *value);
  }
  template <class T>
  BindingStatus buffer(const char* key, const std::optional<T>& value) {
    if (!value) return {};
    return buffer(key, bytes_of(*value));
  }
  BindingStatus string(const char* key, const std::optional<std::string>& text) {
    if (!text) return {};
    return string(key, *text);
  }
  template <class T>
  BindingStatus byte_numbers(const char* key, const std::optional<T>& value) {
    if (!value) return {};
    return byte_numbers(key, bytes_of(*value));
  }
  BindingStatus bit_string(const char* key, const std::optional<dlms::BitString>& bits) {
    if (!bits) return {};
    return bit_string(key, *bits);
  }

 private:
  napi_env env_;
  napi_value object_;
};

// The keys of an AARQ, in this order. The sixth key keeps its historical
// spelling, calledAeInvactionId, beside callingAeInvocationId.
BindingStatus write_aarq_params(ParamsWriter& out, const dlms::AarqParameters& aarq) {
  RETURN_IF_ERROR(out.number("protocolVersion", aarq.protocol_version));
  RETURN_IF_ERROR(out.buffer("applicationContextName", aarq.application_context_name.content));
  RETURN_IF_ERROR(out.buffer("calledApTitle", aarq.called_ap_title));
  RETURN_IF_ERROR(out.buffer("calledAeQualifier", aarq.called_ae_qualifier));
  RETURN_IF_ERROR(out.number("calledApInvocationId", aarq.called_ap_invocation_id));
  RETURN_IF_ERROR(out.number("calledAeInvactionId", aarq.called_ae_invocation_id));
  RETURN_IF_ERROR(out.buffer("callingApTitle", aarq.calling_ap_title));
  RETURN_IF_ERROR(out.buffer("callingAeQualifier", aarq.calling_ae_qualifier));
  RETURN_IF_ERROR(out.number("callingApInvocationId", aarq.calling_ap_invocation_id));
  RETURN_IF_ERROR(out.number("callingAeInvocationId", aarq.calling_ae_invocation_id));
  RETURN_IF_ERROR(out.bit_string("senderAcseRequirements", aarq.sender_acse_requirements));
  RETURN_IF_ERROR(out.buffer("mechanismName", aarq.mechanism_name));
  RETURN_IF_ERROR(out.buffer("callingAuthValue", aarq.calling_auth_value));
  RETURN_IF_ERROR(out.string("implementationInformation", aarq.implementation_information));
  return out.buffer("userInformation", aarq.user_information);
}

// The keys of an AARE, in this order. Unlike the AARQ object, the mechanism
// name and the implementation information are plain arrays of byte values,
// and the user information sits under UserInformation.
BindingStatus write_aare_params(ParamsWriter& out, const dlms::AareParameters& aare) {
  RETURN_IF_ERROR(out.number("protocolVersion", aare.protocol_version));
  RETURN_IF_ERROR(out.buffer("applicationContextName", aare.application_context_name.content));
  RETURN_IF_ERROR(out.number("result", dlms::code_of(aare.result)));
  RETURN_IF_ERROR(out.number("resultSrcDiagnostic", dlms::code_of(aare.result_src_diagnostic)));
  RETURN_IF_ERROR(out.number("respondingApTitle", aare.responding_ap_title));
  RETURN_IF_ERROR(out.buffer("respondingAeQualifier", aare.responding_ae_qualifier));
  RETURN_IF_ERROR(out.number("respondingApInvocationId", aare.responding_ap_invocation_id));
  RETURN_IF_ERROR(out.number("respondingAeInvocationId", aare.responding_ae_invocation_id));
  RETURN_IF_ERROR(out.bit_string("responderAcseRequirements", aare.responder_acse_requirements));
  RETURN_IF_ERROR(out.byte_numbers("mechanismName", aare.mechanism_name));
  RETURN_IF_ERROR(
      out.bit_string("respondingAuthenticationValue", aare.responding_authentication_value));
  RETURN_IF_ERROR(out.byte_numbers("implementationInformation", aare.implementation_information));
  return out.buffer("UserInformation", aare.user_information);
}

// ------------------------------------------------------------ accessors

BindingResult<const dlms::CosemPdu*> this_pdu(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(const NapiCosemPdu* self, unwrap_this<NapiCosemPdu>(env, call.this_arg));
  return &self->pdu;
}

// getBlockNumber(): the block number of a GET response with a data block.
BindingResult<napi_value> get_block_number(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const dlms::CosemPdu* pdu, this_pdu(env, info));
  const auto* response = std::get_if<dlms::GetResponseWithDataBlockPdu>(pdu);
  if (response == nullptr) return core_error(errors::pdu_without_block_number());
  return make_number(env, response->block.block_number);
}

// getLastBlock(): the last-block flag of a data block; true for every other kind.
BindingResult<napi_value> get_last_block(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const dlms::CosemPdu* pdu, this_pdu(env, info));
  const auto* response = std::get_if<dlms::GetResponseWithDataBlockPdu>(pdu);
  return make_bool(env, response == nullptr || response->block.last_block);
}

// getParams(): a new parameter object of an AARQ or an AARE.
BindingResult<napi_value> get_params(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const dlms::CosemPdu* pdu, this_pdu(env, info));
  ASSIGN_OR_RETURN(napi_value object, make_object(env));
  ParamsWriter out(env, object);
  if (const auto* aarq = std::get_if<dlms::AarqPdu>(pdu)) {
    RETURN_IF_ERROR(write_aarq_params(out, aarq->parameters));
  } else if (const auto* aare = std::get_if<dlms::AarePdu>(pdu)) {
    RETURN_IF_ERROR(write_aare_params(out, aare->parameters));
  } else {
    return core_error(errors::pdu_without_params());
  }
  return object;
}

// The raw data bytes of a response: the A-XDR data of a GET or READ response,
// the raw data of a data block; nothing for the other kinds.
const platform::Bytes* unparsed_data(const dlms::CosemPdu& pdu) {
  struct Visitor {
    const platform::Bytes* operator()(const dlms::ReadResponsePdu& kind) const {
      return &kind.response.data;
    }
    const platform::Bytes* operator()(const dlms::GetResponsePdu& kind) const {
      return &kind.response.data;
    }
    const platform::Bytes* operator()(const dlms::GetResponseWithDataBlockPdu& kind) const {
      return &kind.block.raw_data;
    }
    const platform::Bytes* operator()(const dlms::AarqPdu& /*kind*/) const { return nullptr; }
    const platform::Bytes* operator()(const dlms::AarePdu& /*kind*/) const { return nullptr; }
    const platform::Bytes* operator()(const dlms::ReadRequestPdu& /*kind*/) const {
      return nullptr;
    }
    const platform::Bytes* operator()(const dlms::GetRequestPdu& /*kind*/) const { return nullptr; }
  };
  return std::visit(Visitor{}, pdu);
}

// getUnparsedData(): a new Buffer with a copy of the response's raw data.
BindingResult<napi_value> get_unparsed_data(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const dlms::CosemPdu* pdu, this_pdu(env, info));
  const platform::Bytes* data = unparsed_data(*pdu);
  if (data == nullptr) return core_error(errors::pdu_without_data());
  return make_buffer(env, platform::ByteView(*data));
}

constexpr MethodSpec kCosemPduMethods[] = {
    {"getBlockNumber", js_function<get_block_number>},
    {"getLastBlock", js_function<get_last_block>},
    {"getParams", js_function<get_params>},
    {"getUnparsedData", js_function<get_unparsed_data>},
};

}  // namespace

BindingResult<napi_value> wrap_cosem_pdu(napi_env env, dlms::CosemPdu pdu) {
  return wrap_native(env, NapiCosemPdu{std::move(pdu)});
}

BindingResult<const dlms::CosemPdu*> unwrap_cosem_pdu(napi_env env, napi_value argument) {
  ASSIGN_OR_RETURN(const NapiCosemPdu* self, unwrap_argument<NapiCosemPdu>(env, argument));
  return &self->pdu;
}

constinit const ClassSpec cosem_pdu_class{&NapiCosemPdu::kIdentity,
                                          refusing_constructor<NapiCosemPdu, refuse_cosem_pdu>,
                                          kCosemPduMethods,
                                          {}};

}  // namespace napi_bindings
