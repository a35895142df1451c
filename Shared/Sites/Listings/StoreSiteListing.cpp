#include "Shared/Sites/Listings/StoreSiteListing.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"

#include <sqlext.h>

namespace {

void BindBinary(ODBCStatement& statement, SQLUSMALLINT parameter, SQLSMALLINT sqlType, ConstData bytes,
                SQLLEN& length) {
  length = static_cast<SQLLEN>(bytes.Length());
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_BINARY, sqlType,
                                         sqlType == SQL_VARBINARY ? 512 : 0, 0,
                                         const_cast<std::uint8_t*>(bytes.begin), length, &length));
}

}  // namespace

std::string SiteListingVersionBytes(const ManyVersion& versions) {
  std::string bytes;
  for (const std::uint32_t counter : versions.Trimmed())
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(counter >> shift));
  return bytes;
}

void StoreSiteListing(DatabaseConnection& connection, UTF8Ref siteTag, std::int32_t version,
                      const ManyVersion& versions, ConstData listing, ConstData fullSite) {
  ODBCStatement statement(connection.GetODBCConnection());
  WideStringParameter tag;
  tag.Bind(statement, 1, siteTag);
  SQLINTEGER versionValue = version;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                         &versionValue, 0, nullptr));
  const std::string versionBytes = SiteListingVersionBytes(versions);
  SQLLEN versionLength = 0;
  SQLLEN listingLength = 0;
  SQLLEN fullSiteLength = 0;
  BindBinary(statement, 3, SQL_VARBINARY, ConstData(versionBytes), versionLength);
  BindBinary(statement, 4, SQL_LONGVARBINARY, listing, listingLength);
  BindBinary(statement, 5, SQL_LONGVARBINARY, fullSite, fullSiteLength);
  statement.ExecuteDirect(UTF8Ref(StatementText<SiteListingInsertStatement>(connection.GetDatabaseKind())));
}
