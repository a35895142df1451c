// Taking on an authenticated client's identity on the calling thread. A Linux
// service has no per-thread access token to swap for the client's, and a
// Kerberos login carries no local account, so impersonation is refused rather
// than pretended: work done for a client is checked by the server against the
// client's name (KerberosAuthenticator::UserName), never left to the kernel.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

class SspiServerContext;

// Raised by every SspiImpersonate call.
class ImpersonationUnavailable : public ExceptionPL {
public:
  ImpersonationUnavailable();
};

// The thread's borrowed identity, reverted when it goes. No impersonation is
// ever made here, so no object of it exists.
class SspiImpersonation {
public:
  SspiImpersonation() = delete;
  SspiImpersonation(const SspiImpersonation&) = delete;
  SspiImpersonation& operator=(const SspiImpersonation&) = delete;
};

// Raises ImpersonationUnavailable.
[[noreturn]] SspiImpersonation SspiImpersonate(const SspiServerContext& context);
