// The deployment-wide named texts of ADMINFIELDS: reads (live rows, or
// including deleted ones), typed reads with the caller's default, writes and
// deletions. Nothing is cached: each call runs one statement on the caller's
// connection, so a value replicated in from another server is seen at once.
// Rows are never removed: a deletion marks the row, a later write revives it.
#pragma once

#include "Shared/Database/AdminFieldNames.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class DatabaseConnection;
class FileLocation;

// A field that must exist has no live row.
class NoSuchAdminFieldException : public ExceptionPL {
public:
  explicit NoSuchAdminFieldException(UTF8Ref fieldName);
};

// Orders names by their ASCII-lower-cased bytes, so lookups ignore case.
struct AdminFieldNameLess {
  bool operator()(const std::string& a, const std::string& b) const noexcept;
};
using AdminFieldMap = std::map<std::string, std::string, AdminFieldNameLess>;

struct FindAdminFieldStatement {
  static constexpr std::string_view Live =
      "select FieldContents from ADMINFIELDS where FieldName = ? and IsDeleted = 0";
  static constexpr std::string_view IncludingDeleted = "select FieldContents from ADMINFIELDS where FieldName = ?";
  static constexpr std::string_view All = "select FieldName, FieldContents from ADMINFIELDS where IsDeleted = 0";
};

// Insert or update a live value; clears the replication origin and advances
// the row's version vector.
struct SetAdminFieldStatement {
  static constexpr std::string_view SQLServer = "{call update_adminfields( ?, ? ) }";
  static constexpr std::string_view Relda =
      "merge into adminfields as a using table (values (cast(? as varchar(32)),cast(? as clob(2G)))) "
      "v(p_FieldName,p_FieldContents) on a.FieldName=v.p_FieldName when matched then update set (FieldName, "
      "FieldContents, ManyVersion,OriginServerID,OriginSequence,IsDeleted)=(v.p_FieldName,v.p_FieldContents,"
      "dbo.fn_IncrementManyVersion( ManyVersion ),NULL,NULL,0) when not matched then insert(FieldName,"
      "FieldContents,ManyVersion,IsDeleted) values(v.p_FieldName,v.p_FieldContents,dbo.fn_IncrementManyVersion( "
      "x'00000000' ),0) ";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM update_adminfields( ?, ? )";
};

// The same text on every kind.
struct DeleteAdminFieldStatement {
  static constexpr std::string_view Text =
      "update ADMINFIELDS set IsDeleted = 1, OriginServerID = null, OriginSequence = null, ManyVersion = "
      "dbo.fn_IncrementManyVersion( ManyVersion ) where FieldName = ?";
};

std::optional<AutoUString<UTF8>> FindAdminFieldByName(DatabaseConnection& connection, UTF8Ref name);
std::optional<AutoUString<UTF8>> FindAdminFieldByNameIncludingDeleted(DatabaseConnection& connection, UTF8Ref name);
std::optional<AutoUString<UTF8>> FindAdminField(DatabaseConnection& connection, AdminFieldID id);
// These raise NoSuchAdminFieldException when there is no row.
AutoUString<UTF8> GetAdminFieldByName(DatabaseConnection& connection, UTF8Ref name);
AutoUString<UTF8> GetAdminField(DatabaseConnection& connection, AdminFieldID id);
AutoUString<UTF8> GetAdminFieldByNameIncludingDeleted(DatabaseConnection& connection, UTF8Ref name);
AutoUString<UTF8> GetAdminFieldIncludingDeleted(DatabaseConnection& connection, AdminFieldID id);

// "true"/"1" and "false"/"0" in any ASCII case; anything else, an absent field
// included, gives the default.
bool GetAdminFieldBool(DatabaseConnection& connection, AdminFieldID id, bool defaultValue);
// Decimal digits only, at most 4294967295; anything else gives the default.
std::uint32_t GetAdminFieldInt(DatabaseConnection& connection, AdminFieldID id, std::uint32_t defaultValue);
// The field, or the IANA name of the legacy code page; UnknownEncoding when
// that code page has none.
AutoUString<UTF8> GetAdminFieldOrSystemCharset(DatabaseConnection& connection, AdminFieldID id);
AutoUString<UTF8> GetQDXCharacterSet(DatabaseConnection& connection);
std::uint32_t GetAccountLockoutThreshold(DatabaseConnection& connection);
// Microseconds.
std::int64_t GetAccountLockoutDuration(DatabaseConnection& connection);
bool GetUse701ActionSiteFileNames(DatabaseConnection& connection);
bool GetUseFourEyesAuthentication(DatabaseConnection& connection);

// Every live row under its stored name.
AdminFieldMap GetAllAdminFields(DatabaseConnection& connection);
// The live rows whose names begin with exactly "Z:", without those two bytes.
AdminFieldMap GetDeploymentOptionFields(DatabaseConnection& connection);
// The field must exist; the file is not touched otherwise.
void WriteAdminFieldToFile(DatabaseConnection& connection, AdminFieldID id, const FileLocation& path);

void SetAdminFieldByName(DatabaseConnection& connection, UTF8Ref name, UTF8Ref contents);
void SetAdminField(DatabaseConnection& connection, AdminFieldID id, UTF8Ref contents);
// The file's text (UTF-8 unless its byte-order mark says otherwise).
void SetAdminFieldFromFile(DatabaseConnection& connection, AdminFieldID id, const FileLocation& path);
// Marks the row deleted; a name without a row changes nothing.
void DeleteAdminFieldByName(DatabaseConnection& connection, UTF8Ref name);
void DeleteAdminField(DatabaseConnection& connection, AdminFieldID id);
