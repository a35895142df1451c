#include "Shared/Portable/Settings/ServerFolders.h"

#include "Shared/Portable/Settings/ConfigurationString.h"

namespace {

FileLocation RequiredFolder(UTF8Ref app, UTF8Ref mod, UTF8Ref var, const char* missing) {
  const ConfigurationString setting(ConfigurationScope::CompanyKey, app, mod, var, UTF8Ref());
  if (setting.Value().Empty()) throw MissingRegistrySetting(missing);
  return FileLocation(setting.Value());
}

}  // namespace

FileLocation GetStoragePath() {
  return RequiredFolder("Hestral Server", "GlobalOptions", "StoragePath", "Hestral Server/StoragePath regkey missing");
}

FileLocation GetServerFolder() {
  return RequiredFolder("Hestral Server", UTF8Ref(), "HestralServerFolder",
                        "Hestral Server/HestralServerFolder regkey missing");
}

FileLocation GetServerReferenceFolder() { return FileLocation(GetServerFolder(), "Reference"); }

FileLocation GetClientStoragePath() {
  return RequiredFolder("HestralClient", "GlobalOptions", "StoragePath", "HestralClient/StoragePath regkey missing");
}
