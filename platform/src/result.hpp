// Value-or-error results for code built without exceptions.
//
// Result<T> has the shape of std::expected<T, ErrorReport>, which this toolchain
// cannot use everywhere (clang 14 lacks <expected>). Result<void> (alias Status)
// carries success or an ErrorReport. Test a result before reading its value:
// value() on a failed result is a programming error and aborts.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/src/error_report.hpp"

namespace platform {

template <class T>
class [[nodiscard]] Result {
  static_assert(!std::is_same_v<std::remove_cv_t<T>, ErrorReport>);

 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(ErrorReport error)                                              // NOLINT: implicit
      : state_(std::in_place_index<1>, std::move(error)) {}

  [[nodiscard]] bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  [[nodiscard]] T& value() & { return *checked_value(); }
  [[nodiscard]] const T& value() const& { return *checked_value(); }
  [[nodiscard]] T&& value() && { return std::move(*checked_value()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return checked_value(); }
  const T* operator->() const { return checked_value(); }

  [[nodiscard]] ErrorReport& error() & { return *checked_error(); }
  [[nodiscard]] const ErrorReport& error() const& { return *checked_error(); }
  [[nodiscard]] ErrorReport&& error() && { return std::move(*checked_error()); }

 private:
  [[nodiscard]] T* checked_value() {
    T* value = std::get_if<0>(&state_);
    if (value == nullptr) std::abort();
    return value;
  }
  [[nodiscard]] const T* checked_value() const {
    const T* value = std::get_if<0>(&state_);
    if (value == nullptr) std::abort();
    return value;
  }
  [[nodiscard]] ErrorReport* checked_error() {
    ErrorReport* error = std::get_if<1>(&state_);
    if (error == nullptr) std::abort();
    return error;
  }
  [[nodiscard]] const ErrorReport* checked_error() const {
    const ErrorReport* error = std::get_if<1>(&state_);
    if (error == nullptr) std::abort();
    return error;
  }

  std::variant<T, ErrorReport> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(ErrorReport error) : error_(std::move(error)) {}  // NOLINT: implicit

  [[nodiscard]] bool has_value() const { return !error_.has_value(); }
  explicit operator bool() const { return has_value(); }

  [[nodiscard]] ErrorReport& error() & { return checked_error(); }
  [[nodiscard]] const ErrorReport& error() const& {
    if (!error_) std::abort();
    return *error_;
  }
  [[nodiscard]] ErrorReport&& error() && { return std::move(checked_error()); }

 private:
  [[nodiscard]] ErrorReport& checked_error() {
    if (!error_) std::abort();
    return *error_;
  }
  std::optional<ErrorReport> error_;
};

using Status = Result<void>;

[[nodiscard]] inline Status ok() {
  return {};
}

// Wraps the error of a failed result with a context message; passes success through.
template <class T>
[[nodiscard]] Result<T> with_context(Result<T> result, std::string context,
                                     const char* file = __builtin_FILE(),
                                     int line = __builtin_LINE()) {
  if (result) return result;
  return std::move(result).error().with_context(std::move(context), file, line);
}

// The same with a context report made beforehand.
template <class T>
[[nodiscard]] Result<T> with_context(Result<T> result, ErrorReport context) {
  if (result) return result;
  return std::move(result).error().with_context(std::move(context));
}

}  // namespace platform

#define PLATFORM_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_INNER(a, b)

// The two propagation helpers, the only macros of the core.
//
// ASSIGN_OR_RETURN(lhs, expr): evaluates `expr` (a Result<T>); on failure returns
// its error from the enclosing function, on success declares or assigns `lhs`
// from its value: `ASSIGN_OR_RETURN(auto length, reader.read_u8());`.
#define ASSIGN_OR_RETURN(lhs, expr)                               \
  auto PLATFORM_CONCAT(result_, __LINE__) = (expr);               \
  if (!PLATFORM_CONCAT(result_, __LINE__))                        \
    return std::move(PLATFORM_CONCAT(result_, __LINE__)).error(); \
  lhs = std::move(PLATFORM_CONCAT(result_, __LINE__)).value()  // NOLINT(bugprone-macro-parentheses)

// Evaluates `expr` (a Status or any Result) and returns its error on failure.
#define RETURN_IF_ERROR(expr)                                      \
  do {                                                             \
    auto status_of_call = (expr);                                  \
    if (!status_of_call) return std::move(status_of_call).error(); \
  } while (false)
