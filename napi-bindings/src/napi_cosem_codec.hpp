// CosemCodec: the JavaScript face of the COSEM application layer. It builds
// request PDUs (AARQ, GET, short-name READ), encodes them behind the LLC
// header, decodes the meter's response APDUs and converts single A-XDR data
// values to and from JavaScript.
#pragma once

#include "napi-bindings/src/binding/napi_object.hpp"
#include "napi-bindings/src/binding/napi_registry.hpp"
#include "platform/src/bytes.hpp"

namespace napi_bindings {

// The native value of a CosemCodec: the codec state of one association, laid
// out as that of an HdlcCodec. `encode` empties the send buffer and writes one
// request into it, which stays there until the next `encode`; `decode` appends
// to the receive buffer, which the response decoder leaves empty.
struct NapiCosemCodec {
  static constexpr ClassIdentity kIdentity{
      "CosemCodec", "NapiCosemCodec", {0x1b3cb73961e5be90, 0x2e65eaa6d6bf3fd2}};
  platform::ByteBuffer send_buffer;
  platform::ByteBuffer receive_buffer;
};

extern const ClassSpec cosem_codec_class;

}  // namespace napi_bindings
