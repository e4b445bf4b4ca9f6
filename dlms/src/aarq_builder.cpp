#include "dlms/src/aarq_builder.hpp"

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "dlms/src/errors.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/error_report.hpp"

namespace dlms {

namespace {

using platform::Bytes;
using platform::ByteWriter;
using platform::Result;

// 2.16.756.5.8.1.X: the DLMS application context names (IEC 62056-5-3), without
// the last arc, which names the referencing and ciphering.
constexpr std::uint8_t kApplicationContextPrefix[] = {0x60, 0x85, 0x74, 0x05, 0x08, 0x01};
constexpr std::uint8_t kLogicalNameNoCiphering = 1;
constexpr std::uint8_t kShortNameNoCiphering = 2;
constexpr std::uint8_t kLogicalNameWithCiphering = 3;
constexpr std::uint8_t kShortNameWithCiphering = 4;

// 2.16.756.5.8.2.1: the low-level-security mechanism name.
constexpr std::uint8_t kLowLevelSecurityMechanism[] = {0x60, 0x85, 0x74, 0x05, 0x08, 0x02, 0x01};
// ACSE requirements: the authentication functional unit, bit 0.
constexpr std::uint8_t kAuthenticationFunctionalUnit = 0x80;
// calling-authentication-value [12] EXPLICIT, holding the charstring choice [0].
constexpr std::uint8_t kCallingAuthValueTag = 0xAC;
constexpr std::uint8_t kCharstringTag = 0x80;
// The two lengths of the element are one byte each.
constexpr std::size_t kMaxAuthValueLength = 0xFF;

// The conformance block has 24 bits.
constexpr std::uint32_t kConformanceLimit = 1U << 24U;

// user-information [30] EXPLICIT, an OCTET STRING holding the xDLMS
// InitiateRequest in A-XDR.
constexpr std::uint8_t kUserInformationTag = 0xBE;
constexpr std::uint8_t kOctetStringTag = 0x04;
constexpr std::uint8_t kInitiateRequestTag = 0x01;
constexpr std::uint8_t kAbsent = 0x00;   // an OPTIONAL or DEFAULT field left out
constexpr std::uint8_t kPresent = 0x01;  // an OPTIONAL or DEFAULT field given
constexpr std::uint8_t kBooleanTrue = 0x01;
constexpr std::uint8_t kDlmsVersion = 6;
constexpr std::uint8_t kConformanceTag[] = {0x5F, 0x1F};  // [APPLICATION 31]
constexpr std::uint8_t kConformanceLength = 4;
constexpr std::uint8_t kConformanceUnusedBits = 0;
// The tag, length, tag and length in front of the InitiateRequest.
constexpr std::size_t kUserInformationHeader = 4;

std::uint8_t application_context_arc(bool logical_name_referencing, bool ciphering) {
  if (ciphering)
    return logical_name_referencing ? kLogicalNameWithCiphering : kShortNameWithCiphering;
  return logical_name_referencing ? kLogicalNameNoCiphering : kShortNameNoCiphering;
}

std::uint8_t reverse_bits(std::uint8_t byte) {
  std::uint8_t reversed = 0;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if ((byte & (1U << bit)) != 0) reversed = static_cast<std::uint8_t>(reversed | (0x80U >> bit));
  }
  return reversed;
}

// AC n+2 80 n, then the n bytes of the password.
Result<Bytes> calling_auth_value(const std::string& password) {
  const std::size_t n = password.size();
  if (n + 2 > kMaxAuthValueLength) {
    return errors::password_too_long(n + 2);
  }
  Bytes value;
  value.reserve(n + 4);
  ByteWriter writer(value);
  writer.put_u8(kCallingAuthValueTag);
  writer.put_u8(static_cast<std::uint8_t>(n + 2));
  writer.put_u8(kCharstringTag);
  writer.put_u8(static_cast<std::uint8_t>(n));
  for (const char c : password) writer.put_u8(static_cast<std::uint8_t>(c));
  return value;
}

// BE L1 04 L2, then the InitiateRequest (IEC 62056-5-3 xDLMS-Initiate.request):
// dedicated-key absent, response-allowed, proposed-quality-of-service, the DLMS
// version, the conformance block, client-max-receive-pdu-size.
Bytes user_information(std::uint32_t proposed_conformance, bool initiate_request_flag,
                       std::uint8_t quality_of_service, std::uint16_t client_max_receive_pdu_size) {
  Bytes element;
  ByteWriter writer(element);
  writer.put_u8(kUserInformationTag);
  writer.put_u8(0);  // L1, set below
  writer.put_u8(kOctetStringTag);
  writer.put_u8(0);  // L2, set below
  writer.put_u8(kInitiateRequestTag);
  writer.put_u8(kAbsent);  // dedicated-key
  // response-allowed is a BOOLEAN DEFAULT TRUE: a false flag leaves the default;
  // a true flag gives the field explicitly, with its value byte, so the element
  // stays well-formed (a lone 01 would be read as "present" with the next field's
  // byte as the value).
  if (initiate_request_flag) {
    writer.put_u8(kPresent);
    writer.put_u8(kBooleanTrue);
  } else {
    writer.put_u8(kAbsent);
  }
  if (quality_of_service == 0) {
    writer.put_u8(kAbsent);
  } else {
    writer.put_u8(kPresent);
    writer.put_u8(quality_of_service);
  }
  writer.put_u8(kDlmsVersion);
  writer.put_bytes(kConformanceTag);
  writer.put_u8(kConformanceLength);
  writer.put_u8(kConformanceUnusedBits);
  // Bit i of the number is bit i of the block counted from its first bit, so each
  // byte, least significant first, goes out with its bits reversed.
  for (unsigned k = 0; k < 3; ++k) {
    writer.put_u8(reverse_bits(static_cast<std::uint8_t>(proposed_conformance >> (8U * k))));
  }
  writer.put_u16_be(client_max_receive_pdu_size);

  // At most 17 bytes of InitiateRequest: both lengths fit one byte.
  const std::size_t initiate_length = element.size() - kUserInformationHeader;
  writer.patch_u8(3, static_cast<std::uint8_t>(initiate_length));
  writer.patch_u8(1, static_cast<std::uint8_t>(initiate_length + 2));
  return element;
}

bool is_high_level(DlmsAuthenticationMechanism mechanism) {
  switch (mechanism) {
    case DlmsAuthenticationMechanism::None:
    case DlmsAuthenticationMechanism::Low: return false;
    case DlmsAuthenticationMechanism::High:
    case DlmsAuthenticationMechanism::HighMd5:
    case DlmsAuthenticationMechanism::HighSha1:
    case DlmsAuthenticationMechanism::HighGmac:
    case DlmsAuthenticationMechanism::HighSha256:
    case DlmsAuthenticationMechanism::HighEcdsa: return true;
  }
  return true;  // not a member: never treated as unsecured
}

}  // namespace

Result<AarqParameters> build_aarq_parameters(std::uint8_t protocol_version,
                                             bool logical_name_referencing, bool ciphering,
                                             const DlmsAuthentication& authentication,
                                             std::uint32_t proposed_conformance,
                                             bool initiate_request_flag,
                                             std::uint8_t quality_of_service,
                                             std::uint16_t client_max_receive_pdu_size) {
  if (proposed_conformance >= kConformanceLimit) {
    return errors::invalid_conformance();
  }

  AarqParameters parameters;
  parameters.protocol_version = protocol_version;
  Bytes& context = parameters.application_context_name.content;
  context.assign(std::begin(kApplicationContextPrefix), std::end(kApplicationContextPrefix));
  context.push_back(application_context_arc(logical_name_referencing, ciphering));

  if (is_high_level(authentication.mechanism)) {
    return errors::high_level_authentication_unsupported();
  }
  if (authentication.mechanism == DlmsAuthenticationMechanism::Low) {
    parameters.sender_acse_requirements = BitString{1, Bytes{kAuthenticationFunctionalUnit}};
    parameters.mechanism_name = ObjectIdentifier{
        Bytes(std::begin(kLowLevelSecurityMechanism), std::end(kLowLevelSecurityMechanism)), false};
    ASSIGN_OR_RETURN(parameters.calling_auth_value,
                     platform::with_context(calling_auth_value(authentication.password),
                                            errors::error_creating_aarq_parameters()));
  }

  parameters.user_information = user_information(proposed_conformance, initiate_request_flag,
                                                 quality_of_service, client_max_receive_pdu_size);
  return parameters;
}

}  // namespace dlms
