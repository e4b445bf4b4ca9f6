// HDLC frames of frame format type 3 (IEC 62056-46) as values.
//
// Layout on the wire (d and s are the address sizes 1, 2 or 4; n the number of
// information bytes):
//
//   7E | format (2, big-endian) | dst (d) | src (s) | control (1)
//      | HCS (2) | information (n) | FCS (2) | 7E
//
// The format field is 0xA000 + 0x800 x segmented + frame length; the frame
// length counts the bytes from the format through the FCS (11 bits, at most
// 2047). HCS and FCS are sent only by the kinds that carry an information field
// (HCS also when the information is empty); the other kinds end with the FCS
// right after the control byte. HCS covers the format, both addresses and the
// control byte; FCS covers everything from the format to the end of the
// information (or the control byte). Information bytes are not escaped: a frame
// is delimited by its length field alone.
//
// A frame is a record of the fields common to all kinds (addresses, segmented)
// and a tagged variant with one alternative per kind, whose position is the
// kind's ControlFrameTypes code. This layer keeps no link state: sequence
// numbers, P/F and the segmentation bit are values the caller supplies and
// reads back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "hdlc/src/address.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/result.hpp"

namespace hdlc {

// The kind of a frame; the codes are those that JavaScript sees.
enum class ControlFrameTypes : std::uint8_t {
  Information = 0,
  ReceiveReady = 1,
  ReceiveNotReady = 2,
  Snrm = 3,
  Disconnect = 4,
  UnnumberedAck = 5,
  UnnumberedAckWithInformation = 6,
  DisconnectedMode = 7,
  FrameRejected = 8,
  UnnumberedInformation = 9,
};

inline constexpr std::size_t kControlFrameTypeCount = 10;

inline constexpr std::uint8_t kFlag = 0x7E;
// Bits 15 to 12 of the format field: frame format type 3.
inline constexpr std::uint16_t kFormatType3 = 0xA000;
inline constexpr std::uint16_t kFormatTypeMask = 0xF000;
inline constexpr std::uint16_t kSegmentedBit = 0x0800;
inline constexpr std::uint16_t kFrameLengthMask = 0x07FF;
inline constexpr std::size_t kMaxFrameLength = 2047;
// Sequence numbers N(S) and N(R) are 3-bit fields.
inline constexpr std::uint8_t kMaxSequence = 7;

// The sizes of the fixed parts of a frame on the wire, in the layout above;
// the addresses take address_wire_size of their form.
namespace frame_layout {
inline constexpr std::size_t kFlagSize = 1;
inline constexpr std::size_t kFormatSize = 2;
inline constexpr std::size_t kControlSize = 1;
// Each of HCS and FCS.
inline constexpr std::size_t kCheckSequenceSize = 2;
inline constexpr std::size_t kLongestAddressSize = address_wire_size(AddressForm::FourBytes);
}  // namespace frame_layout

// Whether a received control byte names an Information frame: bit 0 clear, the
// first of the reading rules of read_control_byte. Inline for the stream
// decoder, which tells its usual kind by this alone.
[[nodiscard]] constexpr bool is_information_control(std::uint8_t control) {
  return (control & 0x01U) == 0;
}

// The ten kinds, one record each. `poll_final` is the P/F bit (bit 4 of the
// control byte); `recv_seq` is N(R), `send_seq` N(S), both 0 to 7; `pdu` the
// information bytes, owned by the frame and possibly empty.
struct Information {
  platform::Bytes pdu;
  bool poll_final = false;
  std::uint8_t recv_seq = 0;
  std::uint8_t send_seq = 0;
  bool operator==(const Information&) const = default;
};

struct ReceiveReady {
  bool poll_final = false;
  std::uint8_t recv_seq = 0;
  bool operator==(const ReceiveReady&) const = default;
};

struct ReceiveNotReady {
  bool poll_final = false;
  std::uint8_t recv_seq = 0;
  bool operator==(const ReceiveNotReady&) const = default;
};

struct Snrm {
  bool poll_final = false;
  bool operator==(const Snrm&) const = default;
};

struct Disconnect {
  bool poll_final = false;
  bool operator==(const Disconnect&) const = default;
};

struct UnnumberedAck {
  bool poll_final = false;
  bool operator==(const UnnumberedAck&) const = default;
};

struct UnnumberedAckWithInformation {
  platform::Bytes pdu;
  bool poll_final = false;
  bool operator==(const UnnumberedAckWithInformation&) const = default;
};

struct DisconnectedMode {
  bool poll_final = false;
  bool operator==(const DisconnectedMode&) const = default;
};

struct FrameRejected {
  platform::Bytes pdu;
  bool poll_final = false;
  bool operator==(const FrameRejected&) const = default;
};

struct UnnumberedInformation {
  platform::Bytes pdu;
  bool poll_final = false;
  bool operator==(const UnnumberedInformation&) const = default;
};

// Alternatives in ControlFrameTypes order: index() is the kind's code.
using HdlcFramePayload = std::variant<Information, ReceiveReady, ReceiveNotReady, Snrm, Disconnect,
                                      UnnumberedAck, UnnumberedAckWithInformation, DisconnectedMode,
                                      FrameRejected, UnnumberedInformation>;

static_assert(std::variant_size_v<HdlcFramePayload> == kControlFrameTypeCount);
static_assert(std::is_same_v<std::variant_alternative_t<0, HdlcFramePayload>, Information>);
static_assert(
    std::is_same_v<std::variant_alternative_t<9, HdlcFramePayload>, UnnumberedInformation>);

struct HdlcFrame {
  HdlcAddress dst_address;  // the first address on the wire
  HdlcAddress src_address;  // the second address on the wire
  HdlcFramePayload payload;
  bool segmented = false;  // the segmentation bit S, bit 11 of the format field
  bool operator==(const HdlcFrame&) const = default;
};

// The kind of `frame`.
[[nodiscard]] ControlFrameTypes frame_type(const HdlcFrame& frame);

// The member name of `type` ("Information", "ReceiveReady", ...).
[[nodiscard]] std::string_view frame_type_name(ControlFrameTypes type);

// True for the kinds that carry an information field (and an HCS):
// Information, UnnumberedAckWithInformation, FrameRejected, UnnumberedInformation.
[[nodiscard]] bool has_information_field(ControlFrameTypes type);

// The P/F bit of `frame` (every kind has one).
[[nodiscard]] bool frame_poll_final(const HdlcFrame& frame);

// The information bytes of `frame` (a view into it), for the kinds with an
// information field; fails with "Trying to extract data from void frame type"
// for the others.
[[nodiscard]] platform::Result<platform::ByteView> frame_pdu(const HdlcFrame& frame);

// The information bytes of `payload`, or nullptr for the kinds without an
// information field.
[[nodiscard]] const platform::Bytes* find_pdu(const HdlcFramePayload& payload);
[[nodiscard]] platform::Bytes* find_pdu(HdlcFramePayload& payload);

// N(R) of an Information, ReceiveReady or ReceiveNotReady frame; fails with
// "This frame doesn't include receiver sequence" for the other kinds.
[[nodiscard]] platform::Result<std::uint8_t> frame_recv_seq(const HdlcFrame& frame);

// N(S) of an Information frame; fails with "This frame doesn't include send
// sequence" for the other kinds.
[[nodiscard]] platform::Result<std::uint8_t> frame_send_seq(const HdlcFrame& frame);

// The frame length that `frame` has on the wire (format through FCS, flags
// excluded): 2 + d + s + 1 + 2, plus 2 (HCS) + the pdu size for the kinds with
// an information field. Not limited here: the encoder refuses more than 2047.
[[nodiscard]] std::size_t frame_length(const HdlcFrame& frame);

// The control byte of `payload`: the kind's base value plus 0x10 x P/F, plus
// 0x20 x N(R) and 2 x N(S) where the kind has them (only their low 3 bits).
[[nodiscard]] std::uint8_t control_byte(const HdlcFramePayload& payload);

// The kind that a received control byte names, by the reading rules of frame
// format type 3: bit 0 clear Information; low four bits 0x1 ReceiveReady, 0x5
// ReceiveNotReady; otherwise the byte without P/F (AND 0xEF): 0x83 Snrm, 0x43
// Disconnect, 0x63 UnnumberedAck, 0x0F DisconnectedMode, 0x87 FrameRejected,
// 0x03 UnnumberedInformation. 0x63 is returned as UnnumberedAck; whether an
// information field follows (UnnumberedAckWithInformation) only the frame's
// length tells. Any other byte names no kind: nothing is returned.
[[nodiscard]] std::optional<ControlFrameTypes> read_control_byte(std::uint8_t control);

// Sets `payload` to the kind `type` with P/F, and N(R) and N(S) where the kind
// has them, read from its control byte, and for the kinds with an information
// field a copy of `information` (the other kinds ignore it). The decoder fills
// the frame it returns this way, so the information is copied once, in place.
void set_payload(HdlcFramePayload& payload, ControlFrameTypes type, std::uint8_t control,
                 platform::ByteView information);

}  // namespace hdlc
