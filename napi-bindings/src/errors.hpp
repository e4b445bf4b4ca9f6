// The message texts that the JavaScript classes raise themselves, one small
// function per kind of message, so that the sentences callers see are reviewed
// in one place (the binding layer's own host-failure texts live with the layer
// in binding/). Each class file has its section.
#pragma once

#include <string>

namespace napi_bindings::errors {

// --- HDLC classes ---

inline std::string cannot_construct_hdlc_frame() {
  return "Can't construct HdlcFrame directly";
}

inline std::string cannot_construct_hdlc_address() {
  return "Can't construct HdlcAddress directly";
}

// --- DLMS data values (DlmsData, NapiBitString, DlmsDataObject) ---

inline std::string cannot_construct_directly() {
  return "Type can't be constructed directly";
}

inline std::string field_type_not_found() {
  return "Field 'type' not found";
}

inline std::string field_value_not_found() {
  return "Field 'value' not found";
}

inline std::string unsupported_data_type() {
  return "Unsupported data type";
}

inline std::string type_not_supported() {
  return "Type not supported";
}

inline std::string invalid_value() {
  return "Invalid value";
}

// --- request parameters ---

// GetRequestParameters refuses `new` with the words of CosemPduType, whose
// constructor it shares.
inline std::string cannot_construct_get_request_parameters() {
  return "Can't construct CosemPdu directly";
}

// --- DlmsSettings and the authentication object ---

inline std::string field_tag_not_found() {
  return "Field tag not found";
}

inline std::string invalid_authentication_tag() {
  return "Invalid authentication tag received";
}

inline std::string password_field_not_found() {
  return "Password field not found";
}

// --- CosemPduType and CosemCodec ---

inline std::string cannot_construct_cosem_pdu() {
  return "Can't construct CosemPdu directly";
}

inline std::string pdu_without_block_number() {
  return "This CosemPdu doesn't contain block number";
}

inline std::string pdu_without_params() {
  return "This CosemPdu doesn't contain params";
}

inline std::string pdu_without_data() {
  return "This CosemPdu doesn't contain data";
}

}  // namespace napi_bindings::errors
