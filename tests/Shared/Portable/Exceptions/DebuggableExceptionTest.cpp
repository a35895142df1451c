#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Outer {
class NamedFailure : public DebuggableException {};
}  // namespace Outer

class FailureWithMessage : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

class FailureWithOwnText : public ExceptionPL {
public:
  FailureWithOwnText() : ExceptionPL("stored") {}
  UTF8Ref GetMessage() const noexcept override { return UTF8Ref("described by the subclass"); }
};

std::string Text(UTF8Ref text) { return text.ToStdString(); }

TEST(DebuggableException, TextIsTheMostDerivedClassName) {
  const RequiredValueWouldOverflow overflow;
  const DebuggableException& base = overflow;
  EXPECT_STREQ(base.what(), "class RequiredValueWouldOverflow");
  EXPECT_EQ(Text(base.GetMessage()), "class RequiredValueWouldOverflow");

  const Outer::NamedFailure named;
  EXPECT_EQ(std::string(named.what()).rfind("class "), 0u);
  EXPECT_NE(std::string(named.what()).find("Outer::NamedFailure"), std::string::npos);
}

TEST(ExceptionPL, EmptyMessageReportsTheClassName) {
  const FailureWithMessage nullText(static_cast<const char*>(nullptr));
  const FailureWithMessage emptyRange{UTF8Ref()};
  const ExceptionPL* const fromNull = &nullText;
  const ExceptionPL* const fromEmptyRange = &emptyRange;
  for (const ExceptionPL* e : {fromNull, fromEmptyRange}) {
    EXPECT_NE(std::string(e->what()).find("FailureWithMessage"), std::string::npos);
    EXPECT_EQ(Text(e->GetMessage()), e->what());
  }
}

TEST(ExceptionPL, MessageSurvivesCopyAndOverridesReachWhat) {
  const FailureWithMessage original("disk full");
  const FailureWithMessage copy(original);
  EXPECT_STREQ(copy.what(), "disk full");
  EXPECT_EQ(Text(copy.GetMessage()), "disk full");

  const FailureWithOwnText own;
  const std::exception& asStd = own;
  EXPECT_STREQ(asStd.what(), "described by the subclass");
}

TEST(ExceptionPL, UTF16MessageIsConvertedToUTF8) {
  EXPECT_STREQ(FailureWithMessage(u"caf\u00e9 \xd83d\xde00").what(), "caf\xc3\xa9 \xf0\x9f\x98\x80");
  EXPECT_NE(std::string(FailureWithMessage(static_cast<const char16_t*>(nullptr)).what()).find("FailureWithMessage"),
            std::string::npos);
  // A broken message still gives the exception it was meant for.
  EXPECT_STREQ(FailureWithMessage(u"bad \xd800!").what(), "bad \xef\xbf\xbd!");
}

}  // namespace
