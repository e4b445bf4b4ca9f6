// The AARQ parameter builder: the fields of the association request that a
// client sends, from the choices of the caller. It decides the DLMS application
// context name, the fields of low-level security (mechanism name, ACSE
// requirements, calling authentication value with the password) and the xDLMS
// InitiateRequest carried in the user information (IEC 62056-5-3).
#pragma once

#include <cstdint>

#include "dlms/src/enums.hpp"
#include "dlms/src/pdu.hpp"
#include "platform/src/result.hpp"

namespace dlms {

// Builds the parameters of an association request:
// - `application_context_name` 2.16.756.5.8.1.X, X being 1 (logical names),
//   2 (short names), 3 or 4 (the same, with ciphering);
// - `protocol_version` as given;
// - for `Low` authentication the ACSE requirements (one bit set), the mechanism
//   name 2.16.756.5.8.2.1 and the calling authentication value AC n+2 80 n with
//   the n bytes of the password;
// - `user_information` BE L1 04 L2 with the InitiateRequest: no dedicated key, the
//   response-allowed field (default when `initiate_request_flag` is false; given
//   explicitly as TRUE, 01 01, when it is true), the proposed quality of service
//   (absent when 0), DLMS version 6, the conformance block (bit i of
//   `proposed_conformance` is bit i of the block counted from its first bit) and
//   the client max receive PDU size.
// Fails with "Invalid conformance value" when `proposed_conformance` is 2^24 or
// more; with "High level authentication is not supported" for every high-level
// mechanism (an association meant to be secured must not go out unsecured); and
// with "Error creating AARQ parameters" around "Error setting password length,
// too long [Found={} bytes]" (n + 2) for a password of 254 bytes or more.
[[nodiscard]] platform::Result<AarqParameters> build_aarq_parameters(
    std::uint8_t protocol_version, bool logical_name_referencing, bool ciphering,
    const DlmsAuthentication& authentication, std::uint32_t proposed_conformance,
    bool initiate_request_flag, std::uint8_t quality_of_service,
    std::uint16_t client_max_receive_pdu_size);

}  // namespace dlms
