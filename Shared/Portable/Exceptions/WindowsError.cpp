#include "Shared/Portable/Exceptions/WindowsError.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <string.h>  // strerror_r and strerrorname_np, GNU forms

namespace {

// Lower-case hexadecimal digits without leading zeros, at least one.
FixedCapacityText<8> HexDigits(std::uint32_t value) { return FormatHexU32(value, 1); }

bool IsSurroundingSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

UTF8Ref StripSurroundingSpace(UTF8Ref text) {
  while (!text.Empty() && IsSurroundingSpace(*text.begin)) ++text.begin;
  while (!text.Empty() && IsSurroundingSpace(text.end[-1])) --text.end;
  return text;
}

std::map<std::uint32_t, WindowsErrorThrower>& Throwers() {
  static auto* throwers = new std::map<std::uint32_t, WindowsErrorThrower>();  // lives to process exit
  return *throwers;
}

}  // namespace

namespace Windows {

Error::Error(std::uint32_t code, ModuleHandle messageModule) noexcept : code_(code), messageModule_(messageModule) {}

Error::Error(const Error& other) noexcept
    : DebuggableException(other), code_(other.code_), messageModule_(other.messageModule_) {}

UTF8Ref Error::GetMessage() const noexcept {
  try {
    if (messageCache_.Empty()) {
      const auto digits = HexDigits(code_);
      const auto systemText = FormatWindowsErrorMessage(code_, 0, messageModule_);
      auto message = FormatUString("Windows Error 0x{err}: {msg}", digits.Ref(), systemText.Ref());
      messageCache_.MoveAssign(message);
    }
    return messageCache_.Ref();
  } catch (...) {
    return UTF8Ref(ClassNameText());
  }
}

const char* Error::what() const noexcept {
  try {
    if (whatCache_.Empty()) {
      AutoUString<UTF8> text(GetMessage());
      text.Append('\0');
      whatCache_.MoveAssign(text);
    }
    return whatCache_.Begin();
  } catch (...) {
    return ClassNameText().c_str();
  }
}

}  // namespace Windows

AutoUString<UTF8> FormatWindowsErrorMessage(std::uint32_t error, unsigned /*maximumLineWidth*/,
                                            Windows::ModuleHandle /*messageModule*/) {
  // The code is read as an errno value. glibc writes "Unknown error N" for a
  // value it has no text for, possibly translated, so ask for the name instead.
  const int number = static_cast<int>(error);
  if (strerrorname_np(number) != nullptr) {
    char buffer[256];
    const UTF8Ref text = StripSurroundingSpace(UTF8Ref(std::string_view(strerror_r(number, buffer, sizeof buffer))));
    if (!text.Empty()) return AutoUString<UTF8>(text);
  }
  AutoUString<UTF8> unknown(UTF8Ref("unknown error 0x"));
  unknown.Append(HexDigits(error).Ref());
  return unknown;
}

void WindowsErrorThrowers::Register(std::uint32_t code, WindowsErrorThrower thrower) { Throwers()[code] = thrower; }

WindowsErrorThrower WindowsErrorThrowers::Find(std::uint32_t code) noexcept {
  const auto& throwers = Throwers();
  const auto found = throwers.find(code);
  return found == throwers.end() ? nullptr : found->second;
}

void ThrowWindowsError(const Windows::Error& error) {
  if (const auto thrower = WindowsErrorThrowers::Find(error.Code())) thrower(error.Code());
  throw Windows::Error(error);
}

void ThrowWindowsErrorIfNonZero(std::uint32_t code, Windows::ModuleHandle messageModule) {
  if (code != 0) ThrowWindowsError(Windows::Error(code, messageModule));
}

void ThrowWindowsErrorIfNegative(std::int32_t code, Windows::ModuleHandle messageModule) {
  if (code < 0) ThrowWindowsError(Windows::Error(static_cast<std::uint32_t>(code), messageModule));
}

void ThrowLastWindowsError(Windows::ModuleHandle messageModule) {
  const int lastError = errno;
  if (lastError != 0) ThrowWindowsError(Windows::Error(static_cast<std::uint32_t>(lastError), messageModule));
}

void ThrowLastWindowsErrorIfFalse(bool succeeded, Windows::ModuleHandle messageModule) {
  if (!succeeded) ThrowLastWindowsError(messageModule);
}
