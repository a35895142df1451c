#include "Shared/Portable/Exceptions/WindowsError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

namespace {

std::string Text(UTF8Ref text) { return text.ToStdString(); }

// Runs the call and gives the code of the Windows::Error it throws, if any.
template <class Call>
std::optional<std::uint32_t> ThrownCode(Call call) {
  try {
    call();
  } catch (const Windows::Error& e) {
    return e.Code();
  }
  return std::nullopt;
}

TEST(WindowsError, MessageNamesTheCodeInHexAndTheSystemText) {
  struct Case {
    std::uint32_t code;
    std::string message;
  } cases[] = {
      {EACCES, "Windows Error 0xd: Permission denied"},
      {ENOENT, "Windows Error 0x2: No such file or directory"},
      {0x7fff1234, "Windows Error 0x7fff1234: unknown error 0x7fff1234"},
      {0x80004005, "Windows Error 0x80004005: unknown error 0x80004005"},
  };
  for (const auto& c : cases) {
    const Windows::Error error(c.code);
    EXPECT_EQ(Text(error.GetMessage()), c.message);
    EXPECT_EQ(error.what(), c.message);  // the text holds no NUL byte: it goes into logs and answers
    // A copy starts without the texts and builds the same ones.
    const Windows::Error copy(error);
    EXPECT_STREQ(copy.what(), error.what());
    EXPECT_EQ(copy.Code(), c.code);
  }
}

TEST(WindowsError, UnknownCodeHasItsOwnText) {
  EXPECT_EQ(Text(FormatWindowsErrorMessage(0, 0, nullptr)), "Success");
  EXPECT_EQ(Text(FormatWindowsErrorMessage(4000, 0, nullptr)), "unknown error 0xfa0");
}

TEST(WindowsError, CopyKeepsCodeAndModule) {
  static const int module = 0;
  const Windows::Error error(5, &module);
  const Windows::Error copy(error);
  EXPECT_EQ(copy.Code(), 5u);
  EXPECT_EQ(copy.MessageModule(), &module);
}

TEST(WindowsError, ConditionalThrowers) {
  EXPECT_EQ(ThrownCode([] { ThrowWindowsErrorIfNonZero(0); }), std::nullopt);
  EXPECT_EQ(ThrownCode([] { ThrowWindowsErrorIfNonZero(ENOENT); }), std::optional<std::uint32_t>(ENOENT));

  EXPECT_EQ(ThrownCode([] { ThrowWindowsErrorIfNegative(0); }), std::nullopt);
  EXPECT_EQ(ThrownCode([] { ThrowWindowsErrorIfNegative(5); }), std::nullopt);
  try {
    ThrowWindowsErrorIfNegative(static_cast<std::int32_t>(0x80070005));
    ADD_FAILURE() << "a negative code must throw";
  } catch (const Windows::Error& e) {
    EXPECT_EQ(e.Code(), 0x80070005u);
    EXPECT_EQ(std::string(e.what()).rfind("Windows Error 0x80070005: ", 0), 0u) << e.what();
  }
}

TEST(WindowsError, LastErrorThrowsOnlyWhenSet) {
  errno = 0;
  EXPECT_EQ(ThrownCode([] { ThrowLastWindowsError(); }), std::nullopt);
  EXPECT_EQ(ThrownCode([] { ThrowLastWindowsErrorIfFalse(false); }), std::nullopt);

  errno = EACCES;
  EXPECT_EQ(ThrownCode([] { ThrowLastWindowsErrorIfFalse(true); }), std::nullopt);
  errno = EACCES;
  EXPECT_EQ(ThrownCode([] { ThrowLastWindowsErrorIfFalse(false); }), std::optional<std::uint32_t>(EACCES));
  errno = EBADF;
  EXPECT_EQ(ThrownCode([] { ThrowLastWindowsError(); }), std::optional<std::uint32_t>(EBADF));
}

// Codes of their own, so that the process-wide registrations touch no other test.
constexpr std::uint32_t RegisteredCode = 0x7ffe0001;
constexpr std::uint32_t ReturningThrowerCode = 0x7ffe0002;

class FirstRegisteredError : public Windows::Error {
public:
  using Windows::Error::Error;
};
class SecondRegisteredError : public Windows::Error {
public:
  using Windows::Error::Error;
};

TEST(WindowsErrorThrowers, RegisteredThrowerIsUsedAndCanBeReplaced) {
  WindowsErrorThrowers::Register(RegisteredCode, [](std::uint32_t code) { throw FirstRegisteredError(code); });
  EXPECT_THROW(ThrowWindowsErrorIfNonZero(RegisteredCode), FirstRegisteredError);
  // A code without a thrower still gives the plain class.
  try {
    ThrowWindowsErrorIfNonZero(RegisteredCode + 100);
  } catch (const Windows::Error& e) {
    EXPECT_EQ(typeid(e), typeid(Windows::Error));
  }

  WindowsErrorThrowers::Register(RegisteredCode, [](std::uint32_t code) { throw SecondRegisteredError(code); });
  try {
    ThrowWindowsError(Windows::Error(RegisteredCode));
    ADD_FAILURE() << "ThrowWindowsError returned";
  } catch (const Windows::Error& e) {
    EXPECT_EQ(typeid(e), typeid(SecondRegisteredError));
    EXPECT_EQ(e.Code(), RegisteredCode);
  }
}

TEST(WindowsErrorThrowers, ThrowerThatReturnsFallsBackToThePlainError) {
  WindowsErrorThrowers::Register(ReturningThrowerCode, [](std::uint32_t) {});
  try {
    ThrowWindowsError(Windows::Error(ReturningThrowerCode));
    ADD_FAILURE() << "ThrowWindowsError returned";
  } catch (const Windows::Error& e) {
    EXPECT_EQ(typeid(e), typeid(Windows::Error));
    EXPECT_EQ(e.Code(), ReturningThrowerCode);
  }
}

}  // namespace
