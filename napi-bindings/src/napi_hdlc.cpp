#include "napi-bindings/src/napi_hdlc.hpp"

#include <optional>
#include <utility>

#include "hdlc/src/frame_encoder.hpp"
#include "hdlc/src/stream_decoder.hpp"
#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/binding/napi_error.hpp"
#include "napi-bindings/src/errors.hpp"

namespace napi_bindings {

namespace {

// ------------------------------------------------------------------ HdlcCodec

// appendBuffer(bytes): appends a copy of the bytes to the receive buffer.
BindingResult<napi_value> append_buffer(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(NapiHdlcCodec * codec, unwrap_this<NapiHdlcCodec>(env, call.this_arg));
  ASSIGN_OR_RETURN(const BufferArg bytes, to_buffer(env, call[0]));
  codec->receive_buffer.append(bytes.bytes());
  return make_undefined(env);
}

// clearBuffer(): drops every received byte; the send buffer is not touched.
BindingResult<napi_value> clear_buffer(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(NapiHdlcCodec * codec, unwrap_this<NapiHdlcCodec>(env, call.this_arg));
  codec->receive_buffer.clear();
  return make_undefined(env);
}

// decode(): the next frame of the receive buffer as a new HdlcFrame, or null
// while no complete frame is buffered; the decoder's errors are thrown. What
// the decoder consumed stays consumed in every case.
BindingResult<napi_value> decode(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(NapiHdlcCodec * codec, unwrap_this<NapiHdlcCodec>(env, call.this_arg));
  ASSIGN_OR_RETURN(std::optional<hdlc::HdlcFrame> frame,
                   from_core(hdlc::decode_frame(codec->receive_buffer)));
  if (!frame) return make_null(env);
  return wrap_native(env, NapiHdlcFrame{std::move(*frame)});
}

// encode(frame): the frame's bytes on the wire as a new Buffer, or the
// encoder's "Packet too large [Max={}, Found={}]". The frame is only read.
BindingResult<napi_value> encode(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(NapiHdlcCodec * codec, unwrap_this<NapiHdlcCodec>(env, call.this_arg));
  ASSIGN_OR_RETURN(const NapiHdlcFrame* frame, unwrap_argument<NapiHdlcFrame>(env, call[0]));
  RETURN_IF_ERROR(from_core(hdlc::encode_frame(frame->frame, codec->send_buffer)));
  // The send buffer keeps its storage for the next frame; the Buffer gets a copy.
  BindingResult<napi_value> bytes = make_buffer(env, codec->send_buffer.view());
  codec->send_buffer.clear();
  return bytes;
}

// The destination and source addresses of a frame factory (arguments 0 and 1),
// copied out of their HdlcAddress instances.
struct AddressPair {
  hdlc::HdlcAddress dst;
  hdlc::HdlcAddress src;
};

template <std::size_t N>
BindingResult<AddressPair> address_arguments(napi_env env, const CallArgs<N>& call) {
  ASSIGN_OR_RETURN(const NapiHdlcAddress* dst, unwrap_argument<NapiHdlcAddress>(env, call[0]));
  ASSIGN_OR_RETURN(const NapiHdlcAddress* src, unwrap_argument<NapiHdlcAddress>(env, call[1]));
  return AddressPair{dst->address, src->address};
}

// disconnect(dst, src)
BindingResult<napi_value> disconnect(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<2> call, fetch_args<2>(env, info));
  ASSIGN_OR_RETURN(const AddressPair addresses, address_arguments(env, call));
  return wrap_native(env,
                     NapiHdlcFrame{hdlc::build_disconnect_frame(addresses.dst, addresses.src)});
}

// information(dst, src, bytes, sendSeq, recvSeq): the sequence errors
// ("Send sequence out of range ..." first) are thrown.
BindingResult<napi_value> information(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<5> call, fetch_args<5>(env, info));
  ASSIGN_OR_RETURN(const AddressPair addresses, address_arguments(env, call));
  ASSIGN_OR_RETURN(const BufferArg bytes, to_buffer(env, call[2]));
  ASSIGN_OR_RETURN(const std::uint8_t send_seq, to_u8(env, call[3]));
  ASSIGN_OR_RETURN(const std::uint8_t recv_seq, to_u8(env, call[4]));
  ASSIGN_OR_RETURN(hdlc::HdlcFrame frame,
                   from_core(hdlc::build_information_frame(addresses.dst, addresses.src,
                                                           bytes.bytes(), send_seq, recv_seq)));
  return wrap_native(env, NapiHdlcFrame{std::move(frame)});
}

template <hdlc::SupervisoryKind Kind>
BindingResult<napi_value> supervisory(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<3> call, fetch_args<3>(env, info));
  ASSIGN_OR_RETURN(const AddressPair addresses, address_arguments(env, call));
  ASSIGN_OR_RETURN(const std::uint8_t recv_seq, to_u8(env, call[2]));
  ASSIGN_OR_RETURN(hdlc::HdlcFrame frame, from_core(hdlc::build_supervisory_frame(
                                              addresses.dst, addresses.src, recv_seq, Kind)));
  return wrap_native(env, NapiHdlcFrame{std::move(frame)});
}

// snrm(dst, src)
BindingResult<napi_value> snrm(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<2> call, fetch_args<2>(env, info));
  ASSIGN_OR_RETURN(const AddressPair addresses, address_arguments(env, call));
  return wrap_native(env, NapiHdlcFrame{hdlc::build_snrm_frame(addresses.dst, addresses.src)});
}

// ------------------------------------------------------------------ HdlcFrame

BindingError refuse_hdlc_frame() {
  return core_error(errors::cannot_construct_hdlc_frame());
}

BindingResult<const hdlc::HdlcFrame*> this_frame(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(const NapiHdlcFrame* self, unwrap_this<NapiHdlcFrame>(env, call.this_arg));
  return &self->frame;
}

BindingResult<napi_value> get_dst_address(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const hdlc::HdlcFrame* frame, this_frame(env, info));
  return wrap_native(env, NapiHdlcAddress{frame->dst_address});
}

BindingResult<napi_value> get_src_address(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const hdlc::HdlcFrame* frame, this_frame(env, info));
  return wrap_native(env, NapiHdlcAddress{frame->src_address});
}

// The ControlFrameTypes code, 0 to 9.
BindingResult<napi_value> get_frame_type(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const hdlc::HdlcFrame* frame, this_frame(env, info));
  return make_number(env, static_cast<std::uint32_t>(hdlc::frame_type(*frame)));
}

// A copy of the information bytes; "Trying to extract data from void frame
// type" for the kinds without an information field.
BindingResult<napi_value> get_pdu(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const hdlc::HdlcFrame* frame, this_frame(env, info));
  ASSIGN_OR_RETURN(const platform::ByteView pdu, from_core(hdlc::frame_pdu(*frame)));
  return make_buffer(env, pdu);
}

BindingResult<napi_value> get_recv_seq(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const hdlc::HdlcFrame* frame, this_frame(env, info));
  ASSIGN_OR_RETURN(const std::uint8_t recv_seq, from_core(hdlc::frame_recv_seq(*frame)));
  return make_number(env, recv_seq);
}

BindingResult<napi_value> get_send_seq(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const hdlc::HdlcFrame* frame, this_frame(env, info));
  ASSIGN_OR_RETURN(const std::uint8_t send_seq, from_core(hdlc::frame_send_seq(*frame)));
  return make_number(env, send_seq);
}

BindingResult<napi_value> is_segmented(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const hdlc::HdlcFrame* frame, this_frame(env, info));
  return make_bool(env, frame->segmented);
}

// ---------------------------------------------------------------- HdlcAddress

BindingError refuse_hdlc_address() {
  return core_error(errors::cannot_construct_hdlc_address());
}

// create...Address(value): the value is an unsigned 32-bit number taken as
// the host converts it (-1 arrives as 4294967295); the maker's range error is
// thrown.
template <platform::Result<hdlc::HdlcAddress> (*Make)(std::uint32_t)>
BindingResult<napi_value> create_address(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const std::uint32_t value, to_u32(env, call[0]));
  ASSIGN_OR_RETURN(const hdlc::HdlcAddress address, from_core(Make(value)));
  return wrap_native(env, NapiHdlcAddress{address});
}

// isEqual(other): equal upper and lower addresses, whatever the forms.
BindingResult<napi_value> is_equal(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(const NapiHdlcAddress* self, unwrap_this<NapiHdlcAddress>(env, call.this_arg));
  ASSIGN_OR_RETURN(const NapiHdlcAddress* other, unwrap_argument<NapiHdlcAddress>(env, call[0]));
  return make_bool(env, hdlc::is_equal_address(self->address, other->address));
}

// rawValue(): the stored value, whatever the form.
BindingResult<napi_value> raw_value(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<0> call, fetch_args<0>(env, info));
  ASSIGN_OR_RETURN(const NapiHdlcAddress* self, unwrap_this<NapiHdlcAddress>(env, call.this_arg));
  return make_number(env, self->address.value());
}

// ------------------------------------------------------------------ tables

constexpr MethodSpec kHdlcCodecMethods[] = {
    {"appendBuffer", js_function<append_buffer>},
    {"clearBuffer", js_function<clear_buffer>},
    {"decode", js_function<decode>},
    {"encode", js_function<encode>},
};

constexpr MethodSpec kHdlcCodecStatics[] = {
    {"disconnect", js_function<disconnect>},
    {"information", js_function<information>},
    {"receiverNotReady", js_function<supervisory<hdlc::SupervisoryKind::ReceiveNotReady>>},
    {"receiverReady", js_function<supervisory<hdlc::SupervisoryKind::ReceiveReady>>},
    {"snrm", js_function<snrm>},
};

constexpr MethodSpec kHdlcFrameMethods[] = {
    {"getDstAddress", js_function<get_dst_address>},
    {"getFrameType", js_function<get_frame_type>},
    {"getPdu", js_function<get_pdu>},
    {"getRecvSeq", js_function<get_recv_seq>},
    {"getSendSeq", js_function<get_send_seq>},
    {"getSrcAddress", js_function<get_src_address>},
    {"isSegmented", js_function<is_segmented>},
};

constexpr MethodSpec kHdlcAddressMethods[] = {
    {"isEqual", js_function<is_equal>},
    {"rawValue", js_function<raw_value>},
};

constexpr MethodSpec kHdlcAddressStatics[] = {
    {"createAutoSizeAddress", js_function<create_address<hdlc::make_auto_size_address>>},
    {"createFourBytesAddress", js_function<create_address<hdlc::make_four_bytes_address>>},
    {"createOneByteAddress", js_function<create_address<hdlc::make_one_byte_address>>},
    {"createTwoBytesAddress", js_function<create_address<hdlc::make_two_bytes_address>>},
};

}  // namespace

constinit const ClassSpec hdlc_codec_class{
    &NapiHdlcCodec::kIdentity, js_constructor<NapiHdlcCodec, build_default<NapiHdlcCodec>>,
    kHdlcCodecMethods, kHdlcCodecStatics};

constinit const ClassSpec hdlc_frame_class{&NapiHdlcFrame::kIdentity,
                                           refusing_constructor<NapiHdlcFrame, refuse_hdlc_frame>,
                                           kHdlcFrameMethods,
                                           {}};

constinit const ClassSpec hdlc_address_class{
    &NapiHdlcAddress::kIdentity, refusing_constructor<NapiHdlcAddress, refuse_hdlc_address>,
    kHdlcAddressMethods, kHdlcAddressStatics};

}  // namespace napi_bindings
