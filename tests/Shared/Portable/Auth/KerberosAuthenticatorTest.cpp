#include "Shared/Portable/Auth/KerberosAuthenticator.h"

#include "Shared/Portable/Auth/PrincipalName.h"
#include "Shared/Portable/Auth/SecurityStatusError.h"
#include "Shared/Portable/Auth/SplitAccountName.h"
#include "Shared/Portable/Auth/SspiImpersonation.h"
#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "tests/Shared/Portable/Auth/KerberosTestClient.h"
#include "tests/Shared/Portable/Auth/PrivateKerberosRealm.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The name the server advertises for itself, as the client asks for it.
std::string ServerPrincipal() {
  PrincipalName name;
  name.serviceClass.emplace(UTF8Ref(ServerPrincipalClass));
  name.host.emplace(UTF8Ref("localhost"));
  return name.ToTextChecked().Ref().ToStdString();
}
constexpr char AlicePassword[] = "alice-Secret-42";

std::string DecodeToken(const AutoUString<UTF8>& text) {
  const std::vector<std::uint8_t> bytes = Base64DecodeBytes(text.Ref());
  return std::string(bytes.begin(), bytes.end());
}

// One realm with a running KDC, the server's key in the default keytab and
// alice's ticket in the process's ticket cache.
class KerberosLogin : public ::testing::Test {
protected:
  void SetUp() override {
    realm_ = std::make_unique<PrivateKerberosRealm>();
    realm_->AddService(ServerPrincipal());
    realm_->AddService("HTTP/elsewhere", "other.keytab");
    realm_->AddUser("alice", AlicePassword);
    realm_->StartKdc();
    realm_->GetTicket("alice", AlicePassword);
  }

  // Runs the handshake to its end; returns the server's last step.
  static KerberosStepResult Handshake(KerberosAuthenticator& server, KerberosTestClient& client) {
    std::string toServer = client.Next("");
    for (int round = 0; round < 5; ++round) {
      KerberosStepResult step = server.Step(ConstData(toServer));
      EXPECT_EQ(step.headerValue.Ref().ToStdString(), "Kerberos " + step.token.Ref().ToStdString());
      if (step.complete) {
        if (!client.Complete()) client.Next(DecodeToken(step.token));
        return step;
      }
      toServer = client.Next(DecodeToken(step.token));
    }
    ADD_FAILURE() << "the handshake did not complete";
    return {};
  }

  std::unique_ptr<PrivateKerberosRealm> realm_;
};

TEST_F(KerberosLogin, StepsUntilCompleteAndNamesTheClient) {
  struct Case {
    bool mutual;
    bool answerToken;  // the server proves itself only when asked to
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mutual ? "mutual" : "one-way");
    KerberosAuthenticator server;
    EXPECT_EQ(server.UserName().Ref().ToStdString(), "");
    KerberosTestClient client(ServerPrincipal(), c.mutual);
    const KerberosStepResult last = Handshake(server, client);

    EXPECT_TRUE(last.complete);
    EXPECT_TRUE(server.IsComplete());
    EXPECT_TRUE(client.Complete());
    EXPECT_EQ(last.package.Ref().ToStdString(), "Kerberos");
    EXPECT_EQ(last.token.Empty(), !c.answerToken);
    // The blank stays when there is no token.
    EXPECT_EQ(last.headerValue.Ref().ToStdString(), "Kerberos " + last.token.Ref().ToStdString());

    const AutoUString<UTF8> user = server.UserName();
    EXPECT_EQ(user.Ref().ToStdString(), "TEST.LOCAL\\alice");
    const AccountNameParts parts = SplitAccountName(user.Ref());
    EXPECT_EQ(parts.domain.Ref().ToStdString(), "TEST.LOCAL");
    EXPECT_EQ(parts.user.Ref().ToStdString(), "alice");
  }
}

// A refused token ends the login, even a completed one; the next step starts a
// new handshake with new credentials, on the same object.
TEST_F(KerberosLogin, FailedStepRaisesAndTheNextStepStartsAfresh) {
  KerberosAuthenticator server;
  const std::string garbage = "\x60\x05\x06\x03\x2a\x03\x04";
  for (int login = 0; login < 2; ++login) {
    SCOPED_TRACE(login);
    try {
      server.Step(ConstData(garbage));
      FAIL() << "a malformed token was accepted";
    } catch (const Windows::Error& failure) {
      EXPECT_NE(failure.Code(), 0u);
      EXPECT_NE(std::string(failure.what()).find("Security status 0x"), std::string::npos) << failure.what();
    }
    EXPECT_FALSE(server.IsComplete());
    EXPECT_EQ(server.UserName().Ref().ToStdString(), "");

    KerberosTestClient client(ServerPrincipal(), true);
    EXPECT_TRUE(Handshake(server, client).complete);
    EXPECT_EQ(server.UserName().Ref().ToStdString(), "TEST.LOCAL\\alice");
  }
}

// A client whose ticket names a service without a key in the server's keytab
// is refused with the library's reason.
TEST_F(KerberosLogin, TicketForAnotherServiceIsRefused) {
  KerberosAuthenticator server;
  KerberosTestClient client("HTTP/elsewhere", true);
  const std::string token = client.Next("");
  try {
    server.Step(ConstData(token));
    FAIL() << "a ticket for another service was accepted";
  } catch (const SecurityStatusError& failure) {
    EXPECT_NE(failure.MinorStatus(), 0u);
    EXPECT_NE(std::string(failure.what()).find(";"), std::string::npos) << "no mechanism text: " << failure.what();
  }
  EXPECT_EQ(server.UserName().Ref().ToStdString(), "");
}

// The Negotiate package wraps the same Kerberos exchange; the first accept
// starts the context, later ones continue it.
TEST_F(KerberosLogin, NegotiateHandshakeThroughTheContextSteps) {
  SspiServerContext context = SspiAcquireCredentials("", "Negotiate", SECPKG_CRED_INBOUND);
  EXPECT_TRUE(context.HasCredentials());
  EXPECT_TRUE(context.IsFirstCall());
  KerberosTestClient client(ServerPrincipal(), true, true);
  std::string toServer = client.Next("");
  bool complete = false;
  for (int round = 0; round < 5 && !complete; ++round) {
    SspiAcceptResult result = SspiAccept(std::move(context), ConstData(toServer));
    context = std::move(result.context);
    EXPECT_TRUE(context.HasCredentials());
    EXPECT_FALSE(context.IsFirstCall());
    complete = result.complete;
    const std::string answer(result.outputToken.Bytes().View());
    if (!complete || !answer.empty()) toServer = client.Next(answer);
  }
  ASSERT_TRUE(complete);
  EXPECT_TRUE(client.Complete());
  EXPECT_EQ(SspiClientName(context).Ref().ToStdString(), "alice@TEST.LOCAL");
  EXPECT_THROW(SspiImpersonate(context), ImpersonationUnavailable);
}

// Credentials for a named principal need its key in the keytab.
TEST_F(KerberosLogin, CredentialsForANamedPrincipalNeedItsKey) {
  EXPECT_TRUE(SspiAcquireCredentials(UTF8Ref(ServerPrincipal()), "Kerberos", SECPKG_CRED_INBOUND).HasCredentials());
  try {
    SspiAcquireCredentials("Calyth/elsewhere", "kerberos", SECPKG_CRED_INBOUND);
    ADD_FAILURE() << "credentials without a key";
  } catch (const SecurityStatusError& failure) {
    EXPECT_NE(failure.MinorStatus(), 0u) << failure.what();
  }
}

// Without a keytab the login cannot start; the error says why.
TEST(KerberosLoginWithoutKeytab, StepRaisesTheLibraryReason) {
  const ScopedEnvironmentVariable config("KRB5_CONFIG", "/nonexistent/krb5.conf");
  const ScopedEnvironmentVariable keytab("KRB5_KTNAME", "FILE:/nonexistent/server.keytab");
  KerberosAuthenticator server;
  try {
    server.Step(ConstData(std::string("\x60\x05\x06\x03\x2a\x03\x04")));
    FAIL() << "a login without keytab went on";
  } catch (const SecurityStatusError& failure) {
    EXPECT_NE(std::string(failure.what()).find("/nonexistent/server.keytab"), std::string::npos) << failure.what();
  }
  EXPECT_FALSE(server.IsComplete());
  EXPECT_EQ(server.UserName().Ref().ToStdString(), "");
}

}  // namespace
