#include "Relay/ServerTasks/ClientCAKeyAccess.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/RESTAPI/ClientCACertificate.h"

FileLocation ClientCAKeyLocation(const FileLocation& storageFolder) {
  return FileLocation(storageFolder, UTF8Ref("EncryptedClientCAKey"));
}

AutoEVPKey LoadProtectedPrivateKey(const FileLocation& location) { return ReadPrivateKeyFile(location, true); }

bool IsClientCAKeyAvailable(DatabaseConnection& connection, const FileLocation& storageFolder) {
  if (ClientCAKeyLocation(storageFolder).GetAttributes() == INVALID_FILE_ATTRIBUTES) return false;
  return FindAdminFieldByName(connection, ClientCACertificateFieldName(connection)).has_value();
}
