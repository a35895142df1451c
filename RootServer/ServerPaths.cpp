#include "RootServer/ServerPaths.h"

#include "Shared/Portable/Settings/ConfigurationString.h"

namespace {

FileLocation RequiredFolder(UTF8Ref app, UTF8Ref mod, UTF8Ref var, const char* missing) {
  const ConfigurationString setting(ConfigurationScope::CompanyKey, app, mod, var, UTF8Ref());
  if (setting.Value().Empty()) throw MissingRegistrySetting(missing);
  return FileLocation(setting.Value());
}

FileLocation KeyStorageFile(UTF8Ref name) {
  try {
    return FileLocation(GetClientKeyStoragePath(), name);
  } catch (const MissingRegistrySetting&) {
    return FileLocation();
  }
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

FileLocation GetClientKeyStoragePath() { return FileLocation(GetClientStoragePath(), "KeyStorage"); }

FileLocation GetClientCertificatePath() { return KeyStorageFile("__ClientCertificate.crt"); }
FileLocation GetClientCACertificatePath() { return KeyStorageFile("__ClientCACertificate.crt"); }
FileLocation GetClientKeyPath() { return KeyStorageFile("__EncryptedClientKey.pvk"); }
FileLocation GetLegacyClientCertificatePath() { return KeyStorageFile("__ClientCertLegacy.crt"); }
FileLocation GetLegacyClientCACertificatePath() { return KeyStorageFile("__ClientCACertLegacy.crt"); }
