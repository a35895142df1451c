// Judges the certificate a TLS server presented, as a client about to trust
// that server would: the chain must reach a trusted root, suit server
// authentication and name the host the server was reached under. Revocation
// is not checked. The check never raises: every failure is its result.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

using X509 = struct x509_st;
using X509_STORE = struct x509_store_st;
using X509Stack = struct stack_st_X509;

struct ChainCheckResult {
  bool ok = false;
  // The library's verification code (X509_V_ERR_..., 62 for a host name that
  // does not match); 0 when ok.
  std::uint32_t error = 0;
};

// Against the system's CA bundle and directory. The intermediates the server
// sent with its certificate may be given (or null).
ChainCheckResult CheckServerCertificateChain(X509* certificate, UStringRef<UTF16> serverName,
                                             X509Stack* intermediates = nullptr);
// Against the given store of trusted certificates instead.
ChainCheckResult CheckServerCertificateChain(X509* certificate, UStringRef<UTF16> serverName, X509_STORE* trusted,
                                             X509Stack* intermediates);
