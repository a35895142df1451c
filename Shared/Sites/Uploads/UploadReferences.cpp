#include "Shared/Sites/Uploads/UploadReferences.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Logging/TimingScope.h"
#include "Shared/Sites/Objects/ObjectStore.h"
#include "Shared/Sites/Uploads/UploadRecord.h"

#include <sql.h>
#include <sqlext.h>

namespace {

// The statements are sent exactly as written here, line breaks included.
#define ORV_LIVE_REFERENCES                                                                     \
  "from\n  UPLOAD_REFERENCES\njoin UPLOADS on\n"                                                \
  "  UPLOADS.BaseDirectory = UPLOAD_REFERENCES.BaseDirectory and\n"                             \
  "  UPLOADS.FileName = UPLOAD_REFERENCES.FileName and\n  UPLOADS.IsDeleted = 0\nwhere\n"       \
  "  UPLOAD_REFERENCES.BaseDirectory = ? and\n  UPLOAD_REFERENCES.FileName = ? and\n"
#define ORV_REFERENCE_ID "  UPLOAD_REFERENCES.ReferenceID = ? and\n"
#define ORV_VISIBLE "  (UPLOAD_REFERENCES.CreatorID = ? or UPLOAD_REFERENCES.IsPrivate = 0) and\n"
#define ORV_LIVE "  UPLOAD_REFERENCES.IsDeleted = 0"
#define ORV_REFERENCE_COLUMNS \
  "  UPLOAD_REFERENCES.CreatorID,\n  UPLOAD_REFERENCES.CreationTime,\n  UPLOAD_REFERENCES.IsPrivate\n"
#define ORV_CHANGE_ROW                                                                                   \
  "  ManyVersion = dbo.fn_IncrementManyVersion( ManyVersion ),\n  OriginServerID = null,\n"             \
  "  OriginSequence = null\nwhere\n  BaseDirectory = ? and\n  FileName = ? and\n  ReferenceID = ?"
#define ORV_CHANGE_VISIBLE " and\n  (CreatorID = ? or IsPrivate = 0) and\n  IsDeleted = 0"

constexpr std::string_view ReferenceExists = "select 1\n" ORV_LIVE_REFERENCES ORV_LIVE;
constexpr std::string_view ReferenceIs = "select 1\n" ORV_LIVE_REFERENCES ORV_REFERENCE_ID ORV_LIVE;
constexpr std::string_view VisibleReferenceIs =
    "select 1\n" ORV_LIVE_REFERENCES ORV_REFERENCE_ID ORV_VISIBLE ORV_LIVE;
constexpr std::string_view ReferenceSelect =
    "select\n" ORV_REFERENCE_COLUMNS ORV_LIVE_REFERENCES ORV_REFERENCE_ID ORV_LIVE;
constexpr std::string_view VisibleReferenceSelect =
    "select\n" ORV_REFERENCE_COLUMNS ORV_LIVE_REFERENCES ORV_REFERENCE_ID ORV_VISIBLE ORV_LIVE;
constexpr std::string_view ReferencesSelect =
    "select\n  UPLOAD_REFERENCES.ReferenceID,\n" ORV_REFERENCE_COLUMNS ORV_LIVE_REFERENCES ORV_LIVE;
constexpr std::string_view VisibleReferencesSelect =
    "select\n  UPLOAD_REFERENCES.ReferenceID,\n" ORV_REFERENCE_COLUMNS ORV_LIVE_REFERENCES ORV_VISIBLE ORV_LIVE;
constexpr std::string_view ReferenceDelete = "update\n  UPLOAD_REFERENCES\nset\n  IsDeleted = 1,\n" ORV_CHANGE_ROW;
constexpr std::string_view VisibleReferenceDelete =
    "update\n  UPLOAD_REFERENCES\nset\n  IsDeleted = 1,\n" ORV_CHANGE_ROW ORV_CHANGE_VISIBLE;
constexpr std::string_view PrivacyUpdate = "update\n  UPLOAD_REFERENCES\nset\n  IsPrivate = ?,\n" ORV_CHANGE_ROW;
constexpr std::string_view VisiblePrivacyUpdate =
    "update\n  UPLOAD_REFERENCES\nset\n  IsPrivate = ?,\n" ORV_CHANGE_ROW ORV_CHANGE_VISIBLE;

#undef ORV_LIVE_REFERENCES
#undef ORV_REFERENCE_ID
#undef ORV_VISIBLE
#undef ORV_LIVE
#undef ORV_REFERENCE_COLUMNS
#undef ORV_CHANGE_ROW
#undef ORV_CHANGE_VISIBLE

constexpr std::string_view ActionSiteName = "ActionSite";

// The integer parameters of one statement; each keeps its place until the
// statement is done.
class IntegerParameters {
public:
  void Bind(ODBCStatement& statement, SQLUSMALLINT parameter, SQLSMALLINT sqlType, std::optional<std::int32_t> value) {
    Slot& slot = slots_[count_++];
    slot.value = value.value_or(0);
    slot.indicator = value ? 0 : SQL_NULL_DATA;
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_SLONG, sqlType, 0,
                                           0, &slot.value, 0, &slot.indicator));
  }

private:
  struct Slot {
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
  };
  Slot slots_[4];
  std::size_t count_ = 0;
};

// BaseDirectory and FileName, the first two parameters of every statement but
// the privacy update.
struct UploadKey {
  IntegerParameters integers;
  UploadFileNameParameter name;

  void Bind(ODBCStatement& statement, SQLUSMALLINT first, std::uint8_t baseDirectory, UTF8Ref fileName) {
    integers.Bind(statement, first, SQL_SMALLINT, baseDirectory);
    name.Bind(statement, static_cast<SQLUSMALLINT>(first + 1), fileName);
  }
};

// One reference of an upload: BaseDirectory, FileName and ReferenceID from
// `first` on, then the operator's ID unless every reference is visible.
struct ReferenceKey {
  UploadKey key;
  IntegerParameters integers;

  void Bind(ODBCStatement& statement, SQLUSMALLINT first, std::uint8_t baseDirectory, UTF8Ref fileName,
            std::int32_t referenceID, bool unrestricted, std::int32_t operatorID) {
    key.Bind(statement, first, baseDirectory, fileName);
    integers.Bind(statement, static_cast<SQLUSMALLINT>(first + 2), SQL_INTEGER, referenceID);
    if (!unrestricted) integers.Bind(statement, static_cast<SQLUSMALLINT>(first + 3), SQL_INTEGER, operatorID);
  }
};

std::optional<std::int32_t> GetOptionalInt32(ODBCStatement& statement, SQLUSMALLINT column) {
  SQLINTEGER value = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLGetData(statement.GetHandle(), column, SQL_C_SLONG, &value, sizeof value, &indicator));
  if (indicator == SQL_NULL_DATA) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// CreatorID, CreationTime and IsPrivate from `first` on.
void GetReferenceColumns(ODBCStatement& statement, SQLUSMALLINT first, UploadReference& reference) {
  reference.CreatorID = GetOptionalInt32(statement, first);
  SQL_TIMESTAMP_STRUCT created{};
  SQLLEN indicator = 0;
  statement.CheckResult(SQLGetData(statement.GetHandle(), static_cast<SQLUSMALLINT>(first + 1), SQL_C_TYPE_TIMESTAMP,
                                   &created, sizeof created, &indicator));
  if (indicator != SQL_NULL_DATA) reference.CreationTime = DateTimeFromSQLTimestamp(created);
  reference.IsPrivate = GetOptionalInt32(statement, static_cast<SQLUSMALLINT>(first + 2)).value_or(0) != 0;
}

UploadReference KeyedReference(std::uint8_t baseDirectory, UTF8Ref fileName, std::int32_t referenceID) {
  UploadReference reference;
  reference.BaseDirectory = baseDirectory;
  reference.FileName = AutoUString<UTF8>(fileName);
  reference.ReferenceID = referenceID;
  return reference;
}

bool HasRow(ODBCStatement& statement, std::string_view sql) {
  statement.ExecuteDirect(UTF8Ref(sql));
  return statement.Fetch();
}

}  // namespace

std::int32_t AddUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                                bool isPrivate, std::optional<std::int32_t> creatorID) {
  const TimingScope timing("AddUploadReference");
  // References share the identifiers of the action site's objects.
  const auto referenceID =
      static_cast<std::int32_t>(ObjectStore::CreateNewObjectID(connection, UTF8Ref(ActionSiteName)));
  ODBCStatement statement(connection.GetODBCConnection());
  UploadKey key;
  IntegerParameters values;
  key.Bind(statement, 1, baseDirectory, fileName);
  values.Bind(statement, 3, SQL_INTEGER, referenceID);
  values.Bind(statement, 4, SQL_TINYINT, isPrivate ? 1 : 0);
  values.Bind(statement, 5, SQL_INTEGER, creatorID);
  statement.ExecuteDirect(UTF8Ref(StatementText<AddUploadReferenceInsert>(connection.GetDatabaseKind())));
  return referenceID;
}

void DeleteUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                           std::int32_t referenceID, bool unrestricted, std::int32_t operatorID) {
  const TimingScope timing("DeleteUploadReference");
  ODBCStatement statement(connection.GetODBCConnection());
  ReferenceKey key;
  key.Bind(statement, 1, baseDirectory, fileName, referenceID, unrestricted, operatorID);
  statement.ExecuteDirect(UTF8Ref(unrestricted ? ReferenceDelete : VisibleReferenceDelete));
}

bool ExistsUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName) {
  const TimingScope timing("ExistsUploadReference");
  ODBCStatement statement(connection.GetODBCConnection());
  UploadKey key;
  key.Bind(statement, 1, baseDirectory, fileName);
  return HasRow(statement, ReferenceExists);
}

std::unique_ptr<UploadReference> GetUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory,
                                                    UTF8Ref fileName, std::int32_t referenceID, bool unrestricted,
                                                    std::int32_t operatorID) {
  const TimingScope timing("GetUploadReference");
  ODBCStatement statement(connection.GetODBCConnection());
  ReferenceKey key;
  key.Bind(statement, 1, baseDirectory, fileName, referenceID, unrestricted, operatorID);
  if (!HasRow(statement, unrestricted ? ReferenceSelect : VisibleReferenceSelect)) return nullptr;
  auto reference = std::make_unique<UploadReference>(KeyedReference(baseDirectory, fileName, referenceID));
  GetReferenceColumns(statement, 1, *reference);
  return reference;
}

std::vector<UploadReference> GetUploadReferences(DatabaseConnection& connection, std::uint8_t baseDirectory,
                                                 UTF8Ref fileName, bool unrestricted, std::int32_t operatorID) {
  const TimingScope timing("GetUploadReferences");
  ODBCStatement statement(connection.GetODBCConnection());
  UploadKey key;
  IntegerParameters values;
  key.Bind(statement, 1, baseDirectory, fileName);
  if (!unrestricted) values.Bind(statement, 3, SQL_INTEGER, operatorID);
  statement.ExecuteDirect(UTF8Ref(unrestricted ? ReferencesSelect : VisibleReferencesSelect));
  std::vector<UploadReference> references;
  while (statement.Fetch()) {
    UploadReference reference =
        KeyedReference(baseDirectory, fileName, GetOptionalInt32(statement, 1).value_or(0));
    GetReferenceColumns(statement, 2, reference);
    references.push_back(std::move(reference));
  }
  return references;
}

bool IsUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                       std::int32_t referenceID, bool unrestricted, std::int32_t operatorID) {
  const TimingScope timing("IsUploadReference");
  ODBCStatement statement(connection.GetODBCConnection());
  ReferenceKey key;
  key.Bind(statement, 1, baseDirectory, fileName, referenceID, unrestricted, operatorID);
  return HasRow(statement, unrestricted ? ReferenceIs : VisibleReferenceIs);
}

void UpdateUploadReferenceIsPrivate(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                                    std::int32_t referenceID, bool isPrivate, bool unrestricted,
                                    std::int32_t operatorID) {
  const TimingScope timing("UpdateUploadReferenceIsPrivate");
  ODBCStatement statement(connection.GetODBCConnection());
  IntegerParameters values;
  ReferenceKey key;
  values.Bind(statement, 1, SQL_TINYINT, isPrivate ? 1 : 0);
  key.Bind(statement, 2, baseDirectory, fileName, referenceID, unrestricted, operatorID);
  statement.ExecuteDirect(UTF8Ref(unrestricted ? PrivacyUpdate : VisiblePrivacyUpdate));
}
