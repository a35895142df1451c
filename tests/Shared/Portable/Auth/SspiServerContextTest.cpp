#include "Shared/Portable/Auth/SspiServerContext.h"

#include "Shared/Portable/Auth/SecurityStatusError.h"
#include "Shared/Portable/Auth/SspiImpersonation.h"

#include <gssapi/gssapi.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Packages other than Kerberos and Negotiate (NTLM among them) are not offered.
TEST(SspiAcquireCredentials, OffersKerberosAndNegotiateOnly) {
  for (const char* package : {"NTLM", "Digest", "Schannel", "", "Kerberos5"}) {
    try {
      SspiAcquireCredentials("", UTF8Ref(std::string_view(package)), SECPKG_CRED_INBOUND);
      ADD_FAILURE() << package << " was offered";
    } catch (const SecurityStatusError& failure) {
      EXPECT_EQ(failure.Code(), GSS_S_BAD_MECH) << package;
    }
  }
}

TEST(SspiServerContext, EmptyContextHasNoClientAndCannotImpersonate) {
  SspiServerContext empty;
  EXPECT_FALSE(empty.HasCredentials());
  EXPECT_TRUE(empty.IsFirstCall());
  try {
    SspiClientName(empty);
    ADD_FAILURE() << "an empty context named a client";
  } catch (const SecurityStatusError& failure) {
    EXPECT_EQ(failure.Code(), GSS_S_NO_CONTEXT);
  }
  EXPECT_THROW(SspiImpersonate(empty), ImpersonationUnavailable);

  // Moving leaves nothing behind to release twice.
  SspiServerContext moved(std::move(empty));
  moved = SspiServerContext();
  EXPECT_TRUE(moved.IsFirstCall());
}

}  // namespace
