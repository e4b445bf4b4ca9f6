// Helpers shared by the HDLC tests: addresses by form, frame assembly with
// computed check sequences, encoding to bytes, and readable gtest printing.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include <gtest/gtest.h>

#include "hdlc/src/address.hpp"
#include "hdlc/src/crc16.hpp"
#include "hdlc/src/frame.hpp"
#include "hdlc/src/frame_encoder.hpp"
#include "platform/src/bytes.hpp"
#include "platform/src/format.hpp"
#include "test_hex.hpp"

namespace hdlc {

inline void PrintTo(const HdlcAddress& address, std::ostream* os) {
  static constexpr std::string_view kForms[] = {"OneByte", "TwoBytes", "FourBytes"};
  *os << kForms[static_cast<std::size_t>(address.form())] << "(" << address.value() << ")";
}

inline void PrintTo(const HdlcFrame& frame, std::ostream* os) {
  *os << frame_type_name(frame_type(frame)) << "{dst=";
  PrintTo(frame.dst_address, os);
  *os << ", src=";
  PrintTo(frame.src_address, os);
  *os << ", pf=" << frame_poll_final(frame);
  if (auto recv = frame_recv_seq(frame)) *os << ", nr=" << int{*recv};
  if (auto send = frame_send_seq(frame)) *os << ", ns=" << int{*send};
  if (auto pdu = frame_pdu(frame)) *os << ", pdu=" << platform::hex(*pdu);
  *os << ", segmented=" << frame.segmented << "}";
}

}  // namespace hdlc

namespace hdlc_test {

using hdlc::AddressForm;
using hdlc::HdlcAddress;
using hdlc::HdlcFrame;
using hdlc::HdlcFramePayload;
using platform::Bytes;
using platform::ByteView;
using test_support::from_hex;

inline HdlcAddress address(AddressForm form, std::uint32_t value) {
  const std::optional<HdlcAddress> made = HdlcAddress::of(form, value);
  if (!made) std::abort();
  return *made;
}
inline HdlcAddress one(std::uint32_t value) {
  return address(AddressForm::OneByte, value);
}
inline HdlcAddress two(std::uint32_t value) {
  return address(AddressForm::TwoBytes, value);
}
inline HdlcAddress four(std::uint32_t value) {
  return address(AddressForm::FourBytes, value);
}

inline HdlcFrame frame(HdlcAddress dst, HdlcAddress src, HdlcFramePayload payload,
                       bool segmented = false) {
  return HdlcFrame{.dst_address = dst,
                   .src_address = src,
                   .payload = std::move(payload),
                   .segmented = segmented};
}

// "7E A0 07": upper-case spaced hex, the notation of the fixtures.
inline std::string to_hex(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4U];
    text += kDigits[byte & 0x0FU];
  }
  return text;
}

// Frame bytes with their check sequences filled in: spaced hex in which "{...}"
// is followed by the HCS of the bytes inside it and "[...]" by the FCS of the
// bytes inside it, each low byte first:
// assemble("7E [{A0 0C 03 21 10} E6 E6 00] 7E") is the Information frame
// 7E A0 0C 03 21 10 89 77 E6 E6 00 46 AD 7E.
inline Bytes assemble(std::string_view text) {
  Bytes out;
  std::size_t hcs_from = 0;
  std::size_t fcs_from = 0;
  const auto append_crc = [&out](std::size_t from) {
    const std::uint16_t crc = hdlc::compute_crc16(ByteView(out).subspan(from));
    out.push_back(static_cast<std::uint8_t>(crc));
    out.push_back(static_cast<std::uint8_t>(crc >> 8U));
  };
  std::string digits;
  const auto flush = [&] {
    const Bytes bytes = from_hex(digits);
    out.insert(out.end(), bytes.begin(), bytes.end());
    digits.clear();
  };
  for (const char c : text) {
    switch (c) {
      case '{':
        flush();
        hcs_from = out.size();
        break;
      case '}':
        flush();
        append_crc(hcs_from);
        break;
      case '[':
        flush();
        fcs_from = out.size();
        break;
      case ']':
        flush();
        append_crc(fcs_from);
        break;
      default: digits += c;
    }
  }
  flush();
  return out;
}

// The bytes of `frame` on the wire; a failed encoding is a test failure.
inline Bytes encode(const HdlcFrame& frame) {
  platform::ByteBuffer buffer;
  const platform::Status status = hdlc::encode_frame(frame, buffer);
  if (!status) {
    ADD_FAILURE() << "encode_frame failed: " << status.error().text();
    return {};
  }
  const ByteView bytes = buffer.view();
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace hdlc_test
