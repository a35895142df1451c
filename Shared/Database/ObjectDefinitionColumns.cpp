#include "Shared/Database/ObjectDefinitionColumns.h"

#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"

#include <algorithm>

namespace {

ConstData Filled(const std::uint8_t* buffer, SQLLEN indicator, std::size_t size) {
  if (indicator <= 0) return ConstData();
  return ConstData(buffer, std::min(static_cast<std::size_t>(indicator), size));
}

}  // namespace

ObjectDefinitionColumns::ObjectDefinitionColumns(ODBCStatement& statement, bool hasSiteID, bool hasContentType)
    : statement_(statement), hasSiteID_(hasSiteID), hasContentType_(hasContentType) {
  const SQLHSTMT handle = statement.GetHandle();
  SQLUSMALLINT column = 1;
  if (hasSiteID) statement.CheckResult(SQLBindCol(handle, column++, SQL_C_SLONG, &siteID_, 0, &siteIDIndicator_));
  statement.CheckResult(SQLBindCol(handle, column++, SQL_C_SLONG, &id_, 0, &idIndicator_));
  statement.CheckResult(SQLBindCol(handle, column++, SQL_C_BINARY, firstVersion_, sizeof firstVersion_,
                                   &firstVersionIndicator_));
  statement.CheckResult(SQLBindCol(handle, column++, SQL_C_BINARY, latestVersion_, sizeof latestVersion_,
                                   &latestVersionIndicator_));
  statement.CheckResult(SQLBindCol(handle, column++, SQL_C_SLONG, &parentID_, 0, &parentIDIndicator_));
  statement.CheckResult(SQLBindCol(handle, column++, SQL_C_TYPE_TIMESTAMP, &creationTime_, sizeof creationTime_,
                                   &creationTimeIndicator_));
  username_.Bind(statement, column++);
  if (hasContentType)
    statement.CheckResult(SQLBindCol(handle, column++, SQL_C_SSHORT, &contentType_, 0, &contentTypeIndicator_));
  name_.Bind(statement, column++);
  fieldsColumn_ = column;
}

void ObjectDefinitionColumns::Read(DatabaseObject& object) {
  if (hasSiteID_) object.SiteID = siteID_;
  object.ID = static_cast<std::uint32_t>(id_);
  object.FirstVersion = ManyVersion::FromBinary(Filled(firstVersion_, firstVersionIndicator_, sizeof firstVersion_));
  object.LatestVersion =
      ManyVersion::FromBinary(Filled(latestVersion_, latestVersionIndicator_, sizeof latestVersion_));
  object.ParentID = static_cast<std::uint32_t>(parentID_);
  object.CreationTime = DateTimeFromSQLTimestamp(creationTime_).MicrosecondsSinceEpoch();
  object.Username = username_.GetText();
  if (hasContentType_) object.ContentType = static_cast<std::uint32_t>(static_cast<std::uint16_t>(contentType_));
  object.Name = name_.GetText();
  object.Fields.clear();
  const AutoUString<Binary8Bit> fields = statement_.GetBinaryColumn(fieldsColumn_);
  if (!fields.Empty()) DatabaseObject::ParseFieldsXML(UTF8Ref::FromData(fields.Ref().AsData()), object.Fields);
}
