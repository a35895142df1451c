#include "Shared/Portable/Zendrel/OpenSSL/SiteAuthorizationRegistrars.h"

#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"

FileLocation SiteAuthorizationRegistrarFile(SiteAuthorizationRegistrar which) {
  const bool a = which == SiteAuthorizationRegistrar::A;
  const ConfigurationString file(ConfigurationScope::CompanyKey, "Hestral Server", "Certificates",
                                 UTF8Ref(a ? "SiteRegistrarAFile" : "SiteRegistrarBFile"),
                                 UTF8Ref(a ? "/etc/hestral/site-registrar-a.der" : "/etc/hestral/site-registrar-b.der"));
  return FileLocation(file.Value());
}

AutoX509 GetBuiltInRegistrarCertificateA() {
  return ReadTrustAnchorCertificate(SiteAuthorizationRegistrarFile(SiteAuthorizationRegistrar::A));
}

AutoX509 GetBuiltInRegistrarCertificateB() {
  return ReadTrustAnchorCertificate(SiteAuthorizationRegistrarFile(SiteAuthorizationRegistrar::B));
}
