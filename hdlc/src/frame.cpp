#include "hdlc/src/frame.hpp"

#include "hdlc/src/errors.hpp"
#include "platform/src/overloaded.hpp"

namespace hdlc {

using frame_layout::kCheckSequenceSize;
using frame_layout::kControlSize;
using frame_layout::kFormatSize;
using platform::ByteView;
using platform::ErrorReport;
using platform::Result;

namespace {

// Control bytes of the kinds with P/F clear and sequence numbers 0.
constexpr std::uint8_t kInformationBase = 0x00;
constexpr std::uint8_t kReceiveReadyBase = 0x01;
constexpr std::uint8_t kReceiveNotReadyBase = 0x05;
constexpr std::uint8_t kSnrmBase = 0x83;
constexpr std::uint8_t kDisconnectBase = 0x43;
constexpr std::uint8_t kUnnumberedAckBase = 0x63;
constexpr std::uint8_t kDisconnectedModeBase = 0x0F;
constexpr std::uint8_t kFrameRejectedBase = 0x87;
constexpr std::uint8_t kUnnumberedInformationBase = 0x03;

constexpr std::uint8_t kPollFinalBit = 0x10;
constexpr std::uint8_t kSupervisoryMask = 0x0F;

using platform::Overloaded;

// The information bytes of a payload (const or not), or nullptr for the kinds
// that have no information field.
template <class Bytes, class Payload>
Bytes* pdu_in(Payload& payload) {
  return std::visit(
      [](auto& fields) -> Bytes* {
        if constexpr (requires { fields.pdu; }) {
          return &fields.pdu;
        } else {
          return nullptr;
        }
      },
      payload);
}

constexpr std::uint8_t poll_final_bits(bool poll_final) {
  return poll_final ? kPollFinalBit : 0;
}

constexpr std::uint8_t recv_seq_bits(std::uint8_t recv_seq) {
  return static_cast<std::uint8_t>((recv_seq & kMaxSequence) << 5U);
}

constexpr std::uint8_t send_seq_bits(std::uint8_t send_seq) {
  return static_cast<std::uint8_t>((send_seq & kMaxSequence) << 1U);
}

constexpr bool poll_final_of(std::uint8_t control) {
  return (control & kPollFinalBit) != 0;
}

constexpr std::uint8_t recv_seq_of(std::uint8_t control) {
  return static_cast<std::uint8_t>(control >> 5U);
}

constexpr std::uint8_t send_seq_of(std::uint8_t control) {
  return static_cast<std::uint8_t>((control >> 1U) & kMaxSequence);
}

}  // namespace

ControlFrameTypes frame_type(const HdlcFrame& frame) {
  return static_cast<ControlFrameTypes>(frame.payload.index());
}

std::string_view frame_type_name(ControlFrameTypes type) {
  switch (type) {
    case ControlFrameTypes::Information: return "Information";
    case ControlFrameTypes::ReceiveReady: return "ReceiveReady";
    case ControlFrameTypes::ReceiveNotReady: return "ReceiveNotReady";
    case ControlFrameTypes::Snrm: return "Snrm";
    case ControlFrameTypes::Disconnect: return "Disconnect";
    case ControlFrameTypes::UnnumberedAck: return "UnnumberedAck";
    case ControlFrameTypes::UnnumberedAckWithInformation: return "UnnumberedAckWithInformation";
    case ControlFrameTypes::DisconnectedMode: return "DisconnectedMode";
    case ControlFrameTypes::FrameRejected: return "FrameRejected";
    case ControlFrameTypes::UnnumberedInformation: return "UnnumberedInformation";
  }
  return {};
}

bool has_information_field(ControlFrameTypes type) {
  switch (type) {
    case ControlFrameTypes::Information:
    case ControlFrameTypes::UnnumberedAckWithInformation:
    case ControlFrameTypes::FrameRejected:
    case ControlFrameTypes::UnnumberedInformation: return true;
    case ControlFrameTypes::ReceiveReady:
    case ControlFrameTypes::ReceiveNotReady:
    case ControlFrameTypes::Snrm:
    case ControlFrameTypes::Disconnect:
    case ControlFrameTypes::UnnumberedAck:
    case ControlFrameTypes::DisconnectedMode: return false;
  }
  return false;
}

bool frame_poll_final(const HdlcFrame& frame) {
  return std::visit([](const auto& p) { return p.poll_final; }, frame.payload);
}

Result<ByteView> frame_pdu(const HdlcFrame& frame) {
  const platform::Bytes* pdu = find_pdu(frame.payload);
  if (pdu == nullptr) return ErrorReport(errors::no_information_field());
  return ByteView(*pdu);
}

Result<std::uint8_t> frame_recv_seq(const HdlcFrame& frame) {
  if (const auto* p = std::get_if<Information>(&frame.payload)) return p->recv_seq;
  if (const auto* p = std::get_if<ReceiveReady>(&frame.payload)) return p->recv_seq;
  if (const auto* p = std::get_if<ReceiveNotReady>(&frame.payload)) return p->recv_seq;
  return ErrorReport(errors::no_receive_sequence());
}

Result<std::uint8_t> frame_send_seq(const HdlcFrame& frame) {
  if (const auto* p = std::get_if<Information>(&frame.payload)) return p->send_seq;
  return ErrorReport(errors::no_send_sequence());
}

const platform::Bytes* find_pdu(const HdlcFramePayload& payload) {
  return pdu_in<const platform::Bytes>(payload);
}

platform::Bytes* find_pdu(HdlcFramePayload& payload) {
  return pdu_in<platform::Bytes>(payload);
}

std::size_t frame_length(const HdlcFrame& frame) {
  std::size_t length = kFormatSize + frame.dst_address.wire_size() + frame.src_address.wire_size() +
                       kControlSize + kCheckSequenceSize;
  if (const platform::Bytes* pdu = find_pdu(frame.payload)) {
    length += kCheckSequenceSize + pdu->size();
  }
  return length;
}

std::uint8_t control_byte(const HdlcFramePayload& payload) {
  const auto with_poll_final = [](std::uint8_t base, bool poll_final) {
    return static_cast<std::uint8_t>(base | poll_final_bits(poll_final));
  };
  return std::visit(
      Overloaded{
          [&](const Information& p) {
            return static_cast<std::uint8_t>(with_poll_final(kInformationBase, p.poll_final) |
                                             recv_seq_bits(p.recv_seq) | send_seq_bits(p.send_seq));
          },
          [&](const ReceiveReady& p) {
            return static_cast<std::uint8_t>(with_poll_final(kReceiveReadyBase, p.poll_final) |
                                             recv_seq_bits(p.recv_seq));
          },
          [&](const ReceiveNotReady& p) {
            return static_cast<std::uint8_t>(with_poll_final(kReceiveNotReadyBase, p.poll_final) |
                                             recv_seq_bits(p.recv_seq));
          },
          [&](const Snrm& p) { return with_poll_final(kSnrmBase, p.poll_final); },
          [&](const Disconnect& p) { return with_poll_final(kDisconnectBase, p.poll_final); },
          [&](const UnnumberedAck& p) { return with_poll_final(kUnnumberedAckBase, p.poll_final); },
          [&](const UnnumberedAckWithInformation& p) {
            return with_poll_final(kUnnumberedAckBase, p.poll_final);
          },
          [&](const DisconnectedMode& p) {
            return with_poll_final(kDisconnectedModeBase, p.poll_final);
          },
          [&](const FrameRejected& p) { return with_poll_final(kFrameRejectedBase, p.poll_final); },
          [&](const UnnumberedInformation& p) {
            return with_poll_final(kUnnumberedInformationBase, p.poll_final);
          },
      },
      payload);
}

std::optional<ControlFrameTypes> read_control_byte(std::uint8_t control) {
  if (is_information_control(control)) return ControlFrameTypes::Information;
  switch (control & kSupervisoryMask) {
    case kReceiveReadyBase: return ControlFrameTypes::ReceiveReady;
    case kReceiveNotReadyBase: return ControlFrameTypes::ReceiveNotReady;
    default: break;
  }
  switch (static_cast<std::uint8_t>(control & ~kPollFinalBit)) {
    case kSnrmBase: return ControlFrameTypes::Snrm;
    case kDisconnectBase: return ControlFrameTypes::Disconnect;
    case kUnnumberedAckBase: return ControlFrameTypes::UnnumberedAck;
    case kDisconnectedModeBase: return ControlFrameTypes::DisconnectedMode;
    case kFrameRejectedBase: return ControlFrameTypes::FrameRejected;
    case kUnnumberedInformationBase: return ControlFrameTypes::UnnumberedInformation;
    default: return std::nullopt;
  }
}

void set_payload(HdlcFramePayload& payload, ControlFrameTypes type, std::uint8_t control,
                 ByteView information) {
  const bool poll_final = poll_final_of(control);
  const auto with_copy = [poll_final, information](auto& fields) {
    fields.poll_final = poll_final;
    fields.pdu.assign(information.begin(), information.end());
  };
  switch (type) {
    case ControlFrameTypes::Information: {
      // A fresh frame already holds an Information: fill it rather than make
      // another, which is the decoder's most common case.
      Information* existing = std::get_if<Information>(&payload);
      Information& fields = existing != nullptr ? *existing : payload.emplace<Information>();
      with_copy(fields);
      fields.recv_seq = recv_seq_of(control);
      fields.send_seq = send_seq_of(control);
      return;
    }
    case ControlFrameTypes::ReceiveReady:
      payload.emplace<ReceiveReady>(
          ReceiveReady{.poll_final = poll_final, .recv_seq = recv_seq_of(control)});
      return;
    case ControlFrameTypes::ReceiveNotReady:
      payload.emplace<ReceiveNotReady>(
          ReceiveNotReady{.poll_final = poll_final, .recv_seq = recv_seq_of(control)});
      return;
    case ControlFrameTypes::Snrm: payload.emplace<Snrm>(Snrm{.poll_final = poll_final}); return;
    case ControlFrameTypes::Disconnect:
      payload.emplace<Disconnect>(Disconnect{.poll_final = poll_final});
      return;
    case ControlFrameTypes::UnnumberedAck:
      payload.emplace<UnnumberedAck>(UnnumberedAck{.poll_final = poll_final});
      return;
    case ControlFrameTypes::UnnumberedAckWithInformation:
      with_copy(payload.emplace<UnnumberedAckWithInformation>());
      return;
    case ControlFrameTypes::DisconnectedMode:
      payload.emplace<DisconnectedMode>(DisconnectedMode{.poll_final = poll_final});
      return;
    case ControlFrameTypes::FrameRejected: with_copy(payload.emplace<FrameRejected>()); return;
    case ControlFrameTypes::UnnumberedInformation:
      with_copy(payload.emplace<UnnumberedInformation>());
      return;
  }
}

}  // namespace hdlc
