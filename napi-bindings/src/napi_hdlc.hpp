// The JavaScript classes of the HDLC layer: HdlcCodec (a receive and a send
// buffer; decoding, encoding and the frame factories), HdlcFrame (a decoded or
// built frame, read-only) and HdlcAddress (an address in one of its three
// forms). HdlcFrame and HdlcAddress instances are made by native code only.
#pragma once

#include "hdlc/src/address.hpp"
#include "hdlc/src/frame.hpp"
#include "napi-bindings/src/binding/napi_object.hpp"
#include "napi-bindings/src/binding/napi_registry.hpp"
#include "platform/src/bytes.hpp"

namespace napi_bindings {

// The native value of an HdlcCodec: both buffers are empty after construction.
// The send buffer is empty between calls; the receive buffer keeps what
// appendBuffer added and decode has not consumed.
struct NapiHdlcCodec {
  static constexpr ClassIdentity kIdentity{
      "HdlcCodec", "NapiHdlcCodec", {0x45267c016a959d32, 0xb78d28f9d2d14e52}};
  platform::ByteBuffer send_buffer;
  platform::ByteBuffer receive_buffer;
};

struct NapiHdlcFrame {
  static constexpr ClassIdentity kIdentity{
      "HdlcFrame", "NapiHdlcFrame", {0xc96a2ad3f0891935, 0x0b8a99df1d486d26}};
  hdlc::HdlcFrame frame;
};

struct NapiHdlcAddress {
  static constexpr ClassIdentity kIdentity{
      "HdlcAddress", "NapiHdlcAddress", {0x11fa0ae878ab5248, 0xfc7a4e7834063b6a}};
  hdlc::HdlcAddress address;
};

extern const ClassSpec hdlc_codec_class;
extern const ClassSpec hdlc_frame_class;
extern const ClassSpec hdlc_address_class;

}  // namespace napi_bindings
