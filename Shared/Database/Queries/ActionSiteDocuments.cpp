#include "Shared/Database/Queries/ActionSiteDocuments.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

#include <algorithm>
#include <string>

namespace {

struct TimestampColumn {
  void Bind(ODBCStatement& statement, SQLUSMALLINT column) {
    statement.CheckResult(SQLBindCol(statement.GetHandle(), column, SQL_C_TYPE_TIMESTAMP, &value, sizeof value,
                                     &indicator));
  }
  std::int64_t Microseconds() const {
    return indicator == SQL_NULL_DATA ? 0 : DateTimeFromSQLTimestamp(value).MicrosecondsSinceEpoch();
  }
  SQL_TIMESTAMP_STRUCT value{};
  SQLLEN indicator = 0;
};

std::vector<StoredSiteDocument> ReadDocuments(DatabaseConnection& connection, std::string_view sql,
                                              bool withSignedData) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = 0;
  SQLLEN idIndicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &id, 0, &idIndicator));
  TimestampColumn modified;
  modified.Bind(statement, 2);
  statement.ExecuteDirect(UTF8Ref(sql));
  std::vector<StoredSiteDocument> documents;
  while (statement.Fetch()) {
    StoredSiteDocument document;
    document.id = static_cast<std::uint32_t>(id);
    document.modified = modified.Microseconds();
    document.document = statement.GetStringColumn(3);
    if (withSignedData) document.signedData = statement.GetStringColumn(4);
    if (!document.document.Empty()) documents.push_back(std::move(document));
  }
  return documents;
}

}  // namespace

std::vector<StoredSiteDocument> ReadManagementRightsDocuments(DatabaseConnection& connection) {
  return ReadDocuments(connection, ActionSiteDocumentQueries::ManagementRights, true);
}

std::vector<StoredSiteDocument> ReadRoleSubscriptionDocuments(DatabaseConnection& connection) {
  return ReadDocuments(connection, ActionSiteDocumentQueries::RoleSubscriptions, false);
}

RevokedComputerCertificates ReadRevokedComputerCertificates(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  TimestampColumn revoked;
  revoked.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(ActionSiteDocumentQueries::RevokedComputerCertificates));
  RevokedComputerCertificates result;
  while (statement.Fetch()) {
    std::string der;
    statement.GetColumnInto(2, der);
    result.certificates.Push(X509FromDER(ConstData(der)).get());
    result.latestRevokedTime = std::max(result.latestRevokedTime, revoked.Microseconds());
  }
  return result;
}
