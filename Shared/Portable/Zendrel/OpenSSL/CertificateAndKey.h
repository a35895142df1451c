// A certificate with its private key, each held as a full copy of its own:
// changing or freeing the objects it was made from leaves it unchanged.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

struct CertificateAndKey {
  AutoX509 certificate;
  AutoEVPKey key;

  CertificateAndKey() = default;
  // Copies both; a null argument gives a null member.
  CertificateAndKey(const X509* certificate, const EVP_PKEY* key);
};
