#include "Relay/GatherService/NewSiteListings.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Sites/Listings/StoreSiteListing.h"

#include <sqlext.h>

NewSiteListingReader::NewSiteListingReader(DatabaseConnection& connection)
    : statement_(connection.GetODBCConnection()) {
  statement_.ExecuteDirect(UTF8Ref(StatementText<FetchNewSiteListingsCall>(connection.GetDatabaseKind())));
}

bool NewSiteListingReader::Next(NewSiteListing& listing) {
  if (!statement_.Fetch()) return false;
  listing.siteTag = statement_.GetStringColumn(1);
  listing.version = static_cast<std::int32_t>(std::stol(statement_.GetStringColumn(2).ToStdString()));
  listing.originServerID = static_cast<std::uint32_t>(std::stoul(statement_.GetStringColumn(3).ToStdString()));
  std::string versionBytes;
  statement_.GetColumnInto(4, versionBytes);
  listing.manyVersion = ManyVersion::FromBinary(ConstData(versionBytes));
  statement_.GetColumnInto(5, listing.listing);
  statement_.GetColumnInto(6, listing.fullSite);
  return true;
}

void SetSiteListingPropagated(DatabaseConnection& connection, UTF8Ref siteTag, std::uint32_t originServerID,
                              const ManyVersion& manyVersion) {
  ODBCStatement statement(connection.GetODBCConnection());
  WideStringParameter tag;
  tag.Bind(statement, 1, siteTag);
  SQLINTEGER serverID = static_cast<SQLINTEGER>(originServerID);
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                         &serverID, 0, nullptr));
  const std::string bytes = SiteListingVersionBytes(manyVersion);
  SQLLEN length = static_cast<SQLLEN>(bytes.size());
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 3, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, 512,
                                         0, const_cast<char*>(bytes.data()), length, &length));
  statement.ExecuteDirect(UTF8Ref(StatementText<SetSiteListingPropagatedCall>(connection.GetDatabaseKind())));
}
