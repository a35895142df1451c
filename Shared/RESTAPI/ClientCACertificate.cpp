#include "Shared/RESTAPI/ClientCACertificate.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Sites/ReplicationServers.h"

AutoUString<UTF8> ClientCACertificateFieldName(DatabaseConnection& connection) {
  AutoUString<UTF8> name(UTF8Ref("ClientCACertificate_"));
  name.Append(FormatDecimalU32(GetServerID(connection), 1).Ref());
  return name;
}

AutoX509 ReadClientCACertificate(DatabaseConnection& connection) {
  const AutoUString<UTF8> contents = GetAdminFieldByName(connection, ClientCACertificateFieldName(connection));
  return CertificateFromPEM(contents.Ref().AsData());
}
