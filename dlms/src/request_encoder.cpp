#include "dlms/src/request_encoder.hpp"

#include <cassert>
#include <cstddef>
#include <string>
#include <utility>

#include "dlms/src/axdr.hpp"
#include "dlms/src/errors.hpp"
#include "platform/src/error_report.hpp"
#include "platform/src/overloaded.hpp"
#include "platform/src/utf8.hpp"

namespace dlms {

namespace {

using platform::Bytes;
using platform::ByteWriter;
using platform::ErrorReport;
using platform::Status;

// LLC header of a request: destination LSAP, source LSAP, LLC quality.
constexpr std::uint8_t kLlcRequest[] = {0xE6, 0xE6, 0x00};

// ACSE (ISO 8650, as profiled by IEC 62056-5-3).
constexpr std::uint8_t kAarqTag = 0x60;                    // [APPLICATION 0]
constexpr std::uint8_t kProtocolVersionTag = 0x80;         // [0] IMPLICIT BIT STRING
constexpr std::uint8_t kApplicationContextNameTag = 0xA1;  // [1] EXPLICIT
constexpr std::uint8_t kObjectIdentifierTag = 0x06;        // universal OBJECT IDENTIFIER
constexpr std::uint8_t kSenderAcseRequirementsTag = 0x8A;  // [10] IMPLICIT BIT STRING
constexpr std::uint8_t kMechanismNameTag = 0x8B;           // [11] IMPLICIT OBJECT IDENTIFIER
// protocol-version BIT STRING { version1(0) }: one bit, seven unused.
constexpr std::uint8_t kProtocolVersion1[] = {0x02, 0x07, 0x80};
// The content after the AARQ's length must stay below this many bytes.
constexpr std::size_t kMaxAarqContent = 256;
constexpr std::uint8_t kBerLongLength1 = 0x81;
constexpr std::uint8_t kBerLongLength2 = 0x82;
constexpr std::size_t kBerShortLengthLimit = 0x80;

// xDLMS APDU tags and choices.
constexpr std::uint8_t kReadRequestTag = 0x05;
constexpr std::uint8_t kGetRequestTag = 0xC0;
constexpr std::uint8_t kGetRequestNormal = 0x01;
constexpr std::uint8_t kGetRequestNext = 0x02;
constexpr std::uint8_t kGetRequestWithList = 0x03;
constexpr std::uint8_t kSelectionAbsent = 0x00;
constexpr std::uint8_t kSelectionPresent = 0x01;
constexpr std::size_t kMaxListElements = 255;

// Short-name object names: an index selects the attribute 8 * index bytes past
// the base name; every index from 0x8000 on gives the same offset.
constexpr std::uint16_t kIndexLimit = 0x8000;
constexpr std::uint16_t kLargeIndexOffset = 0x7FF8;
constexpr unsigned kIndexStride = 8;

using platform::Overloaded;

// A BER length in the shortest definite form (X.690 8.1.3).
void put_ber_length(ByteWriter& writer, std::size_t length) {
  if (length < kBerShortLengthLimit) {
    writer.put_u8(static_cast<std::uint8_t>(length));
  } else if (length <= 0xFF) {
    writer.put_u8(kBerLongLength1);
    writer.put_u8(static_cast<std::uint8_t>(length));
  } else {
    writer.put_u8(kBerLongLength2);
    writer.put_u16_be(static_cast<std::uint16_t>(length));
  }
}

std::size_t ber_length_size(std::size_t length) {
  if (length < kBerShortLengthLimit) return 1;
  return length <= 0xFF ? 2 : 3;
}

// The application context name: A1 L (06 L content). The builder's 7-byte names
// give A1 09 06 07; the lengths follow the content so that any name stays
// well-formed.
std::size_t application_context_name_inner_size(const ObjectIdentifier& name) {
  return 1 + ber_length_size(name.content.size()) + name.content.size();
}

std::size_t application_context_name_size(const ObjectIdentifier& name) {
  const std::size_t inner = application_context_name_inner_size(name);
  return 1 + ber_length_size(inner) + inner;
}

void put_application_context_name(ByteWriter& writer, const ObjectIdentifier& name) {
  writer.put_u8(kApplicationContextNameTag);
  put_ber_length(writer, application_context_name_inner_size(name));
  writer.put_u8(kObjectIdentifierTag);
  put_ber_length(writer, name.content.size());
  writer.put_bytes(name.content);
}

// ACSE requirements: 8A L unused-bits data. One bit in one byte gives 8A 02 07 80.
std::size_t acse_requirements_size(const std::optional<BitString>& bits) {
  if (!bits) return 0;
  const std::size_t inner = 1 + bits->data.size();
  return 1 + ber_length_size(inner) + inner;
}

void put_acse_requirements(ByteWriter& writer, const std::optional<BitString>& bits) {
  if (!bits) return;
  const auto unused = static_cast<std::uint8_t>((8U - bits->num_bits % 8U) % 8U);
  writer.put_u8(kSenderAcseRequirementsTag);
  put_ber_length(writer, 1 + bits->data.size());
  writer.put_u8(unused);
  writer.put_bytes(bits->data);
}

std::size_t mechanism_name_size(const std::optional<ObjectIdentifier>& name) {
  if (!name) return 0;
  return 1 + ber_length_size(name->content.size()) + name->content.size();
}

void put_mechanism_name(ByteWriter& writer, const std::optional<ObjectIdentifier>& name) {
  if (!name) return;
  writer.put_u8(kMechanismNameTag);
  put_ber_length(writer, name->content.size());
  writer.put_bytes(name->content);
}

std::size_t optional_bytes_size(const std::optional<Bytes>& bytes) {
  return bytes ? bytes->size() : 0;
}

void put_optional_bytes(ByteWriter& writer, const std::optional<Bytes>& bytes) {
  if (bytes) writer.put_bytes(*bytes);
}

// Invocation identifiers travel as 8 bytes, big-endian two's complement.
std::size_t optional_i64_size(const std::optional<std::int64_t>& value) {
  return value ? sizeof(std::uint64_t) : 0;
}

void put_optional_i64(ByteWriter& writer, const std::optional<std::int64_t>& value) {
  if (value) writer.put_u64_be(static_cast<std::uint64_t>(*value));
}

// The implementation information goes as its bytes, with no tag or length.
std::size_t optional_text_size(const std::optional<std::string>& text) {
  return text ? text->size() : 0;
}

void put_optional_text(ByteWriter& writer, const std::optional<std::string>& text) {
  if (text) writer.put_bytes(platform::text_bytes(*text));
}

// The protocol version: left out for the default version 0, 80 02 07 80 for 1.
std::size_t protocol_version_size(std::uint8_t version) {
  return version == 1 ? 1 + sizeof(kProtocolVersion1) : 0;
}

void put_protocol_version(ByteWriter& writer, std::uint8_t version) {
  if (version != 1) return;
  writer.put_u8(kProtocolVersionTag);
  writer.put_bytes(kProtocolVersion1);
}

// The AARQ's content, element by element: its size first, so that the length in
// front of it is written before it.
std::size_t aarq_content_size(const AarqParameters& parameters) {
  return protocol_version_size(parameters.protocol_version) +
         application_context_name_size(parameters.application_context_name) +
         optional_bytes_size(parameters.called_ap_title) +
         optional_bytes_size(parameters.called_ae_qualifier) +
         optional_i64_size(parameters.called_ap_invocation_id) +
         optional_i64_size(parameters.called_ae_invocation_id) +
         optional_bytes_size(parameters.calling_ap_title) +
         optional_bytes_size(parameters.calling_ae_qualifier) +
         optional_i64_size(parameters.calling_ap_invocation_id) +
         optional_i64_size(parameters.calling_ae_invocation_id) +
         acse_requirements_size(parameters.sender_acse_requirements) +
         mechanism_name_size(parameters.mechanism_name) +
         optional_bytes_size(parameters.calling_auth_value) +
         optional_text_size(parameters.implementation_information) +
         optional_bytes_size(parameters.user_information);
}

void put_aarq_content(ByteWriter& writer, const AarqParameters& parameters) {
  put_protocol_version(writer, parameters.protocol_version);
  put_application_context_name(writer, parameters.application_context_name);
  put_optional_bytes(writer, parameters.called_ap_title);
  put_optional_bytes(writer, parameters.called_ae_qualifier);
  put_optional_i64(writer, parameters.called_ap_invocation_id);
  put_optional_i64(writer, parameters.called_ae_invocation_id);
  put_optional_bytes(writer, parameters.calling_ap_title);
  put_optional_bytes(writer, parameters.calling_ae_qualifier);
  put_optional_i64(writer, parameters.calling_ap_invocation_id);
  put_optional_i64(writer, parameters.calling_ae_invocation_id);
  put_acse_requirements(writer, parameters.sender_acse_requirements);
  put_mechanism_name(writer, parameters.mechanism_name);
  put_optional_bytes(writer, parameters.calling_auth_value);
  put_optional_text(writer, parameters.implementation_information);
  put_optional_bytes(writer, parameters.user_information);
}

Status put_selection(Bytes& out, const std::optional<SelectiveAccessDescriptor>& selection) {
  ByteWriter writer(out);
  if (!selection) {
    writer.put_u8(kSelectionAbsent);
    return platform::ok();
  }
  writer.put_u8(kSelectionPresent);
  writer.put_u8(selection->access_selector);
  return encode_dlms_value(selection->access_parameters, out);
}

Status encode_get_normal(Bytes& out, const GetRequestNormal& request) {
  ByteWriter writer(out);
  writer.put_u8(kGetRequestNormal);
  writer.put_u8(request.invoke_id_and_priority);
  encode_attribute_descriptor(out, request.attribute_descriptor);
  return put_selection(out, request.access_selection);
}

Status encode_get_next(Bytes& out, const GetRequestNext& request) {
  ByteWriter writer(out);
  writer.put_u8(kGetRequestNext);
  writer.put_u8(request.invoke_id_and_priority);
  writer.put_u32_be(request.block_number);
  return platform::ok();
}

Status encode_get_with_list(Bytes& out, const GetRequestWithList& request) {
  ByteWriter writer(out);
  writer.put_u8(kGetRequestWithList);
  writer.put_u8(request.invoke_id_and_priority);
  const std::size_t count = request.attribute_descriptor_list.size();
  if (count > kMaxListElements) {
    return errors::too_many_get_attributes(count);
  }
  writer.put_u8(static_cast<std::uint8_t>(count));
  for (const CosemAttributeDescriptorWithSelection& item : request.attribute_descriptor_list) {
    encode_attribute_descriptor(out, item.attribute_descriptor);
    RETURN_IF_ERROR(put_selection(out, item.access_selection));
  }
  return platform::ok();
}

Status encode_read_variables(Bytes& out, const std::vector<VariableAccess>& variables) {
  ByteWriter writer(out);
  if (variables.size() > kMaxListElements) {
    return errors::too_many_read_variables(variables.size());
  }
  writer.put_u8(static_cast<std::uint8_t>(variables.size()));
  for (const VariableAccess& variable : variables) {
    writer.put_u8(static_cast<std::uint8_t>(VariableAccessSpecification::VariableName));
    writer.put_u16_be(object_name(variable));
  }
  return platform::ok();
}

Status encode_read_parameterized(Bytes& out, const ParameterizedAccess& access) {
  ByteWriter writer(out);
  writer.put_u8(1);  // one variable-access item
  writer.put_u8(static_cast<std::uint8_t>(VariableAccessSpecification::ParameterizedAccess));
  writer.put_u16_be(object_name(access.variable_name));
  writer.put_u8(access.selector);
  return encode_dlms_value(access.parameter, out);
}

// A decoded response handed back for sending.
ErrorReport refused_pdu(const CosemPdu& pdu) {
  return errors::invalid_pdu_request(debug_text(pdu));
}

}  // namespace

std::uint16_t object_name(const VariableAccess& access) {
  const auto base = static_cast<std::uint16_t>(access.short_name);
  const unsigned offset =
      access.index < kIndexLimit ? kIndexStride * unsigned{access.index} : kLargeIndexOffset;
  return static_cast<std::uint16_t>(base + offset);
}

void encode_attribute_descriptor(Bytes& out, const CosemAttributeDescriptor& descriptor) {
  ByteWriter writer(out);
  writer.put_u16_be(descriptor.class_id);
  writer.put_bytes(descriptor.instance_id);
  writer.put_u8(static_cast<std::uint8_t>(descriptor.attribute_id));
}

Status encode_aarq(Bytes& out, const AarqParameters& parameters) {
  if (parameters.protocol_version > 1) {
    return errors::unsupported_protocol_version(parameters.protocol_version);
  }
  const std::size_t length = aarq_content_size(parameters);
  if (length >= kMaxAarqContent) return errors::integral_out_of_range();
  ByteWriter writer(out);
  writer.put_u8(kAarqTag);
  // A meter reads a bare byte of 0x80 or more as the count of length bytes that
  // follow, so from 0x80 on the long form 81 LL is needed.
  if (length >= kBerShortLengthLimit) writer.put_u8(kBerLongLength1);
  writer.put_u8(static_cast<std::uint8_t>(length));
  [[maybe_unused]] const std::size_t content_start = out.size();
  put_aarq_content(writer, parameters);
  assert(out.size() - content_start == length);
  return platform::ok();
}

Status encode_read_request(Bytes& out, const ReadRequest& request) {
  ByteWriter(out).put_u8(kReadRequestTag);
  return std::visit(Overloaded{
                        [&out](const std::vector<VariableAccess>& variables) {
                          return encode_read_variables(out, variables);
                        },
                        [&out](const ParameterizedAccess& access) {
                          return encode_read_parameterized(out, access);
                        },
                    },
                    request);
}

Status encode_get_request(Bytes& out, const GetRequest& request) {
  ByteWriter(out).put_u8(kGetRequestTag);
  return std::visit(
      Overloaded{
          [&out](const GetRequestNormal& normal) { return encode_get_normal(out, normal); },
          [&out](const GetRequestNext& next) { return encode_get_next(out, next); },
          [&out](const GetRequestWithList& with_list) {
            return encode_get_with_list(out, with_list);
          },
      },
      request);
}

Status encode_cosem_pdu(platform::ByteBuffer& send_buffer, const CosemPdu& pdu) {
  // Released, not only cleared, so that the buffer holds exactly this call's bytes.
  send_buffer.release();
  Bytes& out = send_buffer.append_target();
  ByteWriter(out).put_bytes(kLlcRequest);
  return std::visit(
      Overloaded{
          [&out](const AarqPdu& aarq) { return encode_aarq(out, aarq.parameters); },
          [&out](const ReadRequestPdu& read) { return encode_read_request(out, read.request); },
          [&out](const GetRequestPdu& get) { return encode_get_request(out, get.request); },
          [&pdu](const AarePdu&) -> Status { return refused_pdu(pdu); },
          [&pdu](const ReadResponsePdu&) -> Status { return refused_pdu(pdu); },
          [&pdu](const GetResponsePdu&) -> Status { return refused_pdu(pdu); },
          [&pdu](const GetResponseWithDataBlockPdu&) -> Status { return refused_pdu(pdu); },
      },
      pdu);
}

}  // namespace dlms
