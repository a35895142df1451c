#include "Shared/Portable/Exceptions/CaughtException.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <thread>
#include <typeindex>

namespace {

std::unique_ptr<CaughtException> CaptureThrown(const std::function<void()>& thrower) {
  try {
    thrower();
  } catch (...) {
    return CaughtException::Capture();
  }
  ADD_FAILURE() << "nothing was thrown";
  return nullptr;
}

// What Rethrow throws: its exact class and its what() text.
struct Rethrown {
  std::type_index type = typeid(void);
  std::string what;
};

Rethrown RethrowOf(const CaughtException& caught) {
  try {
    caught.Rethrow();
  } catch (const std::exception& e) {
    return {typeid(e), e.what()};
  } catch (...) {
    ADD_FAILURE() << "Rethrow threw something that is no std::exception";
  }
  return {};
}

class DerivedWindowsError : public Windows::Error {
public:
  using Windows::Error::Error;
};

TEST(CaughtException, EachClassComesBackAsItsCopiersClass) {
  struct Case {
    const char* name;
    std::function<void()> thrower;
    std::type_index rethrownType;
    std::string what;
  } cases[] = {
      {"standard exception", [] { throw std::bad_alloc(); }, typeid(CopiedStdException), std::bad_alloc().what()},
      {"runtime error", [] { throw std::runtime_error("lost"); }, typeid(CopiedStdException), "lost"},
      {"own class without copier", [] { throw NoMoreData(); }, typeid(CopiedStdException), "class NoMoreData"},
      {"raw integer", [] { throw 42; }, typeid(ExceptionCannotBeCopied), "class ExceptionCannotBeCopied"},
      {"uncopyable again", [] { throw ExceptionCannotBeCopied(); }, typeid(ExceptionCannotBeCopied),
       "class ExceptionCannotBeCopied"},
      {"stop request", [] { throw StopRequest(); }, typeid(StopRequest), "class StopRequest"},
      {"Windows error", [] { throw Windows::Error(0x7fff1234); }, typeid(Windows::Error),
       "Windows Error 0x7fff1234: unknown error 0x7fff1234"},
      {"subclass of Windows error", [] { throw DerivedWindowsError(0x7fff1234); }, typeid(Windows::Error),
       "Windows Error 0x7fff1234: unknown error 0x7fff1234"},
  };
  for (const auto& c : cases) {
    const auto caught = CaptureThrown(c.thrower);
    ASSERT_NE(caught, nullptr) << c.name;
    const Rethrown rethrown = RethrowOf(*caught);
    EXPECT_EQ(rethrown.type, c.rethrownType) << c.name;
    EXPECT_EQ(rethrown.what, c.what) << c.name;
    EXPECT_EQ(std::string(caught->What()), c.what) << c.name;
  }
}

TEST(CaughtException, WindowsErrorRethrownOnAnotherThreadKeepsCodeModuleAndText) {
  static const int module = 0;
  const Windows::Error original(EACCES, &module);
  const auto caught = CaptureThrown([] { throw DerivedWindowsError(EACCES, &module); });
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught->GetMessage().ToStdString(), original.GetMessage().ToStdString());

  std::uint32_t code = 0;
  Windows::ModuleHandle messageModule = nullptr;
  std::string text;
  std::thread other([&] {
    try {
      caught->Rethrow();
    } catch (const Windows::Error& e) {
      code = e.Code();
      messageModule = e.MessageModule();
      text = e.GetMessage().ToStdString();
    }
  });
  other.join();
  EXPECT_EQ(code, static_cast<std::uint32_t>(EACCES));
  EXPECT_EQ(messageModule, &module);
  EXPECT_EQ(text, original.GetMessage().ToStdString());
}

class CopierBase : public DebuggableException {};
class CopierDerived : public CopierBase {};

TEST(CaughtException, RegisteringACopierAgainKeepsItsPlace) {
  // Were the derived class's copier appended again, it would be tried before
  // the base's and the capture would keep the derived class.
  RegisterExceptionCopierFor<CopierDerived>();
  RegisterExceptionCopierFor<CopierBase>();
  RegisterExceptionCopierFor<CopierDerived>();
  const auto caught = CaptureThrown([] { throw CopierDerived(); });
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(RethrowOf(*caught).type, std::type_index(typeid(CopierBase)));
}

TEST(CaughtExceptionHolder, HoldsTheLastFailureUntilCleared) {
  CaughtExceptionHolder holder;
  EXPECT_FALSE(holder.Failed());
  EXPECT_EQ(holder.Exception(), nullptr);

  try {
    throw std::runtime_error("first");
  } catch (...) {
    holder.CaptureCurrent();
  }
  try {
    throw StopRequest();
  } catch (...) {
    holder.CaptureCurrent();
  }
  ASSERT_TRUE(holder.Failed());
  ASSERT_NE(holder.Exception(), nullptr);
  EXPECT_THROW(holder.Exception()->Rethrow(), StopRequest);

  holder.Clear();
  EXPECT_FALSE(holder.Failed());
  EXPECT_EQ(holder.Exception(), nullptr);
}

TEST(CaughtException, CaptureOutsideAHandlerHoldsExceptionCannotBeCopied) {
  const auto caught = CaughtException::Capture();
  EXPECT_EQ(RethrowOf(*caught).type, std::type_index(typeid(ExceptionCannotBeCopied)));
}

}  // namespace
