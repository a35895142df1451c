// The two registrar certificates of the site-authorization authority, which
// issue the certificates that support site signatures. Like the other trust
// anchors they are DER files named by settings, read only when nobody but the
// service account (or root) can change them.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

enum class SiteAuthorizationRegistrar { A, B };

// The setting "Hestral Server\Certificates" SiteRegistrarAFile or
// SiteRegistrarBFile; by default /etc/hestral/site-registrar-a.der or -b.der.
FileLocation SiteAuthorizationRegistrarFile(SiteAuthorizationRegistrar which);

// The certificate of that file, with the failures of ReadTrustAnchorCertificate.
AutoX509 GetBuiltInRegistrarCertificateA();
AutoX509 GetBuiltInRegistrarCertificateB();
