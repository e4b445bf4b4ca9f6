#include "platform/src/error_report.hpp"

namespace platform {

ErrorReport ErrorReport::with_context(std::string context, const char* file, int line) && {
  ErrorReport outer(std::move(context), file, line);
  outer.cause_ = std::make_unique<ErrorReport>(std::move(*this));
  return outer;
}

ErrorReport ErrorReport::with_context(ErrorReport context) && {
  context.cause_ = std::make_unique<ErrorReport>(std::move(*this));
  return context;
}

std::string ErrorReport::chain_text() const {
  std::string text = message_;
  for (const ErrorReport* inner = cause_.get(); inner != nullptr; inner = inner->cause_.get()) {
    text += ": ";
    text += inner->message_;
  }
  return text;
}

ErrorReport end_of_input(std::string message, const char* file, int line) {
  return {ErrorKind::EndOfInput, std::move(message), file, line};
}

}  // namespace platform
