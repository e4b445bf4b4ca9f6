// The COSEM PDU model: one value, `CosemPdu`, for every application PDU that the
// codec builds (association request, GET and short-name READ requests) or decodes
// (association response, GET and READ responses), and the records its kinds carry.
//
// Every record is a plain value that owns what it holds: copying one copies
// everything (DLMS values included), so no record refers to another, to a codec
// or to a JavaScript object. Byte fields are `platform::Bytes`; the debugging text
// shows some of them as lists of numbers ([1, 2]) and the payload-like ones in the
// byte-string form (b"AB\n").
//
// The debugging text (`debug_text`) of every record is one line: the record's
// name, then its fields in declaration order between "{ " and " }"; variants print
// their kind's name with the payload in parentheses; optional fields print None or
// Some(...). A low-level password never appears in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dlms/src/data_types/bit_string.hpp"
#include "dlms/src/dlms_data.hpp"
#include "dlms/src/enums.hpp"
#include "platform/src/ber_reader.hpp"
#include "platform/src/bytes.hpp"

namespace dlms {

// The BER content bytes of an absolute object identifier, such as
// 60 85 74 05 08 01 01 for 2.16.756.5.8.1.1.
using ObjectIdentifier = platform::ObjectIdentifier;

// --- association (ACSE) ---

// The fields of an association request (AARQ, IEC 62056-53 / ISO 8650). Byte-list
// fields hold complete encoded elements and are written as stored.
struct AarqParameters {
  std::uint8_t protocol_version = 0;  // 0: the default, not written
  ObjectIdentifier application_context_name;
  std::optional<platform::Bytes> called_ap_title;
  std::optional<platform::Bytes> called_ae_qualifier;
  std::optional<std::int64_t> called_ap_invocation_id;
  std::optional<std::int64_t> called_ae_invocation_id;
  std::optional<platform::Bytes> calling_ap_title;
  std::optional<platform::Bytes> calling_ae_qualifier;
  std::optional<std::int64_t> calling_ap_invocation_id;
  std::optional<std::int64_t> calling_ae_invocation_id;
  std::optional<BitString> sender_acse_requirements;
  std::optional<ObjectIdentifier> mechanism_name;
  // The whole calling-authentication-value element; for low-level security it
  // holds the password, so its debugging text is redacted.
  std::optional<platform::Bytes> calling_auth_value;
  std::optional<std::string> implementation_information;
  // The whole user-information element carrying the xDLMS InitiateRequest
  // (shown in the byte-string form).
  std::optional<platform::Bytes> user_information;

  bool operator==(const AarqParameters&) const = default;
};

// The fields of an association response (AARE), as the AARE decoder fills them.
struct AareParameters {
  std::uint8_t protocol_version = 0;
  ObjectIdentifier application_context_name;
  DlmsAssociationResult result = DlmsAssociationResult::Accepted;
  DlmsSourceDiagnostic result_src_diagnostic = DlmsSourceDiagnostic::None;
  std::optional<std::uint8_t> responding_ap_title;
  std::optional<platform::Bytes> responding_ae_qualifier;
  std::optional<std::uint8_t> responding_ap_invocation_id;
  std::optional<std::uint8_t> responding_ae_invocation_id;
  std::optional<BitString> responder_acse_requirements;
  std::optional<ObjectIdentifier> mechanism_name;
  std::optional<BitString> responding_authentication_value;
  std::optional<platform::Bytes> implementation_information;
  // The xDLMS InitiateResponse (shown in the byte-string form).
  std::optional<platform::Bytes> user_information;

  bool operator==(const AareParameters&) const = default;
};

// --- GET (logical-name referencing) ---

// One COSEM attribute: interface class, logical name, attribute number.
struct CosemAttributeDescriptor {
  std::uint16_t class_id = 0;
  platform::Bytes instance_id;  // any length; 6 bytes for a standard logical name
  std::int8_t attribute_id = 0;

  bool operator==(const CosemAttributeDescriptor&) const = default;
};

struct SelectiveAccessDescriptor {
  std::uint8_t access_selector = 0;
  DlmsValue access_parameters;

  bool operator==(const SelectiveAccessDescriptor&) const = default;
};

struct CosemAttributeDescriptorWithSelection {
  CosemAttributeDescriptor attribute_descriptor;
  std::optional<SelectiveAccessDescriptor> access_selection;

  bool operator==(const CosemAttributeDescriptorWithSelection&) const = default;
};

// Invoke-id-and-priority byte: bit 7 the priority (1 = high), bit 6 the service
// class (1 = confirmed), the low bits the invoke id.
struct GetRequestNormal {
  std::uint8_t invoke_id_and_priority = 0;
  CosemAttributeDescriptor attribute_descriptor;
  std::optional<SelectiveAccessDescriptor> access_selection;  // absent: no selective access

  bool operator==(const GetRequestNormal&) const = default;
};

struct GetRequestNext {
  std::uint8_t invoke_id_and_priority = 0;
  std::uint32_t block_number = 0;

  bool operator==(const GetRequestNext&) const = default;
};

struct GetRequestWithList {
  std::uint8_t invoke_id_and_priority = 0;
  std::vector<CosemAttributeDescriptorWithSelection> attribute_descriptor_list;

  bool operator==(const GetRequestWithList&) const = default;
};

// Kinds, in this order: Normal, Next, WithList.
using GetRequest = std::variant<GetRequestNormal, GetRequestNext, GetRequestWithList>;

// --- short-name READ ---

struct VariableAccess {
  std::int16_t short_name = 0;  // base name of the short-name object
  std::uint16_t index = 0;      // attribute or method relative to the base name

  bool operator==(const VariableAccess&) const = default;
};

struct ParameterizedAccess {
  VariableAccess variable_name;
  std::uint8_t selector = 0;
  DlmsValue parameter;

  bool operator==(const ParameterizedAccess&) const = default;
};

// Kinds, in this order: VariableName (the list of variables, in request order) and
// Parameterized.
using ReadRequest = std::variant<std::vector<VariableAccess>, ParameterizedAccess>;

// --- response payloads: data stay raw A-XDR until the caller decodes them ---

struct ResponseData {
  platform::Bytes data;

  bool operator==(const ResponseData&) const = default;
};

struct DataBlock {
  std::uint32_t block_number = 0;
  bool last_block = false;
  platform::Bytes raw_data;

  bool operator==(const DataBlock&) const = default;
};

// --- the PDU: one alternative per kind ---

struct AarqPdu {
  AarqParameters parameters;
  bool operator==(const AarqPdu&) const = default;
};
struct AarePdu {
  AareParameters parameters;
  bool operator==(const AarePdu&) const = default;
};
struct ReadRequestPdu {
  ReadRequest request;
  bool operator==(const ReadRequestPdu&) const = default;
};
struct ReadResponsePdu {
  ResponseData response;
  bool operator==(const ReadResponsePdu&) const = default;
};
struct GetRequestPdu {
  GetRequest request;
  bool operator==(const GetRequestPdu&) const = default;
};
struct GetResponsePdu {
  ResponseData response;
  bool operator==(const GetResponsePdu&) const = default;
};
struct GetResponseWithDataBlockPdu {
  DataBlock block;
  bool operator==(const GetResponseWithDataBlockPdu&) const = default;
};

// Kinds, in this order (debugging names in parentheses): AarqPdu (Aarq),
// AarePdu (Aare), ReadRequestPdu (ReadRequest), ReadResponsePdu (ReadResponse),
// GetRequestPdu (GetRequest), GetResponsePdu (GetResponse),
// GetResponseWithDataBlockPdu (GetResponseWithDataBlock).
using CosemPdu = std::variant<AarqPdu, AarePdu, ReadRequestPdu, ReadResponsePdu, GetRequestPdu,
                              GetResponsePdu, GetResponseWithDataBlockPdu>;

// --- operations ---

// A deep copy of `request`: descriptors, lists and selective-access values are
// copied into new storage. Cannot fail.
[[nodiscard]] GetRequest clone_get_request(const GetRequest& request);

// The invoke-id-and-priority byte: (high priority ? 0x80 : 0) | (confirmed ? 0x40 : 0)
// | invoke_id. Combined with OR, so an invoke id can never clear a flag the caller
// asked for (high priority, confirmed, invoke id 0x40 gives 0xC0).
[[nodiscard]] std::uint8_t make_invoke_id_and_priority(bool high_priority, bool confirmed,
                                                       std::uint8_t invoke_id);

// A GET-Request-Normal with selective access: selector 1 and a deep copy of
// `access_parameters`, a copy of `descriptor`, and the invoke-id-and-priority byte
// of the three flags. The arguments are not changed. Cannot fail.
[[nodiscard]] GetRequest build_get_request_with_selection(
    bool high_priority, bool confirmed, std::uint8_t invoke_id,
    const CosemAttributeDescriptor& descriptor, const DlmsValue& access_parameters);

// One-line debugging texts. A GET request for the next block prints as
// GetRequest(Next(GetRequestNext { invoke_id_and_priority: 193, block_number: 2 })).
[[nodiscard]] std::string debug_text(const CosemPdu& pdu);
[[nodiscard]] std::string debug_text(const AarqParameters& parameters);
[[nodiscard]] std::string debug_text(const AareParameters& parameters);
[[nodiscard]] std::string debug_text(const GetRequest& request);
[[nodiscard]] std::string debug_text(const GetRequestNormal& request);
[[nodiscard]] std::string debug_text(const GetRequestNext& request);
[[nodiscard]] std::string debug_text(const GetRequestWithList& request);
[[nodiscard]] std::string debug_text(const CosemAttributeDescriptor& descriptor);
[[nodiscard]] std::string debug_text(const CosemAttributeDescriptorWithSelection& descriptor);
[[nodiscard]] std::string debug_text(const SelectiveAccessDescriptor& selection);
[[nodiscard]] std::string debug_text(const ReadRequest& request);
[[nodiscard]] std::string debug_text(const VariableAccess& access);
[[nodiscard]] std::string debug_text(const ParameterizedAccess& access);
[[nodiscard]] std::string debug_text(const ResponseData& response);
[[nodiscard]] std::string debug_text(const DataBlock& block);

// OID(2.16.756.5.8.1.1), or the content bytes in hex when an arc exceeds 64 bits.
[[nodiscard]] std::string debug_text(const ObjectIdentifier& oid);

}  // namespace dlms
