#include "Shared/Database/Queries/Objects/ObjectBlob.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Sites/Listings/StoreSiteListing.h"
#include "Shared/Store/DatabaseObject.h"

#include <sqlext.h>

#include <string>

void ObjectStore::WriteObjectBlob(DatabaseConnection& connection, const DatabaseObject& object,
                                  DataReceiver& receiver) {
  ODBCStatement statement(connection.GetODBCConnection());
  WideStringParameter site;
  site.Bind(statement, 1, object.Sitename.Ref());
  SQLINTEGER id = static_cast<SQLINTEGER>(object.ID);
  statement.CheckResult(
      SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr));
  const std::string version = SiteListingVersionBytes(object.LatestVersion);
  SQLLEN versionLength = static_cast<SQLLEN>(version.size());
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 3, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, 512,
                                         0, const_cast<char*>(version.data()), versionLength, &versionLength));
  statement.ExecuteDirect(UTF8Ref(ObjectBlobQuery::Text));
  if (!statement.Fetch()) throw NothingReturnedFromQuery();
  std::string bytes;
  statement.GetColumnInto(1, bytes);
  receiver.Start();
  receiver.Receive(ConstData(bytes));
  receiver.End();
}
