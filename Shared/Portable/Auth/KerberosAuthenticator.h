// The server side of one Kerberos login carried over HTTP: each Step takes the
// client's token and gives the answer for the "WWW-Authenticate" header,
// "Kerberos <base64 token>", until the step reports completion. One object per
// login, used by one thread; after a failed step the next Step starts a new
// handshake.
#pragma once

#include "Shared/Portable/Auth/SspiServerContext.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

struct KerberosStepResult {
  AutoUString<UTF8> package;      // "Kerberos"
  AutoUString<UTF8> token;        // the Base64 form of the answer token, maybe empty
  AutoUString<UTF8> headerValue;  // package, a blank, token; the blank stays when the token is empty
  bool complete = false;
};

class KerberosAuthenticator {
public:
  static constexpr char PackageName[] = "Kerberos";

  KerberosAuthenticator() = default;

  // Acquires the server's credentials on the first step (any key of the
  // default keytab), then accepts the token. Raises SecurityStatusError when
  // the library refuses it.
  KerberosStepResult Step(ConstData clientToken);

  bool IsComplete() const noexcept { return complete_; }

  // The authenticated client as "REALM\name" (the principal's realm, a "\" and
  // the principal without its realm), the form SplitAccountName reads; empty
  // before the handshake is complete.
  AutoUString<UTF8> UserName() const;

private:
  SspiServerContext context_;
  bool needsCredentials_ = true;
  bool complete_ = false;
};
