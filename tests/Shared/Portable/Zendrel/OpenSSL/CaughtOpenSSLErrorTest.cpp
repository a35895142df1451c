// Failures of the cryptographic layer carried from one thread to another.
#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLError.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

class OneReasonQueue final : public OpenSSLErrorQueue {
public:
  unsigned long TakeOldest() override { return std::exchange(code_, 0UL); }
  unsigned long PeekOldest() override { return code_; }
  const char* ReasonString(unsigned long) override { return "signature failure"; }

private:
  unsigned long code_ = (33UL << 23) | 105UL;
};

template <class Thrown>
std::unique_ptr<CaughtException> CaptureWithText(std::string& text) {
  OneReasonQueue queue;
  const ScopedOpenSSLErrorQueue standIn(queue);
  try {
    throw Thrown();
  } catch (const OpenSSLError& error) {
    text = error.what();
    return CaughtException::Capture();
  }
}

// Rethrows on a thread of its own, where the library's queue holds nothing.
template <class Expected>
std::string RethrownText(const CaughtException& caught) {
  std::string text = "not thrown as expected";
  std::thread([&] {
    try {
      caught.Rethrow();
    } catch (const Expected& error) {
      text = error.what();
    } catch (...) {
    }
  }).join();
  return text;
}

TEST(CaughtOpenSSLError, SignatureFailureIsCopiableFromProgramStartWithItsText) {
  // No registration here: the copier was registered when the program started.
  std::string text;
  const auto caught = CaptureWithText<PKCS7SignatureVerifyFailed>(text);
  EXPECT_EQ(text, "signature failure (class PKCS7SignatureVerifyFailed)");
  EXPECT_EQ(RethrownText<PKCS7SignatureVerifyFailed>(*caught), text);
  EXPECT_STREQ(caught->What(), text.c_str());
}

TEST(CaughtOpenSSLError, ClassWithoutCopierComesBackAsItsText) {
  std::string text;
  const auto caught = CaptureWithText<SSL_read_Failed>(text);
  EXPECT_EQ(RethrownText<CopiedStdException>(*caught), "signature failure (class SSL_read_Failed)");
}

}  // namespace
