// The error value shared by every subsystem.
//
// An ErrorReport carries one message, the source location where it was made,
// and optionally the report it wraps (its cause). Only the outermost message is
// the report's text: wrapping a failure with a context message hides the inner
// message from whoever reads the text, which is how the protocol layers give a
// caller one fixed sentence for a whole family of failures.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What kind of failure a report stands for. Almost every failure is a plain
// `Failure`; `EndOfInput` marks a read that ran past the bytes available, which
// some decoders must tell apart from other failures (an A-XDR array keeps going
// after a bad element, but never after running out of input).
enum class ErrorKind { Failure, EndOfInput };

class ErrorReport {
 public:
  explicit ErrorReport(std::string message, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE())
      : message_(std::move(message)), file_(file), line_(line) {}

  ErrorReport(ErrorKind kind, std::string message, const char* file = __builtin_FILE(),
              int line = __builtin_LINE())
      : message_(std::move(message)), file_(file), line_(line), kind_(kind) {}

  ErrorReport(ErrorReport&&) noexcept = default;
  ErrorReport& operator=(ErrorReport&&) noexcept = default;
  ErrorReport(const ErrorReport&) = delete;
  ErrorReport& operator=(const ErrorReport&) = delete;
  ~ErrorReport() = default;

  // The text shown to a caller: this report's own message, never its causes'.
  [[nodiscard]] const std::string& text() const { return message_; }
  [[nodiscard]] const char* file() const { return file_; }
  [[nodiscard]] int line() const { return line_; }
  [[nodiscard]] bool is_end_of_input() const { return kind_ == ErrorKind::EndOfInput; }
  [[nodiscard]] const ErrorReport* cause() const { return cause_.get(); }

  // Wraps this report: the context message becomes the new outermost message and
  // this report its cause. The kind of the wrapper is a plain failure.
  [[nodiscard]] ErrorReport with_context(std::string context, const char* file = __builtin_FILE(),
                                         int line = __builtin_LINE()) &&;
  // The same with a context report made beforehand (a message function's
  // report, located where it was made); `context` must have no cause of its own.
  [[nodiscard]] ErrorReport with_context(ErrorReport context) &&;

  // Every message of the chain, outermost first, joined by ": " (diagnostics only).
  [[nodiscard]] std::string chain_text() const;

 private:
  std::string message_;
  const char* file_;
  int line_;
  ErrorKind kind_ = ErrorKind::Failure;
  std::unique_ptr<ErrorReport> cause_;
};

// Makes a report of a running-out-of-input failure.
[[nodiscard]] ErrorReport end_of_input(std::string message, const char* file = __builtin_FILE(),
                                       int line = __builtin_LINE());

}  // namespace platform
