#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

WindowsCharacterSetResult::WindowsCharacterSetResult(std::uint32_t windowsError, UTF8Ref callName,
                                                     UTF8Ref invalidSequence)
    : CharacterSetResult(0, callName, invalidSequence), windowsError_(windowsError) {}

bool WindowsCharacterSetResult::IsSuccess() const noexcept { return windowsError_ == 0; }

std::int64_t WindowsCharacterSetResult::Code() const noexcept { return windowsError_; }

AutoUString<UTF8> WindowsCharacterSetResult::ErrorName() const {
  AutoUString<UTF8> text = FormatWindowsErrorMessage(windowsError_, 0, nullptr);
  // Only the first line of a system text names the error.
  text.SetEnd(text.Begin() + (FindText(text.Ref(), UTF8Ref("\r\n")) - text.Begin()));
  return text;
}

AutoUString<UTF8> WindowsCharacterSetResult::Describe() const {
  AutoUString<UTF8> text(UTF8Ref("WindowsCharacterSetResult: Error "));
  text.Append(FormatDecimalU32(windowsError_, 1).Ref());
  text.Append(UTF8Ref(" ("));
  text.Append(ErrorName().Ref());
  text.Append(')');
  if (!CallName().Empty()) {
    text.Append(UTF8Ref(" in "));
    text.Append(CallName());
  }
  return text;
}
