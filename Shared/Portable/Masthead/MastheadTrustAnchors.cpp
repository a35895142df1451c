#include "Shared/Portable/Masthead/MastheadTrustAnchors.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"

#include <string_view>

namespace {

std::string Setting(std::string_view name, std::string_view defaultValue) {
  const ConfigurationString setting(ConfigurationScope::CompanyKey, "Hestral Server", "Certificates", UTF8Ref(name),
                                    UTF8Ref(defaultValue));
  return setting.Value().ToStdString();
}

}  // namespace

std::string EnterpriseRegistrarPrefix() { return Setting("EnterpriseRegistrarPrefix", "Hestral Enterprise Sites:"); }
std::string ActionRegistrarPrefix() { return Setting("ActionRegistrarPrefix", "Hestral Action Sites:"); }
std::string TestRegistrarName() { return Setting("TestRegistrarName", "Hestral Test Sites"); }
std::string ConsumerRegistrarName() { return Setting("ConsumerRegistrarName", "Hestral Consumers"); }

AutoX509 MastheadRootCertificate(MastheadRoot which) {
  const FileLocation file(UTF8Ref(which == MastheadRoot::Main ? Setting("MainRootFile", "/etc/hestral/main-root.der")
                                                              : Setting("SHA1RootFile", "/etc/hestral/sha1-root.der")));
  if (TrustAnchorFileMissing(file)) return nullptr;
  return ReadTrustAnchorCertificate(file);
}
