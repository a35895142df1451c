#include "Shared/Database/Certificates/ClientCertificateAuthorities.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

AutoX509Stack GetClientCertificateAuthorities(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirect(UTF8Ref(ClientCertificateAuthoritiesSelect));
  AutoX509Stack authorities;
  while (statement.Fetch())
    authorities.Push(X509FromDER(statement.GetBinaryColumn(1).Ref().AsData()).get());
  return authorities;
}
