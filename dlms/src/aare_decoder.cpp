#include "dlms/src/aare_decoder.hpp"

#include <utility>

#include "dlms/src/debug_text.hpp"
#include "dlms/src/errors.hpp"
#include "platform/src/format.hpp"
#include "platform/src/overloaded.hpp"

namespace dlms {

namespace {

using platform::BerElement;
using platform::ByteView;
using platform::ErrorReport;
using platform::Result;
using platform::Status;

// AARE ::= [APPLICATION 1] IMPLICIT SEQUENCE (ISO/IEC 8650-1).
constexpr std::uint32_t kAareTag = 1;
// Largest tag number, result and diagnostic that fit the one-byte codes.
constexpr std::uint32_t kMaxByteValue = 0xFF;
// protocol-version [0] IMPLICIT BIT STRING { version1 (0) }.
constexpr std::uint64_t kVersion1Bit = 0;

using platform::Overloaded;

// A copy of the bytes of a view.
platform::Bytes copy_of(ByteView bytes) {
  return {bytes.begin(), bytes.end()};
}

// The one element inside an element whose content is an explicitly tagged value.
Result<BerElement> inner_element(const BerElement& element) {
  ASSIGN_OR_RETURN(const ByteView content, platform::ber_byte_view(element));
  ASSIGN_OR_RETURN(platform::BerRead inner, platform::read_ber_element(content));
  return std::move(inner.element);
}

// A number of an element that must fit one byte (a result or a diagnostic code).
Result<std::uint8_t> byte_number(const BerElement& element) {
  ASSIGN_OR_RETURN(const std::uint32_t number, platform::read_ber_u32(element));
  if (number > kMaxByteValue) return errors::integral_out_of_range();
  return static_cast<std::uint8_t>(number);
}

// --- the elements that may fail the decode ---

// application-context-name [1]: the first inner element's content is the OID,
// whatever that inner element's tag.
Status read_application_context_name(const BerElement& element, AareParametersBuilder& builder) {
  ASSIGN_OR_RETURN(const ByteView content, platform::ber_byte_view(element));
  ASSIGN_OR_RETURN(platform::ObjectIdentifier name, oid_from_first_element(content));
  builder.set_application_context_name(std::move(name));
  return platform::ok();
}

// result [2]: an explicitly tagged INTEGER.
Status read_result(const BerElement& element, AareParametersBuilder& builder) {
  ASSIGN_OR_RETURN(const BerElement inner, inner_element(element));
  ASSIGN_OR_RETURN(const std::uint8_t code, byte_number(inner));
  ASSIGN_OR_RETURN(const DlmsAssociationResult result, association_result_from_code(code));
  builder.set_result(result);
  return platform::ok();
}

// result-source-diagnostic [3]: a CHOICE of acse-service-user [1] and
// acse-service-provider [2], each an explicitly tagged INTEGER; which of the two
// it is does not matter here.
Status read_result_src_diagnostic(const BerElement& element, AareParametersBuilder& builder) {
  ASSIGN_OR_RETURN(const BerElement choice, inner_element(element));
  ASSIGN_OR_RETURN(const BerElement inner, inner_element(choice));
  ASSIGN_OR_RETURN(const std::uint8_t code, byte_number(inner));
  ASSIGN_OR_RETURN(const DlmsSourceDiagnostic diagnostic, source_diagnostic_from_code(code));
  builder.set_result_src_diagnostic(diagnostic);
  return platform::ok();
}

// responding-AE-qualifier [5] and implementation-information [29]: the content as
// it stands; an element without a byte view is passed over.
void read_responding_ae_qualifier(const BerElement& element, AareParametersBuilder& builder) {
  if (auto content = platform::ber_byte_view(element)) {
    builder.set_responding_ae_qualifier(copy_of(*content));
  }
}

void read_implementation_information(const BerElement& element, AareParametersBuilder& builder) {
  if (auto content = platform::ber_byte_view(element)) {
    builder.set_implementation_information(copy_of(*content));
  }
}

// responder-acse-requirements [8] IMPLICIT BIT STRING.
Status read_responder_acse_requirements(const BerElement& element, AareParametersBuilder& builder) {
  ASSIGN_OR_RETURN(BitString bits, bit_string_from_ber(element));
  builder.set_responder_acse_requirements(std::move(bits));
  return platform::ok();
}

// responding-authentication-value [10]: EXPLICIT Authentication-value, a CHOICE
// (charstring [0], bitstring [1], ...). It is read as a bit string of the element
// itself, so the inner tag byte 0x80 stands as the unused-bit count and the inner
// length and the value bytes are the data.
Status read_responding_authentication_value(const BerElement& element,
                                            AareParametersBuilder& builder) {
  ASSIGN_OR_RETURN(BitString bits, bit_string_from_ber(element));
  builder.set_responding_authentication_value(std::move(bits));
  return platform::ok();
}

// user-information [30]: an explicitly tagged OCTET STRING that holds the xDLMS
// InitiateResponse (or a ConfirmedServiceError).
Status read_user_information(const BerElement& element, AareParametersBuilder& builder) {
  ASSIGN_OR_RETURN(const BerElement inner, inner_element(element));
  ASSIGN_OR_RETURN(const ByteView content, platform::ber_byte_view(inner));
  builder.set_user_information(copy_of(content));
  return platform::ok();
}

// --- the elements that never fail the decode ---
//
// Content that does not read as described leaves the field as it was.

// protocol-version [0] IMPLICIT BIT STRING { version1 (0) }: 1 when the version1
// bit is set, the number an association request writes as 80 02 07 80.
void read_protocol_version(const BerElement& element, AareParametersBuilder& builder) {
  const auto bits = bit_string_from_ber(element);
  if (!bits) return;
  const auto version1 = get_bit(*bits, kVersion1Bit);
  if (version1 && *version1) builder.set_protocol_version(1);
}

// responding-AP-title [4], responding-AP-invocation-identifier [6] and
// responding-AE-invocation-identifier [7] are explicitly tagged; the record holds
// one byte, so only an inner INTEGER from 0 to 255 fills the field. A DLMS meter's
// AP title is its system title, an OCTET STRING, and is passed over.
std::optional<std::uint8_t> small_inner_integer(const BerElement& element) {
  const auto inner = inner_element(element);
  if (!inner || !std::holds_alternative<platform::BerInteger>(inner->content)) {
    return std::nullopt;
  }
  const auto number = platform::read_ber_u32(*inner);
  if (!number || *number > kMaxByteValue) return std::nullopt;
  return static_cast<std::uint8_t>(*number);
}

void read_responding_ap_title(const BerElement& element, AareParametersBuilder& builder) {
  if (const auto number = small_inner_integer(element)) builder.set_responding_ap_title(*number);
}

void read_responding_ap_invocation_id(const BerElement& element, AareParametersBuilder& builder) {
  if (const auto number = small_inner_integer(element)) {
    builder.set_responding_ap_invocation_id(*number);
  }
}

void read_responding_ae_invocation_id(const BerElement& element, AareParametersBuilder& builder) {
  if (const auto number = small_inner_integer(element)) {
    builder.set_responding_ae_invocation_id(*number);
  }
}

// mechanism-name [9] IMPLICIT OBJECT IDENTIFIER: the content is the identifier.
void read_mechanism_name(const BerElement& element, AareParametersBuilder& builder) {
  const auto content = platform::ber_byte_view(element);
  if (!content || content->empty()) return;
  builder.set_mechanism_name(platform::ObjectIdentifier{copy_of(*content), false});
}

// Fills the field that the element's tag selects.
Status read_element(const BerElement& element, AareParametersBuilder& builder) {
  if (element.tag > kMaxByteValue) return errors::integral_out_of_range();
  ASSIGN_OR_RETURN(const AareContextType type,
                   aare_context_type_from_code(static_cast<std::uint8_t>(element.tag)));
  switch (type) {
    case AareContextType::ProtocolVersion:
      read_protocol_version(element, builder);
      return platform::ok();
    case AareContextType::ApplicationContextName:
      return read_application_context_name(element, builder);
    case AareContextType::Result: return read_result(element, builder);
    case AareContextType::ResultSourceDiagnostic:
      return read_result_src_diagnostic(element, builder);
    case AareContextType::RespondingApTitle:
      read_responding_ap_title(element, builder);
      return platform::ok();
    case AareContextType::RespondingAeQualifier:
      read_responding_ae_qualifier(element, builder);
      return platform::ok();
    case AareContextType::RespondingApInvocationId:
      read_responding_ap_invocation_id(element, builder);
      return platform::ok();
    case AareContextType::RespondingAeInvocationId:
      read_responding_ae_invocation_id(element, builder);
      return platform::ok();
    case AareContextType::ResponderAcseRequirements:
      return read_responder_acse_requirements(element, builder);
    case AareContextType::MechanismName:
      read_mechanism_name(element, builder);
      return platform::ok();
    case AareContextType::RespondingAuthenticationValue:
      return read_responding_authentication_value(element, builder);
    case AareContextType::ImplementationInformation:
      read_implementation_information(element, builder);
      return platform::ok();
    case AareContextType::UserInformation: return read_user_information(element, builder);
  }
  // Not reached: the conversion accepts the codes of the members above only.
  return platform::ok();
}

}  // namespace

std::string display_text(const BuilderError& error) {
  return std::visit(Overloaded{
                        [](const UninitializedField& missing) {
                          return errors::field_must_be_initialized(missing.field_name).text();
                        },
                        [](const ValidationError& invalid) { return invalid.text; },
                    },
                    error);
}

std::string debug_text(const BuilderError& error) {
  return std::visit(
      Overloaded{
          [](const UninitializedField& missing) {
            return wrapped("UninitializedField", quoted_unprintables_escaped(missing.field_name));
          },
          [](const ValidationError& invalid) {
            return wrapped("ValidationError", quoted_unprintables_escaped(invalid.text));
          },
      },
      error);
}

ErrorReport to_error_report(const BuilderError& error, const char* file, int line) {
  return ErrorReport(display_text(error), file, line);
}

AareParametersBuilder& AareParametersBuilder::set_protocol_version(std::uint8_t value) {
  protocol_version_ = value;
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_application_context_name(
    platform::ObjectIdentifier value) {
  application_context_name_ = std::move(value);
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_result(DlmsAssociationResult value) {
  result_ = value;
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_result_src_diagnostic(
    DlmsSourceDiagnostic value) {
  result_src_diagnostic_ = value;
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_responding_ap_title(std::uint8_t value) {
  responding_ap_title_ = value;
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_responding_ae_qualifier(platform::Bytes value) {
  responding_ae_qualifier_ = std::move(value);
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_responding_ap_invocation_id(std::uint8_t value) {
  responding_ap_invocation_id_ = value;
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_responding_ae_invocation_id(std::uint8_t value) {
  responding_ae_invocation_id_ = value;
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_responder_acse_requirements(BitString value) {
  responder_acse_requirements_ = std::move(value);
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_mechanism_name(platform::ObjectIdentifier value) {
  mechanism_name_ = std::move(value);
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_responding_authentication_value(BitString value) {
  responding_authentication_value_ = std::move(value);
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_implementation_information(
    platform::Bytes value) {
  implementation_information_ = std::move(value);
  return *this;
}
AareParametersBuilder& AareParametersBuilder::set_user_information(platform::Bytes value) {
  user_information_ = std::move(value);
  return *this;
}

std::variant<AareParameters, BuilderError> AareParametersBuilder::build() && {
  if (!application_context_name_) return UninitializedField{"application_context_name"};
  if (!result_) return UninitializedField{"result"};
  if (!result_src_diagnostic_) return UninitializedField{"result_src_diagnostic"};
  AareParameters parameters;
  parameters.protocol_version = protocol_version_;
  parameters.application_context_name = std::move(*application_context_name_);
  parameters.result = *result_;
  parameters.result_src_diagnostic = *result_src_diagnostic_;
  parameters.responding_ap_title = responding_ap_title_;
  parameters.responding_ae_qualifier = std::move(responding_ae_qualifier_);
  parameters.responding_ap_invocation_id = responding_ap_invocation_id_;
  parameters.responding_ae_invocation_id = responding_ae_invocation_id_;
  parameters.responder_acse_requirements = std::move(responder_acse_requirements_);
  parameters.mechanism_name = std::move(mechanism_name_);
  parameters.responding_authentication_value = std::move(responding_authentication_value_);
  parameters.implementation_information = std::move(implementation_information_);
  parameters.user_information = std::move(user_information_);
  return parameters;
}

Result<platform::ObjectIdentifier> oid_from_first_element(ByteView bytes) {
  ASSIGN_OR_RETURN(const platform::BerRead first, platform::read_ber_element(bytes));
  return platform::ObjectIdentifier{copy_of(first.element.content_bytes), false};
}

Result<AareParameters> decode_aare(ByteView bytes) {
  ASSIGN_OR_RETURN(const platform::BerRead outer, platform::read_ber_element(bytes));
  const BerElement& aare = outer.element;
  if (aare.ber_class != platform::BerClass::Application) {
    return errors::invalid_aare_class(platform::ber_class_text(aare.ber_class));
  }
  if (aare.tag != kAareTag) return errors::invalid_aare_tag(platform::ber_tag_text(aare.tag));

  ASSIGN_OR_RETURN(const ByteView content, platform::ber_byte_view(aare));
  // Every element is read before any field is looked at: an unreadable element
  // fails the decode with the reader's error whatever comes before it.
  ASSIGN_OR_RETURN(const std::vector<BerElement> elements, platform::read_ber_elements(content));

  AareParametersBuilder builder;
  for (const BerElement& element : elements) RETURN_IF_ERROR(read_element(element, builder));

  auto built = std::move(builder).build();
  return std::visit(Overloaded{
                        [](AareParameters& parameters) -> Result<AareParameters> {
                          return std::move(parameters);
                        },
                        [](const BuilderError& error) -> Result<AareParameters> {
                          return to_error_report(error);
                        },
                    },
                    built);
}

}  // namespace dlms
