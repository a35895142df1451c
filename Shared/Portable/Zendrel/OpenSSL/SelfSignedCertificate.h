// The certificate a listener makes for itself when it is configured to: a new
// RSA-4096 key and a self-signed version-1 certificate for it, valid for ten
// years, named by one common name and carrying no extension.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

// The common name is UTF-8 and becomes both subject and issuer.
CertificateAndKey MakeSelfSignedCertificate(UTF8Ref commonName);
