#include "Shared/Portable/Charsets/ICUResult.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <unicode/uclean.h>
#include <unicode/utypes.h>

ICUResult::ICUResult(std::int32_t code, UTF8Ref callName) : code_(code), callName_(callName) {}

ICUResult::ICUResult(const ICUResult& other)
    : DebuggableException(other), code_(other.code_), callName_(other.callName_) {}

ICUResult& ICUResult::operator=(const ICUResult& other) {
  code_ = other.code_;
  callName_ = other.callName_;
  description_.clear();
  return *this;
}

const char* ICUResult::what() const noexcept {
  try {
    description_ = Describe().ToStdString();
    return description_.c_str();
  } catch (...) {
    return DebuggableException::what();
  }
}

UTF8Ref ICUResult::GetMessage() const noexcept {
  const char* text = what();
  return UTF8Ref(std::string_view(text));
}

bool ICUResult::IsSuccess() const noexcept { return code_ <= 0; }

std::int64_t ICUResult::Code() const noexcept { return code_; }

AutoUString<UTF8> ICUResult::ErrorName() const {
  return AutoUString<UTF8>(UTF8Ref(std::string_view(u_errorName(static_cast<UErrorCode>(code_)))));
}

AutoUString<UTF8> ICUResult::Describe() const {
  AutoUString<UTF8> text(UTF8Ref("UErrorCode="));
  text.Append(FormatDecimalU32(static_cast<std::uint32_t>(code_), 1).Ref());
  text.Append(UTF8Ref(" ["));
  text.Append(ErrorName().Ref());
  text.Append(']');
  if (!callName_.Empty()) {
    text.Append(UTF8Ref(" in "));
    text.Append(callName_.Ref());
  }
  return text;
}

void InitializeICU() {
  UErrorCode error = U_ZERO_ERROR;
  u_init(&error);
  if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("u_init"));
}
