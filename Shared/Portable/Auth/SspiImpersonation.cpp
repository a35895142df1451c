#include "Shared/Portable/Auth/SspiImpersonation.h"

ImpersonationUnavailable::ImpersonationUnavailable()
    : ExceptionPL("Impersonating an authenticated client is not available on this platform; the server acts under "
                  "its own account and checks the client's name itself.") {}

SspiImpersonation SspiImpersonate(const SspiServerContext&) { throw ImpersonationUnavailable(); }
