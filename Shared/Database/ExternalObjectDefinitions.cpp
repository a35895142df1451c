#include "Shared/Database/ExternalObjectDefinitions.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/JSONErrorResponse.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataReceiver.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Database/ObjectDefinitionColumns.h"
#include "Shared/Database/ObjectDefinitionRow.h"
#include "Shared/Database/RecordContentType.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <string>

namespace {

constexpr std::size_t VersionBufferSize = 512;

// Runs an object query and hands each row, read into an object that starts
// as `prototype`, to `onRow`; stops when onRow returns false.
template <class OnRow>
void RunObjectQuery(ODBCStatement& statement, std::string_view sql, bool hasContentType,
                    const DatabaseObject& prototype, OnRow&& onRow) {
  ObjectDefinitionColumns columns(statement, true, hasContentType);
  statement.ExecuteDirect(UTF8Ref(sql));
  while (statement.Fetch()) {
    DatabaseObject object = prototype;
    columns.Read(object);
    if (!onRow(std::move(object))) break;
  }
}

DatabaseObject Prototype(UTF8Ref sitename, bool isRemedo) {
  DatabaseObject object;
  object.Sitename.Assign(sitename);
  object.IsRemedo = isRemedo;
  return object;
}

// The new version's bytes, from the procedure of the connection's kind.
std::size_t NewObjectVersion(DatabaseConnection& connection, ODBCStatement& statement, const DatabaseObject& object,
                             std::uint8_t (&version)[VersionBufferSize]) {
  SQLBindCharParameter<128> sitename;
  std::int32_t id = static_cast<std::int32_t>(object.ID);
  std::int16_t isRemedo = object.IsRemedo ? 1 : 0;
  SQLLEN length = 0;
  switch (connection.GetDatabaseKind()) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::Relda:
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT_OUTPUT, SQL_C_BINARY,
                                             SQL_VARBINARY, VersionBufferSize, 0, version, VersionBufferSize,
                                             &length));
      sitename.Bind(statement, 2, object.Sitename.Ref(), false);
      BindInputParameter(statement, 3, id);
      BindInputParameter(statement, 4, isRemedo);
      statement.ExecuteDirect(UTF8Ref(StatementText<UpdateObjectManyVersionCall>(connection.GetDatabaseKind())));
      break;
    case DatabaseKind::PostgreSQL:
      sitename.Bind(statement, 1, object.Sitename.Ref(), false);
      BindInputParameter(statement, 2, id);
      BindInputParameter(statement, 3, isRemedo);
      statement.CheckResult(
          SQLBindCol(statement.GetHandle(), 1, SQL_C_BINARY, version, VersionBufferSize, &length));
      statement.ExecuteDirect(UTF8Ref(UpdateObjectManyVersionCall::PostgreSQL));
      if (!statement.Fetch()) throw NothingReturnedFromQuery();
      break;
  }
  statement.CloseCursor();
  statement.ResetParameters();
  statement.UnbindColumns();
  if (length <= 0) return 0;
  return std::min(static_cast<std::size_t>(length), VersionBufferSize);
}

}  // namespace

ManyVersion StoreExternalObjectDefinition(DatabaseConnection& connection, const DatabaseObject& object) {
  ODBCTransaction transaction(connection.GetODBCConnection());
  ODBCStatement statement(connection.GetODBCConnection());
  std::uint8_t version[VersionBufferSize] = {};
  SQLLEN versionLength = static_cast<SQLLEN>(NewObjectVersion(connection, statement, object, version));

  const AutoUString<UTF8> fields = DatabaseObject::SerializeFieldsXML(object.Fields);
  SQLBindCharParameter<128> sitename;
  SQLBindCharParameter<32> username;
  SQLBindCharParameter<255> name;
  std::int32_t id = static_cast<std::int32_t>(object.ID);
  std::int16_t isRemedo = object.IsRemedo ? 1 : 0;
  std::int32_t parentID = static_cast<std::int32_t>(object.ParentID);
  std::int16_t contentType = static_cast<std::int16_t>(object.ContentType);
  SQL_TIMESTAMP_STRUCT creationTime = SQLTimestampFromDateTime(DateTime(object.CreationTime, TimeZone(0)));
  creationTime.fraction = 0;
  SQLLEN fieldsLength = static_cast<SQLLEN>(fields.Length());
  const SQLHSTMT handle = statement.GetHandle();
  sitename.Bind(statement, 1, object.Sitename.Ref(), false);
  BindInputParameter(statement, 2, id);
  BindInputParameter(statement, 3, isRemedo);
  statement.CheckResult(SQLBindParameter(handle, 4, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, VersionBufferSize, 0,
                                         version, VersionBufferSize, &versionLength));
  BindInputParameter(statement, 5, parentID);
  statement.CheckResult(SQLBindParameter(handle, 6, SQL_PARAM_INPUT, SQL_C_TIMESTAMP, SQL_TIMESTAMP, 19, 3,
                                         &creationTime, 0, nullptr));
  username.Bind(statement, 7, object.Username.Ref(), false);
  BindInputParameter(statement, 8, contentType);
  name.Bind(statement, 9, object.Name.Ref(), false);
  statement.CheckResult(SQLBindParameter(handle, 10, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, 0, 0,
                                         const_cast<char*>(fields.Begin()), fieldsLength, &fieldsLength));
  statement.ExecuteDirect(UTF8Ref(ExternalObjectStatements::Insert));
  RecordContentType(connection, object);
  transaction.Commit();
  return ManyVersion::FromBinary(ConstData(version, static_cast<std::size_t>(versionLength)));
}

std::optional<DatabaseObject> FetchExternalObjectDefinitions(DatabaseConnection& connection, UTF8Ref sitename,
                                                             std::uint32_t id, bool isRemedo) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<128> sitenameParameter;
  std::int32_t idValue = static_cast<std::int32_t>(id);
  std::uint8_t isRemedoValue = isRemedo ? 1 : 0;
  sitenameParameter.Bind(statement, 1, sitename, false);
  BindInputParameter(statement, 2, idValue);
  BindInputParameter(statement, 3, isRemedoValue);
  std::optional<DatabaseObject> found;
  RunObjectQuery(statement, ExternalObjectStatements::FetchOne, true, Prototype(sitename, isRemedo),
                 [&](DatabaseObject&& object) {
                   found = std::move(object);
                   return false;
                 });
  return found;
}

void GetExternalObjectDefinition(DatabaseConnection& connection, UTF8Ref sitename, std::uint32_t id, bool isRemedo,
                                 DatabaseObject& object) {
  std::optional<DatabaseObject> found = FetchExternalObjectDefinitions(connection, sitename, id, isRemedo);
  if (!found) throw NothingReturnedFromQuery();
  object = std::move(*found);
}

std::optional<DatabaseObject> FetchExternalObjectOfContentType2(DatabaseConnection& connection, UTF8Ref sitename,
                                                                std::uint32_t id) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<128> sitenameParameter;
  std::int32_t idValue = static_cast<std::int32_t>(id);
  sitenameParameter.Bind(statement, 1, sitename, false);
  BindInputParameter(statement, 2, idValue);
  std::optional<DatabaseObject> found;
  RunObjectQuery(statement, ExternalObjectStatements::FetchContentType2, true, Prototype(sitename, false),
                 [&](DatabaseObject&& object) {
                   found = std::move(object);
                   return false;
                 });
  return found;
}

void FetchExternalObjectsOfContentType0(DatabaseConnection& connection, UTF8Ref sitename,
                                        std::vector<DatabaseObject>& objects) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<128> sitenameParameter;
  sitenameParameter.Bind(statement, 1, sitename, false);
  RunObjectQuery(statement, ExternalObjectStatements::FetchContentType0, true, Prototype(sitename, true),
                 [&](DatabaseObject&& object) {
                   objects.push_back(std::move(object));
                   return true;
                 });
}

void FetchExternalObjectsOfContentType(DatabaseConnection& connection, UTF8Ref sitename, std::int16_t contentType,
                                       std::vector<DatabaseObject>& objects) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<128> sitenameParameter;
  BindInputParameter(statement, 1, contentType);
  sitenameParameter.Bind(statement, 2, sitename, false);
  DatabaseObject prototype = Prototype(sitename, true);
  prototype.ContentType = static_cast<std::uint32_t>(static_cast<std::uint16_t>(contentType));
  RunObjectQuery(statement, ExternalObjectStatements::FetchOfContentType, false, prototype,
                 [&](DatabaseObject&& object) {
                   objects.push_back(std::move(object));
                   return true;
                 });
}

void ServeLoadExternalObject(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  if (!parameters.Has("sitename") || !parameters.Has("id") || !parameters.Has("isremedo"))
    throw MakeBadRequestResponse("Missing required arguments");
  const UTF8Ref sitename = parameters.GetValue("sitename");
  const std::uint32_t id = parameters.GetUInt32("id");
  const bool isRemedo = parameters.GetBool("isremedo");
  DatabaseObject object;
  GetExternalObjectDefinition(context.Connection(), sitename, id, isRemedo, object);
  if (!context.User().CanReadSite(static_cast<std::uint32_t>(object.SiteID))) throw MakeAccessDeniedResponse();
  // Encoded before the status goes out, so a row that cannot be written
  // still gets an error status.
  std::string row;
  StringReceiver rowText(row);
  WriteObjectDefinitionRow(rowText, object);
  ServerDataReceiver receiver(context);
  receiver.Start();
  receiver.Receive(ConstData(row));
  receiver.End();
}
