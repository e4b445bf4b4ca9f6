// Every message text of the HDLC frame codec, one small function per kind of
// message, so that the sentences callers see are reviewed in one place.
// Numbers are written in decimal through platform::dec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/src/error_report.hpp"
#include "platform/src/format.hpp"

namespace hdlc::errors {

// --- addresses ---

// An address field of three bytes, or of four bytes none of which is final.
inline std::string invalid_address_size() {
  return "Invalid address size";
}

// An address field cut off by the end of the frame before its final byte.
inline std::string address_truncated() {
  return "Address field ends with the frame";
}

// A value above 0x0FFFFFFF given to the smallest-form address maker.
inline std::string invalid_address(std::uint32_t value) {
  return platform::fill("Invalid address: {}", {platform::dec(value)});
}

inline std::string cannot_create_one_byte_address() {
  return "Can't create one byte address with the given value";
}

inline std::string cannot_create_two_bytes_address() {
  return "Can't create two bytes address with the given value";
}

inline std::string cannot_create_four_bytes_address() {
  return "Can't create four bytes address with the given value";
}

// --- check sequences ---

// `name` is "HCS" or "FCS"; both values are the two check bytes read first byte high.
inline std::string mismatched_check(std::string_view name, std::uint16_t expected,
                                    std::uint16_t found) {
  return platform::fill("Mismatched {} [Expected={}, Found={}]",
                        {name, platform::dec(expected), platform::dec(found)});
}

// --- stream decoder ---

inline std::string invalid_destination_address() {
  return "Invalid destination address";
}

inline std::string invalid_source_address() {
  return "Invalid source address";
}

inline std::string unknown_control_byte() {
  return "Unknown control byte";
}

// A complete frame whose length leaves no room for `part` ("FCS", "control byte", "HCS").
inline std::string frame_too_short(std::string_view part, std::size_t length) {
  return platform::fill("Frame too short for its {} [Length={}]",
                        {part, platform::dec(std::uint64_t{length})});
}

// --- encoder and factories ---

inline std::string packet_too_large(std::size_t max, std::size_t length) {
  return platform::fill("Packet too large [Max={}, Found={}]",
                        {platform::dec(std::uint64_t{max}), platform::dec(std::uint64_t{length})});
}

inline std::string send_sequence_out_of_range(std::uint8_t max, std::uint8_t actual) {
  return platform::fill("Send sequence out of range [Max={}, Actual={}]",
                        {platform::dec(max), platform::dec(actual)});
}

inline std::string receive_sequence_out_of_range(std::uint8_t max, std::uint8_t actual) {
  return platform::fill("Receive sequence out of range [Max={}, Actual={}]",
                        {platform::dec(max), platform::dec(actual)});
}

// --- fields that only some frame kinds carry ---

inline std::string no_information_field() {
  return "Trying to extract data from void frame type";
}

inline std::string no_receive_sequence() {
  return "This frame doesn't include receiver sequence";
}

inline std::string no_send_sequence() {
  return "This frame doesn't include send sequence";
}

}  // namespace hdlc::errors
