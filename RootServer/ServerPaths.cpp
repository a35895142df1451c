#include "RootServer/ServerPaths.h"

namespace {

FileLocation KeyStorageFile(UTF8Ref name) {
  try {
    return FileLocation(GetClientKeyStoragePath(), name);
  } catch (const MissingRegistrySetting&) {
    return FileLocation();
  }
}

}  // namespace

FileLocation GetClientKeyStoragePath() { return FileLocation(GetClientStoragePath(), "KeyStorage"); }

FileLocation GetClientCertificatePath() { return KeyStorageFile("__ClientCertificate.crt"); }
FileLocation GetClientCACertificatePath() { return KeyStorageFile("__ClientCACertificate.crt"); }
FileLocation GetClientKeyPath() { return KeyStorageFile("__EncryptedClientKey.pvk"); }
FileLocation GetLegacyClientCertificatePath() { return KeyStorageFile("__ClientCertLegacy.crt"); }
FileLocation GetLegacyClientCACertificatePath() { return KeyStorageFile("__ClientCACertLegacy.crt"); }
