// A failed system call as an exception: Windows::Error carries the error code
// (here an errno value or a library's code) and the module whose messages
// describe it. Raise it through ThrowWindowsError and its variants, never with
// a bare throw, so that a class registered for the code is thrown instead.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

namespace Windows {

// The module whose message table describes a code; null for the system's own
// messages. Kept for callers that name one; the system's texts are used always.
using ModuleHandle = const void*;

class Error : public DebuggableException {
public:
  explicit Error(std::uint32_t code, ModuleHandle messageModule = nullptr) noexcept;
  // Copies the code and the module; the copy builds its texts anew.
  Error(const Error& other) noexcept;
  Error& operator=(const Error&) = delete;
  ~Error() override = default;

  std::uint32_t Code() const noexcept { return code_; }
  ModuleHandle MessageModule() const noexcept { return messageModule_; }

  // GetMessage as a NUL-terminated text.
  const char* what() const noexcept override;
  // "Windows Error 0x{code}: {system text}". Falls back to the class name
  // text, never throws.
  UTF8Ref GetMessage() const noexcept override;

private:
  std::uint32_t code_;
  ModuleHandle messageModule_;
  mutable AutoUString<UTF8> messageCache_;
  mutable AutoUString<UTF8> whatCache_;
};

}  // namespace Windows

// The system's text for a code, stripped of surrounding blanks, tabs and line
// breaks; "unknown error 0x{code}" when the system has none. The line width
// (0..255) is kept for callers: the system's texts are single short lines.
AutoUString<UTF8> FormatWindowsErrorMessage(std::uint32_t error, unsigned maximumLineWidth,
                                            Windows::ModuleHandle messageModule);

// Throws the exception class registered for a code; it receives the code.
using WindowsErrorThrower = void (*)(std::uint32_t code);

// The process-wide map from an error code to the thrower of its own exception
// class. Fill it before the program starts its threads: reads take no lock.
class WindowsErrorThrowers {
public:
  // Adds the thrower of a code, or replaces the one registered before.
  static void Register(std::uint32_t code, WindowsErrorThrower thrower);
  // The thrower of a code, or null when none is registered.
  static WindowsErrorThrower Find(std::uint32_t code) noexcept;
};

// Throws through the thrower registered for the error's code, or a copy of the
// error itself when there is none (or the thrower returned).
[[noreturn]] void ThrowWindowsError(const Windows::Error& error);

// For functions that return their error code: throws unless the code is 0.
void ThrowWindowsErrorIfNonZero(std::uint32_t code, Windows::ModuleHandle messageModule = nullptr);

// For result codes whose negative values are failures.
void ThrowWindowsErrorIfNegative(std::int32_t code, Windows::ModuleHandle messageModule = nullptr);

// Throws for the calling thread's last error (errno). Returns normally when it
// is 0, even if the call reported a failure: the caller then goes on.
void ThrowLastWindowsError(Windows::ModuleHandle messageModule = nullptr);

// For calls that return a success flag and leave the reason in errno.
void ThrowLastWindowsErrorIfFalse(bool succeeded, Windows::ModuleHandle messageModule = nullptr);
