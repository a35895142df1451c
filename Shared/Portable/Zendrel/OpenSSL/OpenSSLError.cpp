#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLError.h"

#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <string>

namespace {

// The bound library's queue. Before the library is bound there is nothing
// queued, so a failure raised then reads as its class name.
class LibraryErrorQueue final : public OpenSSLErrorQueue {
public:
  unsigned long TakeOldest() override {
    try {
      return Crypto::ERR_get_error();
    } catch (const OpenSSLNotInitialized&) {
      return 0;
    }
  }
  unsigned long PeekOldest() override {
    try {
      return Crypto::ERR_peek_error();
    } catch (const OpenSSLNotInitialized&) {
      return 0;
    }
  }
  const char* ReasonString(unsigned long code) override {
    try {
      return Crypto::ERR_reason_error_string(code);
    } catch (const OpenSSLNotInitialized&) {
      return nullptr;
    }
  }
};

thread_local OpenSSLErrorQueue* standIn = nullptr;

}  // namespace

OpenSSLErrorQueue& CurrentThreadOpenSSLErrorQueue() {
  static LibraryErrorQueue library;
  return standIn ? *standIn : library;
}

ScopedOpenSSLErrorQueue::ScopedOpenSSLErrorQueue(OpenSSLErrorQueue& queue) noexcept : previous_(standIn) {
  standIn = &queue;
}

ScopedOpenSSLErrorQueue::~ScopedOpenSSLErrorQueue() { standIn = previous_; }

std::string ErrorReasonText(unsigned long code) {
  if (const char* reason = CurrentThreadOpenSSLErrorQueue().ReasonString(code)) return reason;
  return "Error reason string is null, code = " + std::to_string(code) + ".\n";
}

std::string TakeQueuedErrorText(OpenSSLErrorQueue& queue, std::string_view className) {
  unsigned long code = queue.TakeOldest();
  if (code == 0) return std::string(className);
  std::string text = ErrorReasonText(code);
  while ((code = queue.TakeOldest()) != 0) {
    text += "; ";
    text += ErrorReasonText(code);
  }
  text += " (";
  text += className;
  text += ')';
  return text;
}

const char* OpenSSLError::what() const noexcept {
  if (text_.empty()) {
    try {
      text_ = TakeQueuedErrorText(CurrentThreadOpenSSLErrorQueue(), ClassNameText());
    } catch (...) {
      // Out of memory while building the text: the class name still says what failed.
      return ClassNameText().c_str();
    }
  }
  return text_.c_str();
}

UTF8Ref OpenSSLError::GetMessage() const noexcept { return UTF8Ref(std::string_view(what())); }
