// The floor of the A-XDR workloads: CosemCodec.decodeData, DlmsData
// .createNapiDataFromObject and CosemCodec.encodeData, for the value kinds of a
// load profile (array, structure, octet string, u32, i16, enum).
//
// decodeData copies its argument once, as the module does, and makes every
// {type, value} object with napi_create_object and two properties set by the
// keys of the call (named properties in the named-keys mode), every list with
// napi_create_array_with_length and napi_set_element, every octet string as a
// Buffer holding a fresh copy. createNapiDataFromObject reads every property by
// those keys with napi_typeof and converts it with the host's number and Buffer
// calls, writing the A-XDR bytes as it goes: the one piece of byte work that the
// conversion cannot avoid. encodeData hands out a fresh copy of those bytes.
#include "bench/floor/floor_data.hpp"

#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bench/floor/floor_support.hpp"

namespace bench_floor {

namespace {

// A-XDR data-type tags of the kinds this floor handles.
constexpr std::uint8_t kArray = 1;
constexpr std::uint8_t kStructure = 2;
constexpr std::uint8_t kUInt32 = 6;
constexpr std::uint8_t kOctetString = 9;
constexpr std::uint8_t kInt16 = 16;
constexpr std::uint8_t kEnum = 22;
// Nesting bound, so that no input can exhaust the stack.
constexpr int kMaxDepth = 32;

struct FloorCosem {
  std::vector<std::uint8_t> send;
  std::vector<std::uint8_t> receive;
};

struct FloorData {
  std::vector<std::uint8_t> bytes;
};

class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool u8(std::uint8_t& out) {
    if (pos_ >= bytes_.size()) return false;
    out = bytes_[pos_++];
    return true;
  }
  bool be(std::size_t count, std::uint32_t& out) {
    if (bytes_.size() - pos_ < count) return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) out = (out << 8U) | bytes_[pos_++];
    return true;
  }
  // A-XDR length: one byte below 0x80, else 0x80 + the count of the bytes that
  // follow (big-endian).
  bool length(std::size_t& out) {
    std::uint8_t first = 0;
    if (!u8(first)) return false;
    if (first < 0x80) {
      out = first;
      return true;
    }
    std::uint32_t value = 0;
    const std::size_t count = first & 0x7FU;
    if (count == 0 || count > 4 || !be(count, value)) return false;
    out = value;
    return true;
  }
  bool bytes(std::size_t count, std::span<const std::uint8_t>& out) {
    if (bytes_.size() - pos_ < count) return false;
    out = bytes_.subspan(pos_, count);
    pos_ += count;
    return true;
  }
  [[nodiscard]] std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The property keys of a {type, value} object: null for napi_set_named_property
// and napi_get_named_property with the names, or the two key strings made once
// per call for napi_set_property and napi_get_property (the cached-keys mode).
struct Keys {
  napi_value type = nullptr;
  napi_value value = nullptr;
};

napi_status set_field(napi_env env, napi_value object, napi_value key, const char* name,
                      napi_value field) {
  return key != nullptr ? napi_set_property(env, object, key, field)
                        : napi_set_named_property(env, object, name, field);
}

napi_status get_field(napi_env env, napi_value object, napi_value key, const char* name,
                      napi_value* field) {
  return key != nullptr ? napi_get_property(env, object, key, field)
                        : napi_get_named_property(env, object, name, field);
}

// The keys for one call: the cached strings when that mode is on.
bool call_keys(napi_env env, Keys& keys) {
  if (!cached_keys()) return true;
  void* data = nullptr;
  napi_value holder = nullptr;
  if (napi_get_instance_data(env, &data) != napi_ok || data == nullptr ||
      napi_get_reference_value(env, static_cast<FloorState*>(data)->keys, &holder) != napi_ok ||
      napi_get_element(env, holder, 0, &keys.type) != napi_ok ||
      napi_get_element(env, holder, 1, &keys.value) != napi_ok) {
    fail(env, "floor: property keys");
    return false;
  }
  return true;
}

napi_value decode_list(napi_env env, Cursor& in, const Keys& keys, int depth_left);

// One {type, value} object from the front of `in`.
napi_value decode_object(napi_env env, Cursor& in, const Keys& keys, int depth_left) {
  std::uint8_t tag = 0;
  if (depth_left == 0 || !in.u8(tag)) return fail(env, "floor: truncated or too deep");
  napi_value object = nullptr;
  napi_value type = nullptr;
  if (napi_create_object(env, &object) != napi_ok) return fail(env, "floor: napi_create_object");
  if (napi_create_uint32(env, tag, &type) != napi_ok ||
      set_field(env, object, keys.type, "type", type) != napi_ok) {
    return fail(env, "floor: type");
  }
  napi_value value = nullptr;
  std::uint32_t number = 0;
  switch (tag) {
    case kArray:
    case kStructure: value = decode_list(env, in, keys, depth_left - 1); break;
    case kOctetString: {
      std::size_t count = 0;
      std::span<const std::uint8_t> bytes;
      if (!in.length(count) || !in.bytes(count, bytes)) return fail(env, "floor: truncated");
      value = make_buffer(env, bytes);
      break;
    }
    case kUInt32:
      if (!in.be(4, number)) return fail(env, "floor: truncated");
      if (napi_create_uint32(env, number, &value) != napi_ok) value = nullptr;
      break;
    case kInt16:
      if (!in.be(2, number)) return fail(env, "floor: truncated");
      if (napi_create_int32(env, static_cast<std::int16_t>(number), &value) != napi_ok) {
        value = nullptr;
      }
      break;
    case kEnum:
      if (!in.be(1, number)) return fail(env, "floor: truncated");
      if (napi_create_uint32(env, number, &value) != napi_ok) value = nullptr;
      break;
    default: return fail(env, "floor: data type not handled");
  }
  if (value == nullptr) return fail(env, "floor: value");
  if (set_field(env, object, keys.value, "value", value) != napi_ok) {
    return fail(env, "floor: value property");
  }
  return object;
}

// The elements of an array or structure: all converted first, then stored into
// an array of exactly their count.
napi_value decode_list(napi_env env, Cursor& in, const Keys& keys, int depth_left) {
  std::size_t count = 0;
  // Each element takes at least one byte.
  if (!in.length(count) || count > in.remaining()) return fail(env, "floor: bad count");
  std::vector<napi_value> elements;
  elements.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    napi_value element = decode_object(env, in, keys, depth_left);
    if (element == nullptr) return nullptr;
    elements.push_back(element);
  }
  napi_value array = nullptr;
  if (napi_create_array_with_length(env, count, &array) != napi_ok) {
    return fail(env, "floor: napi_create_array_with_length");
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (napi_set_element(env, array, static_cast<std::uint32_t>(i), elements[i]) != napi_ok) {
      return fail(env, "floor: napi_set_element");
    }
  }
  return array;
}

void put_length(std::vector<std::uint8_t>& out, std::size_t count) {
  if (count < 0x80) {
    out.push_back(static_cast<std::uint8_t>(count));
  } else if (count <= 0xFF) {
    out.push_back(0x81);
    out.push_back(static_cast<std::uint8_t>(count));
  } else {
    out.push_back(0x82);
    out.push_back(static_cast<std::uint8_t>((count >> 8U) & 0xFFU));
    out.push_back(static_cast<std::uint8_t>(count & 0xFFU));
  }
}

// Reads one named property as a property read does; false for a failed read or
// an undefined value.
bool read_property(napi_env env, napi_value object, napi_value key, const char* name,
                   napi_value& out) {
  napi_valuetype kind = napi_undefined;
  if (get_field(env, object, key, name, &out) != napi_ok ||
      napi_typeof(env, out, &kind) != napi_ok) {
    fail(env, "floor: property read");
    return false;
  }
  if (kind == napi_undefined) {
    fail(env, "floor: property missing");
    return false;
  }
  return true;
}

bool encode_object(napi_env env, napi_value object, std::vector<std::uint8_t>& out,
                   const Keys& keys, int depth_left);

bool encode_list(napi_env env, napi_value array, std::vector<std::uint8_t>& out, const Keys& keys,
                 int depth_left) {
  bool is_array = false;
  std::uint32_t count = 0;
  if (napi_is_array(env, array, &is_array) != napi_ok || !is_array ||
      napi_get_array_length(env, array, &count) != napi_ok) {
    fail(env, "floor: array expected");
    return false;
  }
  std::vector<napi_value> elements(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (napi_get_element(env, array, i, &elements[i]) != napi_ok) {
      fail(env, "floor: napi_get_element");
      return false;
    }
  }
  put_length(out, count);
  for (napi_value element : elements) {
    if (!encode_object(env, element, out, keys, depth_left)) return false;
  }
  return true;
}

void put_be(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>((value >> static_cast<unsigned>(shift)) & 0xFFU));
  }
}

bool encode_object(napi_env env, napi_value object, std::vector<std::uint8_t>& out,
                   const Keys& keys, int depth_left) {
  if (depth_left == 0) {
    fail(env, "floor: too deep");
    return false;
  }
  napi_value type_value = nullptr;
  std::uint32_t type = 0;
  if (!read_property(env, object, keys.type, "type", type_value) ||
      !read_u32_below(env, type_value, 256, type)) {
    return false;
  }
  napi_value value = nullptr;
  if (!read_property(env, object, keys.value, "value", value)) return false;
  const auto tag = static_cast<std::uint8_t>(type);
  std::uint32_t number = 0;
  std::int32_t signed_number = 0;
  switch (tag) {
    case kArray:
    case kStructure: out.push_back(tag); return encode_list(env, value, out, keys, depth_left - 1);
    case kOctetString: {
      BufferArgument bytes;
      if (!bytes.read(env, value)) return false;
      out.push_back(tag);
      put_length(out, bytes.bytes().size());
      out.insert(out.end(), bytes.bytes().begin(), bytes.bytes().end());
      return true;
    }
    case kUInt32:
      if (napi_get_value_uint32(env, value, &number) != napi_ok) break;
      out.push_back(tag);
      put_be(out, number, 4);
      return true;
    case kInt16:
      if (napi_get_value_int32(env, value, &signed_number) != napi_ok || signed_number < -32768 ||
          signed_number > 32767) {
        break;
      }
      out.push_back(tag);
      put_be(out, static_cast<std::uint16_t>(signed_number), 2);
      return true;
    case kEnum:
      if (!read_u32_below(env, value, 256, number)) return false;
      out.push_back(tag);
      out.push_back(static_cast<std::uint8_t>(number));
      return true;
    default: fail(env, "floor: data type not handled"); return false;
  }
  fail(env, "floor: bad number");
  return false;
}

napi_value cosem_new(napi_env env, napi_callback_info info) {
  CallInfo<0> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  auto codec = std::make_unique<FloorCosem>();
  if (!attach(env, call.self, codec.get(), finalize_native<FloorCosem>, kCosemTag)) {
    return fail(env, "floor: attach");
  }
  // The wrapped object owns it now.
  static_cast<void>(codec.release());
  return call.self;
}

napi_value cosem_decode_data(napi_env env, napi_callback_info info) {
  CallInfo<1> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  if (unwrap_as<FloorCosem>(env, call.self, kCosemTag) == nullptr) return nullptr;
  BufferArgument bytes;
  if (!bytes.read(env, call.args[0])) return nullptr;
  const std::vector<std::uint8_t> copy(bytes.bytes().begin(), bytes.bytes().end());
  Cursor in(copy);
  Keys keys;
  if (!call_keys(env, keys)) return nullptr;
  return decode_object(env, in, keys, kMaxDepth);
}

napi_value cosem_encode_data(napi_env env, napi_callback_info info) {
  CallInfo<1> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  const auto* data = unwrap_as<FloorData>(env, call.args[0], kDataTag);
  if (data == nullptr) return nullptr;
  return make_buffer(env, data->bytes);
}

napi_value data_new(napi_env env, napi_callback_info /*info*/) {
  if (native_construction_under_way()) return nullptr;
  return fail(env, "floor: class made by native code only");
}

napi_value data_create_from_object(napi_env env, napi_callback_info info) {
  CallInfo<1> call;
  if (!get_call_info(env, info, call)) return fail(env, "floor: arguments");
  auto data = std::make_unique<FloorData>();
  Keys keys;
  if (!call_keys(env, keys) || !encode_object(env, call.args[0], data->bytes, keys, kMaxDepth)) {
    return nullptr;
  }
  return wrap_native(env, NativeClass::DlmsData, std::move(data), kDataTag);
}

}  // namespace

bool define_data_classes(napi_env env, napi_value exports, FloorState& state) {
  const Method cosem_statics[] = {{"encodeData", cosem_encode_data}};
  const Method cosem_methods[] = {{"decodeData", cosem_decode_data}};
  const Method data_statics[] = {{"createNapiDataFromObject", data_create_from_object}};

  napi_value cosem = define_class(env, "CosemCodec", cosem_new, cosem_statics, cosem_methods);
  napi_value data = define_class(env, "DlmsData", data_new, data_statics, {});
  if (cosem == nullptr || data == nullptr) return false;
  return napi_create_reference(
             env, data, 1,
             &state.constructors.at(static_cast<std::size_t>(NativeClass::DlmsData))) == napi_ok &&
         napi_set_named_property(env, exports, "CosemCodec", cosem) == napi_ok &&
         napi_set_named_property(env, exports, "DlmsData", data) == napi_ok;
}

}  // namespace bench_floor
