// The result columns of a stored-object query, bound once and read after each
// fetch into a DatabaseObject: [SiteID], ID, FirstVersion, LatestVersion,
// ParentID, CreationTime, Username, [ContentType], Name, then Fields, read
// whole. The bracketed columns are present only where the layout says so.
// The holder must stay where it is while the statement fetches.
#pragma once

#include "Shared/Store/DatabaseObject.h"
#include "Shared/Database/ODBCColumns.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

class ODBCStatement;

class ObjectDefinitionColumns {
public:
  ObjectDefinitionColumns(ODBCStatement& statement, bool hasSiteID, bool hasContentType);
  ObjectDefinitionColumns(const ObjectDefinitionColumns&) = delete;
  ObjectDefinitionColumns& operator=(const ObjectDefinitionColumns&) = delete;

  // Fills the columns' members of the object; the others (IsRemedo,
  // Sitename, and SiteID or ContentType where absent) are the caller's. The
  // fields are parsed only from a non-empty document.
  void Read(DatabaseObject& object);

  // The fetched ID and Name, for describing a row that failed.
  std::int32_t ID() const noexcept { return id_; }
  AutoUString<UTF8> Name() const { return name_.GetText(); }

private:
  ODBCStatement& statement_;
  bool hasSiteID_;
  bool hasContentType_;
  SQLUSMALLINT fieldsColumn_;
  std::int32_t siteID_ = 0;
  std::int32_t id_ = 0;
  std::uint8_t firstVersion_[512] = {};
  std::uint8_t latestVersion_[512] = {};
  std::int32_t parentID_ = 0;
  SQL_TIMESTAMP_STRUCT creationTime_ = {};
  SQLTextColumn<32> username_;
  std::int16_t contentType_ = 0;
  SQLTextColumn<255> name_;
  SQLLEN siteIDIndicator_ = 0;
  SQLLEN idIndicator_ = 0;
  SQLLEN firstVersionIndicator_ = 0;
  SQLLEN latestVersionIndicator_ = 0;
  SQLLEN parentIDIndicator_ = 0;
  SQLLEN creationTimeIndicator_ = 0;
  SQLLEN contentTypeIndicator_ = 0;
};
