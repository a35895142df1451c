#include "Relay/ServerTasks/WebUICredentials.h"

#include "Relay/ServerTasks/ClientCAKeyAccess.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Sites/ReplicationServers.h"

#include <string>

namespace {

FileLocation KeyFile(const FileLocation& storageFolder, const WebUICredentialSet& set) {
  return storageFolder.Child(FileName(UTF8Ref(set.keyFileName)));
}

CertificateAndKey LoadCredentials(DatabaseConnection& connection, const FileLocation& storageFolder,
                                  const WebUICredentialSet& set, std::uint8_t serverID) {
  const AutoX509 certificate =
      CertificateFromPEM(GetAdminFieldByName(connection, WebUICredentialFieldName(set, serverID).Ref()).Ref().AsData());
  const AutoEVPKey key = LoadProtectedPrivateKey(KeyFile(storageFolder, set));
  return CertificateAndKey(certificate.get(), key.get());
}

}  // namespace

AutoUString<UTF8> WebUICredentialFieldName(const WebUICredentialSet& set, std::uint8_t serverID) {
  return AutoUString<UTF8>(UTF8Ref(std::string(set.fieldPrefix) + std::to_string(serverID)));
}

WebUICredentials::WebUICredentials(DatabaseConnection& connection, const FileLocation& storageFolder) {
  const std::uint8_t serverID = GetServerID(connection);
  authority_ = LoadCredentials(connection, storageFolder, WebUICACredentialSet, serverID);
  platformRequests_ = LoadCredentials(connection, storageFolder, PlatformRequestCredentialSet, serverID);
  apiServer_ = LoadCredentials(connection, storageFolder, APIServerCredentialSet, serverID);
}
