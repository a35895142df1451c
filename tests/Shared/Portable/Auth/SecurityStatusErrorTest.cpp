#include "Shared/Portable/Auth/SecurityStatusError.h"

#include <gssapi/gssapi.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CheckSecurityStatus, RaisesForErrorsOnlyWithTheStatusAndItsText) {
  struct Case {
    OM_uint32 major;
    bool raises;
    const char* text;  // part of the message
  } cases[] = {
      {GSS_S_COMPLETE, false, nullptr},
      {GSS_S_CONTINUE_NEEDED, false, nullptr},
      {GSS_S_COMPLETE | GSS_S_DUPLICATE_TOKEN, false, nullptr},
      {GSS_S_BAD_MECH, true, "Security status 0x10000: An unsupported mechanism was requested"},
      {GSS_S_DEFECTIVE_TOKEN, true, "Security status 0x90000: "},
      {GSS_S_NO_CRED, true, "Security status 0x70000: "},
      {GSS_S_CALL_INACCESSIBLE_READ, true, "Security status 0x1000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.major);
    if (!c.raises) {
      EXPECT_NO_THROW(CheckSecurityStatus(c.major, 0));
      continue;
    }
    try {
      CheckSecurityStatus(c.major, 0);
      ADD_FAILURE() << "no exception";
    } catch (const Windows::Error& failure) {
      EXPECT_EQ(failure.Code(), c.major);
      const std::string message = failure.GetMessage().ToStdString();
      EXPECT_EQ(message.rfind(c.text, 0), 0u) << message;
      EXPECT_EQ(std::string(failure.what()), message);
      // A copy, as a thread hand-over makes, says the same.
      const SecurityStatusError copy(dynamic_cast<const SecurityStatusError&>(failure));
      EXPECT_EQ(copy.GetMessage().ToStdString(), message);
      EXPECT_EQ(copy.MinorStatus(), 0u);
    }
  }
}

}  // namespace
