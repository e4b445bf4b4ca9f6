#include "dlms/src/pdu.hpp"

#include <string_view>

#include "dlms/src/debug_text.hpp"
#include "platform/src/format.hpp"
#include "platform/src/overloaded.hpp"

namespace dlms {

namespace {

using platform::Overloaded;

constexpr std::uint8_t kHighPriorityBit = 0x80;
constexpr std::uint8_t kConfirmedBit = 0x40;
// The selector that GET-Request-Normal with selective access always carries.
constexpr std::uint8_t kDefaultAccessSelector = 1;

std::string byte_list_field(const std::optional<platform::Bytes>& bytes) {
  return optional_text(bytes, [](const platform::Bytes& b) { return byte_list_text(b); });
}

std::string byte_string_field(const std::optional<platform::Bytes>& bytes) {
  return optional_text(bytes, [](const platform::Bytes& b) { return byte_string_debug_text(b); });
}

template <class Int>
std::string number_field(const std::optional<Int>& value) {
  return optional_text(value, [](Int v) { return platform::dec(v); });
}

std::string oid_field(const std::optional<ObjectIdentifier>& oid) {
  return optional_text(oid, [](const ObjectIdentifier& o) { return debug_text(o); });
}

std::string selection_field(const std::optional<SelectiveAccessDescriptor>& selection) {
  return optional_text(selection, [](const SelectiveAccessDescriptor& s) { return debug_text(s); });
}

// The calling authentication value holds the low-level password: only its
// presence is shown, never its bytes (nor its length, which tells the password's).
std::string secret_field(const std::optional<platform::Bytes>& secret) {
  return secret ? "Some(<redacted>)" : "None";
}

}  // namespace

// --- operations ---

std::uint8_t make_invoke_id_and_priority(bool high_priority, bool confirmed,
                                         std::uint8_t invoke_id) {
  const unsigned flags = (high_priority ? kHighPriorityBit : 0U) | (confirmed ? kConfirmedBit : 0U);
  return static_cast<std::uint8_t>(flags | invoke_id);
}

namespace {

CosemAttributeDescriptor clone_descriptor(const CosemAttributeDescriptor& descriptor) {
  return CosemAttributeDescriptor{descriptor.class_id, descriptor.instance_id,
                                  descriptor.attribute_id};
}

std::optional<SelectiveAccessDescriptor> clone_selection(
    const std::optional<SelectiveAccessDescriptor>& selection) {
  if (!selection) return std::nullopt;
  return SelectiveAccessDescriptor{selection->access_selector,
                                   clone_dlms_value(selection->access_parameters)};
}

}  // namespace

GetRequest clone_get_request(const GetRequest& request) {
  return std::visit(
      Overloaded{
          [](const GetRequestNormal& normal) -> GetRequest {
            return GetRequestNormal{normal.invoke_id_and_priority,
                                    clone_descriptor(normal.attribute_descriptor),
                                    clone_selection(normal.access_selection)};
          },
          [](const GetRequestNext& next) -> GetRequest { return next; },
          [](const GetRequestWithList& with_list) -> GetRequest {
            GetRequestWithList copy;
            copy.invoke_id_and_priority = with_list.invoke_id_and_priority;
            copy.attribute_descriptor_list.reserve(with_list.attribute_descriptor_list.size());
            for (const auto& item : with_list.attribute_descriptor_list) {
              copy.attribute_descriptor_list.push_back(
                  CosemAttributeDescriptorWithSelection{clone_descriptor(item.attribute_descriptor),
                                                        clone_selection(item.access_selection)});
            }
            return copy;
          },
      },
      request);
}

GetRequest build_get_request_with_selection(bool high_priority, bool confirmed,
                                            std::uint8_t invoke_id,
                                            const CosemAttributeDescriptor& descriptor,
                                            const DlmsValue& access_parameters) {
  return GetRequestNormal{
      make_invoke_id_and_priority(high_priority, confirmed, invoke_id),
      clone_descriptor(descriptor),
      SelectiveAccessDescriptor{kDefaultAccessSelector, clone_dlms_value(access_parameters)}};
}

// --- debugging text: the leaves ---

std::string debug_text(const ObjectIdentifier& oid) {
  return wrapped("OID", platform::object_identifier_text(oid));
}

// --- debugging text: the records ---

std::string debug_text(const AarqParameters& parameters) {
  return RecordText("AarqParameters")
      .field("protocol_version", platform::dec(parameters.protocol_version))
      .field("application_context_name", debug_text(parameters.application_context_name))
      .field("called_ap_title", byte_list_field(parameters.called_ap_title))
      .field("called_ae_qualifier", byte_list_field(parameters.called_ae_qualifier))
      .field("called_ap_invocation_id", number_field(parameters.called_ap_invocation_id))
      .field("called_ae_invocation_id", number_field(parameters.called_ae_invocation_id))
      .field("calling_ap_title", byte_list_field(parameters.calling_ap_title))
      .field("calling_ae_qualifier", byte_list_field(parameters.calling_ae_qualifier))
      .field("calling_ap_invocation_id", number_field(parameters.calling_ap_invocation_id))
      .field("calling_ae_invocation_id", number_field(parameters.calling_ae_invocation_id))
      .field("sender_acse_requirements", debug_text(parameters.sender_acse_requirements))
      .field("mechanism_name", oid_field(parameters.mechanism_name))
      .field("calling_auth_value", secret_field(parameters.calling_auth_value))
      .field("implementation_information",
             optional_text(parameters.implementation_information,
                           [](const std::string& t) { return quoted_unprintables_escaped(t); }))
      .field("user_information", byte_string_field(parameters.user_information))
      .finish();
}

std::string debug_text(const AareParameters& parameters) {
  return RecordText("AareParameters")
      .field("protocol_version", platform::dec(parameters.protocol_version))
      .field("application_context_name", debug_text(parameters.application_context_name))
      .field("result", debug_name(parameters.result))
      .field("result_src_diagnostic", debug_name(parameters.result_src_diagnostic))
      .field("responding_ap_title", number_field(parameters.responding_ap_title))
      .field("responding_ae_qualifier", byte_list_field(parameters.responding_ae_qualifier))
      .field("responding_ap_invocation_id", number_field(parameters.responding_ap_invocation_id))
      .field("responding_ae_invocation_id", number_field(parameters.responding_ae_invocation_id))
      .field("responder_acse_requirements", debug_text(parameters.responder_acse_requirements))
      .field("mechanism_name", oid_field(parameters.mechanism_name))
      .field("responding_authentication_value",
             debug_text(parameters.responding_authentication_value))
      .field("implementation_information", byte_list_field(parameters.implementation_information))
      .field("user_information", byte_string_field(parameters.user_information))
      .finish();
}

std::string debug_text(const CosemAttributeDescriptor& descriptor) {
  return RecordText("CosemAttributeDescriptor")
      .field("class_id", platform::dec(descriptor.class_id))
      .field("instance_id", byte_list_text(descriptor.instance_id))
      .field("attribute_id", platform::dec(descriptor.attribute_id))
      .finish();
}

std::string debug_text(const SelectiveAccessDescriptor& selection) {
  return RecordText("SelectiveAccessDescriptor")
      .field("access_selector", platform::dec(selection.access_selector))
      .field("access_parameters", debug_text(selection.access_parameters))
      .finish();
}

std::string debug_text(const CosemAttributeDescriptorWithSelection& descriptor) {
  return RecordText("CosemAttributeDescriptorWithSelection")
      .field("attribute_descriptor", debug_text(descriptor.attribute_descriptor))
      .field("access_selection", selection_field(descriptor.access_selection))
      .finish();
}

std::string debug_text(const GetRequestNormal& request) {
  return RecordText("GetRequestNormal")
      .field("invoke_id_and_priority", platform::dec(request.invoke_id_and_priority))
      .field("attribute_descriptor", debug_text(request.attribute_descriptor))
      .field("access_selection", selection_field(request.access_selection))
      .finish();
}

std::string debug_text(const GetRequestNext& request) {
  return RecordText("GetRequestNext")
      .field("invoke_id_and_priority", platform::dec(request.invoke_id_and_priority))
      .field("block_number", platform::dec(request.block_number))
      .finish();
}

std::string debug_text(const GetRequestWithList& request) {
  return RecordText("GetRequestWithList")
      .field("invoke_id_and_priority", platform::dec(request.invoke_id_and_priority))
      .field("attribute_descriptor_list",
             list_text(request.attribute_descriptor_list,
                       [](const CosemAttributeDescriptorWithSelection& item) {
                         return debug_text(item);
                       }))
      .finish();
}

std::string debug_text(const GetRequest& request) {
  return std::visit(
      Overloaded{
          [](const GetRequestNormal& normal) { return wrapped("Normal", debug_text(normal)); },
          [](const GetRequestNext& next) { return wrapped("Next", debug_text(next)); },
          [](const GetRequestWithList& with_list) {
            return wrapped("WithList", debug_text(with_list));
          },
      },
      request);
}

std::string debug_text(const VariableAccess& access) {
  return RecordText("VariableAccess")
      .field("short_name", platform::dec(access.short_name))
      .field("index", platform::dec(access.index))
      .finish();
}

std::string debug_text(const ParameterizedAccess& access) {
  return RecordText("ParameterizedAccess")
      .field("variable_name", debug_text(access.variable_name))
      .field("selector", platform::dec(access.selector))
      .field("parameter", debug_text(access.parameter))
      .finish();
}

std::string debug_text(const ReadRequest& request) {
  return std::visit(Overloaded{
                        [](const std::vector<VariableAccess>& variables) {
                          return wrapped("VariableName",
                                         list_text(variables, [](const VariableAccess& variable) {
                                           return debug_text(variable);
                                         }));
                        },
                        [](const ParameterizedAccess& access) {
                          return wrapped("Parameterized", debug_text(access));
                        },
                    },
                    request);
}

std::string debug_text(const ResponseData& response) {
  return RecordText("ResponseData").field("data", byte_string_debug_text(response.data)).finish();
}

std::string debug_text(const DataBlock& block) {
  return RecordText("DataBlock")
      .field("block_number", platform::dec(block.block_number))
      .field("last_block", bool_text(block.last_block))
      .field("raw_data", byte_string_debug_text(block.raw_data))
      .finish();
}

std::string debug_text(const CosemPdu& pdu) {
  return std::visit(
      Overloaded{
          [](const AarqPdu& aarq) { return wrapped("Aarq", debug_text(aarq.parameters)); },
          [](const AarePdu& aare) { return wrapped("Aare", debug_text(aare.parameters)); },
          [](const ReadRequestPdu& read) {
            return wrapped("ReadRequest", debug_text(read.request));
          },
          [](const ReadResponsePdu& read) {
            return wrapped("ReadResponse", debug_text(read.response));
          },
          [](const GetRequestPdu& get) { return wrapped("GetRequest", debug_text(get.request)); },
          [](const GetResponsePdu& get) {
            return wrapped("GetResponse", debug_text(get.response));
          },
          [](const GetResponseWithDataBlockPdu& get) {
            return wrapped("GetResponseWithDataBlock", debug_text(get.block));
          },
      },
      pdu);
}

}  // namespace dlms
