// The root of the failures of calls into the cryptographic library. The class
// says what failed; the text says why: the reasons waiting on the calling
// thread's library error queue, read (and so removed) at the first what().
// Call what() on the throwing thread before any further library call there.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>
#include <string>
#include <string_view>

// A thread's queue of library error codes, oldest first.
class OpenSSLErrorQueue {
public:
  virtual ~OpenSSLErrorQueue() = default;
  // Removes and returns the oldest code; 0 when the queue is empty.
  virtual unsigned long TakeOldest() = 0;
  // The oldest code, left in place; 0 when the queue is empty.
  virtual unsigned long PeekOldest() = 0;
  // The library's reason string for a code; null when it has none.
  virtual const char* ReasonString(unsigned long code) = 0;
};

// The queue that what() reads on this thread: the library's own unless a
// ScopedOpenSSLErrorQueue stands in for it.
OpenSSLErrorQueue& CurrentThreadOpenSSLErrorQueue();

// Stands in for the library's queue on the constructing thread while it lives.
class ScopedOpenSSLErrorQueue {
public:
  explicit ScopedOpenSSLErrorQueue(OpenSSLErrorQueue& queue) noexcept;
  ScopedOpenSSLErrorQueue(const ScopedOpenSSLErrorQueue&) = delete;
  ScopedOpenSSLErrorQueue& operator=(const ScopedOpenSSLErrorQueue&) = delete;
  ~ScopedOpenSSLErrorQueue();

private:
  OpenSSLErrorQueue* previous_;
};

// The parts of a packed error code: the library in bits 23..30 and the reason
// in the low 23 bits; a code with bit 31 set is an operating-system error
// whose library is the system library and whose reason is the errno value.
inline constexpr unsigned long kOpenSSLSystemErrorFlag = 0x80000000UL;
inline constexpr int kOpenSSLSystemLibrary = 2;
constexpr int OpenSSLErrorLibrary(unsigned long code) noexcept {
  if ((code & kOpenSSLSystemErrorFlag) != 0) return kOpenSSLSystemLibrary;
  return static_cast<int>((code >> 23) & 0xFFUL);
}
constexpr int OpenSSLErrorReason(unsigned long code) noexcept {
  if ((code & kOpenSSLSystemErrorFlag) != 0) return static_cast<int>(code & 0x7FFFFFFFUL);
  return static_cast<int>(code & 0x7FFFFFUL);
}

// The library's reason text for one code, or, when it has none,
// "Error reason string is null, code = <code in decimal>.\n".
std::string ErrorReasonText(unsigned long code);

// Empties the queue into one text: the reason texts oldest first joined by
// "; ", then " (", the class name and ")"; just the class name when the
// queue is empty.
std::string TakeQueuedErrorText(OpenSSLErrorQueue& queue, std::string_view className);

class OpenSSLError : public DebuggableException {
public:
  OpenSSLError() = default;
  OpenSSLError(const OpenSSLError&) = default;  // carries a text already read
  OpenSSLError& operator=(const OpenSSLError&) = delete;
  ~OpenSSLError() override = default;

  // Reads this thread's queue at the first call; later calls return that text.
  const char* what() const noexcept override;
  // what() as UTF-8; never throws.
  UTF8Ref GetMessage() const noexcept override;

private:
  mutable std::string text_;  // empty until the first what()
};
