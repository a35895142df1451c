#include "Shared/Server/CustomSites/FetchCustomSiteWriters.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Server/SignedData/SignedDataVerifier.h"

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string>& WriterAttributeNames() {
  static const std::vector<std::string> names{"sitename", "userid",
                                              "isdeleted", "isowner",
                                              "authorizingMasterOperatorID", "authorizingOwnerID"};
  return names;
}

std::optional<std::int32_t> Optional(std::int32_t value, SQLLEN indicator) {
  if (indicator == SQL_NULL_DATA) return std::nullopt;
  return value;
}

}  // namespace

void MakeWriterMap::Row(const CustomSiteWriterEntry& row) {
  (*writers_)[row.site].insert_or_assign(row.operatorName, row);
}

void VerifyCustomSiteWriterRow(const MastheadLoader& loader, bool verify, UTF8Ref signedData,
                               const CustomSiteName& site, bool isOwner, bool isDeleted, std::int32_t userID,
                               std::optional<std::int32_t> authorizingMasterOperatorID,
                               std::optional<std::int32_t> authorizingOwnerID) {
  const std::string row = "site: " + std::string(site.Name().View()) + " user: " + std::to_string(userID) +
                          " isOwner: " + (isOwner ? "1" : "0");
  SignedDataVerifier verifier(loader, verify, signedData, "CUSTOM_SITE_WRITERS", row, WriterAttributeNames());
  verifier.AddCustomSiteName(site, 0)
      .AddBoolField(isOwner, 3)
      .AddBoolField(isDeleted, 2)
      .AddIntField(userID, 1)
      .AddOptionalIntField(authorizingMasterOperatorID, 4)
      .AddOptionalIntField(authorizingOwnerID, 5);
  verifier.Verify();
}

void FetchCustomSiteWriters(const MastheadLoader& loader, bool verify, RowReceiver<CustomSiteWriterEntry>& receiver,
                            DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  const SQLHSTMT handle = statement.GetHandle();
  SQLTextColumn<128> sitename;
  SQLTextColumn<32> operatorName;
  std::int32_t userID = 0;
  std::int16_t isOwner = 0;
  std::int32_t masterOperatorID = 0;
  std::int32_t ownerID = 0;
  std::uint8_t serverID = 0;
  SQLLEN userIDIndicator = 0;
  SQLLEN isOwnerIndicator = 0;
  SQLLEN masterOperatorIndicator = 0;
  SQLLEN ownerIndicator = 0;
  SQLLEN serverIDIndicator = 0;
  sitename.Bind(statement, 1);
  operatorName.Bind(statement, 2);
  statement.CheckResult(SQLBindCol(handle, 3, SQL_C_SLONG, &userID, 0, &userIDIndicator));
  statement.CheckResult(SQLBindCol(handle, 4, SQL_C_SSHORT, &isOwner, 0, &isOwnerIndicator));
  statement.CheckResult(SQLBindCol(handle, 5, SQL_C_SLONG, &masterOperatorID, 0, &masterOperatorIndicator));
  statement.CheckResult(SQLBindCol(handle, 6, SQL_C_SLONG, &ownerID, 0, &ownerIndicator));
  statement.CheckResult(SQLBindCol(handle, 7, SQL_C_UTINYINT, &serverID, 0, &serverIDIndicator));
  statement.ExecuteDirect(UTF8Ref(FetchCustomSiteWritersStatement::Text));
  receiver.BeginRows();
  while (statement.Fetch()) {
    CustomSiteWriterEntry entry{CustomSiteName(sitename.GetText().Ref()), operatorName.GetText(), {}};
    CustomSiteWriterGrant grant;
    grant.isOwner = isOwner != 0 ? 1 : 0;
    grant.authorizingMasterOperatorID = Optional(masterOperatorID, masterOperatorIndicator);
    grant.authorizingOwnerID = Optional(ownerID, ownerIndicator);
    grant.certificate = statement.GetStringColumn(8);
    grant.supportingCerts = statement.GetStringColumn(9);
    const AutoUString<UTF8> signedData = statement.GetStringColumn(10);
    VerifyCustomSiteWriterRow(loader, verify, signedData.Ref(), entry.site, grant.isOwner != 0, false, userID,
                              grant.authorizingMasterOperatorID, grant.authorizingOwnerID);
    entry.grants.emplace(static_cast<std::int32_t>(serverID), std::move(grant));
    receiver.Row(entry);
  }
  receiver.EndRows();
}

void FetchCustomSiteWriterMap(const MastheadLoader& loader, bool verify, CustomSiteWritersMap& writers,
                              DatabaseConnection& connection) {
  writers.clear();
  MakeWriterMap receiver(writers);
  FetchCustomSiteWriters(loader, verify, receiver, connection);
}
