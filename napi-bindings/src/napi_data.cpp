#include "napi-bindings/src/napi_data.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dlms/src/access_selection.hpp"
#include "dlms/src/enums.hpp"
#include "dlms/src/errors.hpp"
#include "napi-bindings/src/binding/napi_convert.hpp"
#include "napi-bindings/src/errors.hpp"
#include "platform/src/bytes.hpp"

namespace napi_bindings {

namespace {

using dlms::DlmsDataType;
using dlms::DlmsValue;
namespace data = dlms::data;

// Float32 input is narrowed with the IEEE 754 conversion: round to nearest, and
// a magnitude beyond the single-precision range becomes an infinity.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

BindingError nesting_error() {
  return convert_to_js_error(dlms::errors::axdr_nesting_too_deep(dlms::kMaxDlmsValueNesting));
}

// The two keys of a DlmsDataObject, made once per call for all its objects.
struct DataObjectKeys {
  PropertyKey type;
  PropertyKey value;
};

BindingResult<DataObjectKeys> make_data_object_keys(napi_env env) {
  ASSIGN_OR_RETURN(const PropertyKey type, make_property_key(env, "type"));
  ASSIGN_OR_RETURN(const PropertyKey value, make_property_key(env, "value"));
  return DataObjectKeys{type, value};
}

// ------------------------------------------------------------ DlmsValue -> JS

// What the conversion of one value carries down its lists: the keys, and one
// stack of the element objects made so far, shared by all the lists of the
// value. Each list pushes its elements, makes its array of them and pops them,
// so that no list allocates storage of its own for them.
//
// The conversion consumes the value: each list releases its elements as soon
// as its array is made, while their memory was just read and is still in the
// cache, instead of in a walk of the whole tree after the conversion.
struct ToJs {
  napi_env env;
  DataObjectKeys keys;
  std::vector<napi_value> elements;
};

BindingResult<napi_value> object_to_js(ToJs& to_js, DlmsValue& value);

BindingResult<napi_value> list_to_js(ToJs& to_js, std::vector<DlmsValue>& elements) {
  // Every element is converted before the array exists, so a failing element
  // leaves no partly filled array behind.
  const std::size_t first = to_js.elements.size();
  for (DlmsValue& element : elements) {
    ASSIGN_OR_RETURN(napi_value object, object_to_js(to_js, element));
    to_js.elements.push_back(object);
  }
  BindingResult<napi_value> array = make_array(to_js.env, std::span(to_js.elements).subspan(first));
  to_js.elements.resize(first);
  std::vector<DlmsValue>().swap(elements);
  return array;
}

// The `value` property of each kind.
struct ValueWriter {
  ToJs& to_js;
  napi_env env;

  BindingResult<napi_value> operator()(const data::None& /*none*/) const { return make_null(env); }
  BindingResult<napi_value> operator()(const data::Boolean& kind) const {
    return make_bool(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::U8& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::I8& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::U16& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::I16& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::U32& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::I32& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::U64& kind) const {
    // Written through the signed 64-bit creation, so only values with the top
    // bit clear are representable.
    if (kind.value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return generic_failure(errors::invalid_value());
    }
    return make_number(env, static_cast<std::int64_t>(kind.value));
  }
  BindingResult<napi_value> operator()(const data::I64& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::F32& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::F64& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::String& kind) const {
    return make_string(env, kind.text);
  }
  BindingResult<napi_value> operator()(const data::StringUTF8& kind) const {
    return make_string(env, kind.text);
  }
  BindingResult<napi_value> operator()(const data::OctetString& kind) const {
    return make_buffer(env, platform::ByteView(kind.bytes));
  }
  BindingResult<napi_value> operator()(const data::BitString& kind) const {
    return make_buffer(env, platform::ByteView(kind.bytes));
  }
  BindingResult<napi_value> operator()(const data::Date& kind) const {
    return make_buffer(env, platform::ByteView(kind.bytes));
  }
  BindingResult<napi_value> operator()(const data::DateTime& kind) const {
    return make_buffer(env, platform::ByteView(kind.bytes));
  }
  BindingResult<napi_value> operator()(const data::Time& kind) const {
    return make_buffer(env, platform::ByteView(kind.bytes));
  }
  BindingResult<napi_value> operator()(data::Array& kind) const {
    return list_to_js(to_js, kind.elements);
  }
  BindingResult<napi_value> operator()(data::CompactArray& kind) const {
    return list_to_js(to_js, kind.elements);
  }
  BindingResult<napi_value> operator()(data::Structure& kind) const {
    return list_to_js(to_js, kind.elements);
  }
  // Refused before `type` is set (object_to_js); kept for completeness.
  BindingResult<napi_value> operator()(const data::BinaryCodedDesimal& /*kind*/) const {
    return core_error(errors::type_not_supported());
  }
  BindingResult<napi_value> operator()(const data::Enum& kind) const {
    return make_number(env, kind.value);
  }
  BindingResult<napi_value> operator()(const data::ByRef& /*kind*/) const {
    return core_error(errors::type_not_supported());
  }
  BindingResult<napi_value> operator()(const data::RawData& kind) const {
    return make_buffer(env, platform::ByteView(kind.bytes));
  }
  BindingResult<napi_value> operator()(const data::Unknown& kind) const {
    return make_string(env, kind.message);
  }
};

BindingResult<napi_value> object_to_js(ToJs& to_js, DlmsValue& value) {
  napi_env env = to_js.env;
  ASSIGN_OR_RETURN(napi_value object, make_object(env));
  if (std::holds_alternative<data::BinaryCodedDesimal>(value.variant) ||
      std::holds_alternative<data::ByRef>(value.variant)) {
    return core_error(errors::type_not_supported());
  }
  ASSIGN_OR_RETURN(napi_value type, make_number(env, dlms::code_of(dlms::type_of(value))));
  RETURN_IF_ERROR(set_property(env, object, to_js.keys.type, type));
  ASSIGN_OR_RETURN(napi_value inner, std::visit(ValueWriter{to_js, env}, value.variant));
  RETURN_IF_ERROR(set_property(env, object, to_js.keys.value, inner));
  return object;
}

// ------------------------------------------------------------ JS -> DlmsValue

// Reads one DlmsDataObject into `out`, a None value to be replaced; `depth_left`
// is how many more levels of lists may open. Each value is built where it will
// stay (a list's elements in place in their vector), so that no value is moved
// on its way up the tree.
BindingStatus value_from_js(napi_env env, const DataObjectKeys& keys, napi_value object,
                            std::size_t depth_left, DlmsValue& out);

// Reads the `value` property as the kind of one DlmsDataType into `out`
// (`keys` serve the elements of a list).
using ValueReader = BindingStatus (*)(napi_env env, const DataObjectKeys& keys, napi_value value,
                                      std::size_t depth_left, DlmsValue& out);

template <class Kind, auto Convert>
BindingStatus read_number(napi_env env, const DataObjectKeys& /*keys*/, napi_value value,
                          std::size_t /*depth_left*/, DlmsValue& out) {
  ASSIGN_OR_RETURN(const auto number, Convert(env, value));
  // Float32 narrows the double; every other kind has a conversion of its width.
  out.variant.emplace<Kind>(Kind{static_cast<decltype(Kind::value)>(number)});
  return {};
}

template <class Kind>
BindingStatus read_text(napi_env env, const DataObjectKeys& /*keys*/, napi_value value,
                        std::size_t /*depth_left*/, DlmsValue& out) {
  ASSIGN_OR_RETURN(std::string text, to_string(env, value));
  out.variant.emplace<Kind>(Kind{std::move(text)});
  return {};
}

// The bytes are copied; the Buffer is held only while they are.
template <class Kind>
BindingStatus read_bytes(napi_env env, const DataObjectKeys& /*keys*/, napi_value value,
                         std::size_t /*depth_left*/, DlmsValue& out) {
  ASSIGN_OR_RETURN(const BufferArg buffer, to_buffer(env, value));
  const platform::ByteView bytes = buffer.bytes();
  out.variant.emplace<Kind>(Kind{platform::Bytes(bytes.begin(), bytes.end())});
  return {};
}

// The elements are read and converted one at a time, in index order, so that an
// array of huge length (a sparse one) fails at its first bad element instead of
// being fetched whole; room is reserved as to_array does. The nesting limit
// turns a cyclic object graph, or one nested deeper than any value the codec
// accepts, into an error.
template <class Kind>
BindingStatus read_list(napi_env env, const DataObjectKeys& keys, napi_value value,
                        std::size_t depth_left, DlmsValue& out) {
  if (depth_left == 0) return nesting_error();
  ASSIGN_OR_RETURN(const std::uint32_t length, array_length(env, value));
  Kind& list = out.variant.emplace<Kind>();
  list.elements.reserve(std::min(length, kArrayReserveLimit));
  for (std::uint32_t index = 0; index < length; ++index) {
    ASSIGN_OR_RETURN(napi_value element, array_element(env, value, index));
    RETURN_IF_ERROR(
        value_from_js(env, keys, element, depth_left - 1, list.elements.emplace_back()));
  }
  return {};
}

// The reader of each type that JavaScript may give, nullptr for the others.
constexpr ValueReader reader_for(DlmsDataType type) {
  switch (type) {
    case DlmsDataType::Array: return read_list<data::Array>;
    case DlmsDataType::Structure: return read_list<data::Structure>;
    case DlmsDataType::BitString: return read_bytes<data::BitString>;
    case DlmsDataType::Int32: return read_number<data::I32, to_i32>;
    case DlmsDataType::UInt32: return read_number<data::U32, to_u32>;
    case DlmsDataType::OctetString: return read_bytes<data::OctetString>;
    case DlmsDataType::String: return read_text<data::String>;
    case DlmsDataType::StringUTF8: return read_text<data::StringUTF8>;
    case DlmsDataType::Int8: return read_number<data::I8, to_i8>;
    case DlmsDataType::Int16: return read_number<data::I16, to_i16>;
    case DlmsDataType::UInt8: return read_number<data::U8, to_u8>;
    case DlmsDataType::UInt16: return read_number<data::U16, to_u16>;
    case DlmsDataType::Int64: return read_number<data::I64, to_i64>;
    case DlmsDataType::UInt64: return read_number<data::U64, to_u64>;
    case DlmsDataType::Enum: return read_number<data::Enum, to_u8>;
    case DlmsDataType::Float32: return read_number<data::F32, to_f64>;
    case DlmsDataType::Float64: return read_number<data::F64, to_f64>;
    case DlmsDataType::DateTime: return read_bytes<data::DateTime>;
    case DlmsDataType::Date: return read_bytes<data::Date>;
    case DlmsDataType::Time: return read_bytes<data::Time>;
    // Written on output but not read back.
    case DlmsDataType::None:
    case DlmsDataType::Boolean:
    case DlmsDataType::BinaryCodedDesimal:
    case DlmsDataType::CompactArray:
    case DlmsDataType::ByRef:
    case DlmsDataType::RawData:
    // Not received either: data_type_from_code refuses the code 254.
    case DlmsDataType::Unknown: return nullptr;
  }
  return nullptr;
}

// reader_for as a table indexed by the type code, made once at compile time, so
// that each value costs one load and one call instead of a lookup of its type,
// a jump through the switch and then a call. A byte that is no type code casts
// to no member of the switch and gets nullptr too.
constexpr std::array<ValueReader, 256> kReaders = [] {
  std::array<ValueReader, 256> readers{};
  for (std::size_t code = 0; code < readers.size(); ++code) {
    readers[code] = reader_for(static_cast<DlmsDataType>(code));
  }
  return readers;
}();

// Why a code has no reader: it is no data type ("Unknown Data Type code : {}"),
// or its type is not read from JavaScript.
BindingError refusal_of_type(std::uint8_t code) {
  platform::Result<DlmsDataType> type = dlms::data_type_from_code(code);
  if (!type) return convert_to_js_error(std::move(type).error());
  return core_error(errors::unsupported_data_type());
}

BindingError missing_type() {
  return core_error(errors::field_type_not_found());
}

BindingError missing_value() {
  return core_error(errors::field_value_not_found());
}

BindingStatus value_from_js(napi_env env, const DataObjectKeys& keys, napi_value object,
                            std::size_t depth_left, DlmsValue& out) {
  ASSIGN_OR_RETURN(napi_value type_property,
                   get_required_property(env, object, keys.type, missing_type));
  ASSIGN_OR_RETURN(const std::uint8_t code, to_u8(env, type_property));
  const ValueReader reader = kReaders[code];
  if (reader == nullptr) return refusal_of_type(code);
  ASSIGN_OR_RETURN(napi_value value_property,
                   get_required_property(env, object, keys.value, missing_value));
  return reader(env, keys, value_property, depth_left, out);
}

// ------------------------------------------------------------------ DlmsData

BindingError refuse_construction() {
  return generic_failure(errors::cannot_construct_directly());
}

// createAccessParameters(restrictingObject, from, to): the parameters of a
// selective access by range, a structure of the restricting object (a deep
// copy), the two byte strings and an empty list of selected values, as the core
// builds it; its refusal of a restricting object nested too deeply is thrown.
BindingResult<napi_value> create_access_parameters(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<3> call, fetch_args<3>(env, info));
  ASSIGN_OR_RETURN(const dlms::DlmsValue* restricting, unwrap_dlms_data(env, call[0]));
  ASSIGN_OR_RETURN(const BufferArg from, to_buffer(env, call[1]));
  ASSIGN_OR_RETURN(const BufferArg to, to_buffer(env, call[2]));
  ASSIGN_OR_RETURN(DlmsValue parameters,
                   from_core(dlms::build_range_descriptor(*restricting, from.bytes(), to.bytes())));
  return wrap_dlms_data(env, std::move(parameters));
}

// createNapiDataFromObject(object): the value of a DlmsDataObject.
BindingResult<napi_value> create_napi_data_from_object(napi_env env, napi_callback_info info) {
  ASSIGN_OR_RETURN(const CallArgs<1> call, fetch_args<1>(env, info));
  ASSIGN_OR_RETURN(DlmsValue value, data_from_js_object(env, call[0]));
  return wrap_dlms_data(env, std::move(value));
}

constexpr MethodSpec kDlmsDataStatics[] = {
    {"createAccessParameters", js_function<create_access_parameters>},
    {"createNapiDataFromObject", js_function<create_napi_data_from_object>},
};

}  // namespace

BindingResult<napi_value> data_to_js_object(napi_env env, dlms::DlmsValue&& value) {
  ASSIGN_OR_RETURN(DataObjectKeys keys, make_data_object_keys(env));
  ToJs to_js{env, keys, {}};
  return object_to_js(to_js, value);
}

BindingResult<dlms::DlmsValue> data_from_js_object(napi_env env, napi_value object) {
  ASSIGN_OR_RETURN(const DataObjectKeys keys, make_data_object_keys(env));
  DlmsValue value;
  RETURN_IF_ERROR(value_from_js(env, keys, object, dlms::kMaxDlmsValueNesting, value));
  return value;
}

BindingResult<napi_value> wrap_dlms_data(napi_env env, dlms::DlmsValue value) {
  return wrap_native(env, NapiData{std::move(value)});
}

BindingResult<const dlms::DlmsValue*> unwrap_dlms_data(napi_env env, napi_value argument) {
  ASSIGN_OR_RETURN(const NapiData* data, unwrap_argument<NapiData>(env, argument));
  return &data->value;
}

constinit const ClassSpec dlms_data_class{&NapiData::kIdentity,
                                          refusing_constructor<NapiData, refuse_construction>,
                                          {},
                                          kDlmsDataStatics};

}  // namespace napi_bindings
