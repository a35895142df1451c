#include "RootServer/ServerPaths.h"

#include "RootServer/ServerFileNames.h"

#include <string_view>

namespace {

FileLocation KeyStorageFile(std::string_view name) {
  try {
    return FileLocation(GetClientKeyStoragePath(), UTF8Ref(name));
  } catch (const MissingRegistrySetting&) {
    return FileLocation();
  }
}

}  // namespace

FileLocation GetClientKeyStoragePath() {
  return FileLocation(GetClientStoragePath(), UTF8Ref(KeyStorageFolderName));
}

FileLocation GetClientCertificatePath() { return KeyStorageFile(ClientCertificateFileName); }
FileLocation GetClientCACertificatePath() { return KeyStorageFile(ClientCACertificateFileName); }
FileLocation GetClientKeyPath() { return KeyStorageFile(EncryptedClientKeyFileName); }
FileLocation GetLegacyClientCertificatePath() { return KeyStorageFile(LegacyClientCertificateFileName); }
FileLocation GetLegacyClientCACertificatePath() { return KeyStorageFile(LegacyClientCACertificateFileName); }
