#include "Shared/Database/AdminFields.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Charsets/CodePageTable.h"
#include "Shared/Portable/Charsets/EncodingNames.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

namespace {

std::optional<AutoUString<UTF8>> FindOne(DatabaseConnection& connection, std::string_view sql, UTF8Ref name) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<32> nameParameter;
  nameParameter.Bind(statement, 1, name, false);
  statement.ExecuteDirect(UTF8Ref(sql));
  if (!statement.Fetch()) return std::nullopt;
  return statement.GetStringColumn(1);
}

AutoUString<UTF8> Required(std::optional<AutoUString<UTF8>> value, UTF8Ref name) {
  if (!value) throw NoSuchAdminFieldException(name);
  return std::move(*value);
}

}  // namespace

NoSuchAdminFieldException::NoSuchAdminFieldException(UTF8Ref fieldName)
    : ExceptionPL("The requested AdminField (" + fieldName.ToStdString() + ") does not exist in the database.") {}

bool AdminFieldNameLess::operator()(const std::string& a, const std::string& b) const noexcept {
  return CompareIgnoringCase(UTF8Ref(a), UTF8Ref(b)) < 0;
}

std::optional<AutoUString<UTF8>> FindAdminFieldByName(DatabaseConnection& connection, UTF8Ref name) {
  return FindOne(connection, FindAdminFieldStatement::Live, name);
}

std::optional<AutoUString<UTF8>> FindAdminFieldByNameIncludingDeleted(DatabaseConnection& connection, UTF8Ref name) {
  return FindOne(connection, FindAdminFieldStatement::IncludingDeleted, name);
}

std::optional<AutoUString<UTF8>> FindAdminField(DatabaseConnection& connection, AdminFieldID id) {
  return FindAdminFieldByName(connection, GetAdminFieldName(id).Ref());
}

AutoUString<UTF8> GetAdminFieldByName(DatabaseConnection& connection, UTF8Ref name) {
  return Required(FindAdminFieldByName(connection, name), name);
}

AutoUString<UTF8> GetAdminField(DatabaseConnection& connection, AdminFieldID id) {
  return GetAdminFieldByName(connection, GetAdminFieldName(id).Ref());
}

AutoUString<UTF8> GetAdminFieldByNameIncludingDeleted(DatabaseConnection& connection, UTF8Ref name) {
  return Required(FindAdminFieldByNameIncludingDeleted(connection, name), name);
}

AutoUString<UTF8> GetAdminFieldIncludingDeleted(DatabaseConnection& connection, AdminFieldID id) {
  return GetAdminFieldByNameIncludingDeleted(connection, GetAdminFieldName(id).Ref());
}

bool GetAdminFieldBool(DatabaseConnection& connection, AdminFieldID id, bool defaultValue) {
  const std::optional<AutoUString<UTF8>> text = FindAdminField(connection, id);
  if (!text) return defaultValue;
  if (CompareIgnoringCase(text->Ref(), "true") == 0 || text->Ref() == UTF8Ref("1")) return true;
  if (CompareIgnoringCase(text->Ref(), "false") == 0 || text->Ref() == UTF8Ref("0")) return false;
  return defaultValue;
}

std::uint32_t GetAdminFieldInt(DatabaseConnection& connection, AdminFieldID id, std::uint32_t defaultValue) {
  const std::optional<AutoUString<UTF8>> text = FindAdminField(connection, id);
  return text ? ParseUnsigned32OrDefault(text->Ref(), defaultValue) : defaultValue;
}

AutoUString<UTF8> GetAdminFieldOrSystemCharset(DatabaseConnection& connection, AdminFieldID id) {
  if (std::optional<AutoUString<UTF8>> text = FindAdminField(connection, id)) return std::move(*text);
  AutoUString<UTF8> name = IANAEncodingName(DefaultEncodingName().Ref());
  if (name.Empty()) throw WindowsPlatform::UnknownEncoding();
  return name;
}

AutoUString<UTF8> GetQDXCharacterSet(DatabaseConnection& connection) {
  return GetAdminFieldOrSystemCharset(connection, QDXCharacterSetFieldID);
}

std::uint32_t GetAccountLockoutThreshold(DatabaseConnection& connection) {
  return GetAdminFieldInt(connection, AccountLockoutThresholdFieldID, 5);
}

std::int64_t GetAccountLockoutDuration(DatabaseConnection& connection) {
  return static_cast<std::int64_t>(GetAdminFieldInt(connection, AccountLockoutDurationSecondsFieldID, 30)) *
         1'000'000;
}

bool GetUse701ActionSiteFileNames(DatabaseConnection& connection) {
  return GetAdminFieldBool(connection, Use701ActionSiteFileNamesFieldID, false);
}

bool GetUseFourEyesAuthentication(DatabaseConnection& connection) {
  return GetAdminFieldBool(connection, UseFourEyesAuthenticationFieldID, false);
}

AdminFieldMap GetAllAdminFields(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLTextColumn<32> name;
  name.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(FindAdminFieldStatement::All));
  AdminFieldMap fields;
  while (statement.Fetch())
    fields.insert_or_assign(name.GetText().Ref().ToStdString(), statement.GetStringColumn(2).Ref().ToStdString());
  return fields;
}

AdminFieldMap GetDeploymentOptionFields(DatabaseConnection& connection) {
  AdminFieldMap options;
  for (auto& [name, contents] : GetAllAdminFields(connection))
    if (name.size() >= 2 && name[0] == 'Z' && name[1] == ':') options.emplace(name.substr(2), std::move(contents));
  return options;
}

void WriteAdminFieldToFile(DatabaseConnection& connection, AdminFieldID id, const FileLocation& path) {
  WriteFileBytes(GetAdminField(connection, id), path);
}

void SetAdminFieldByName(DatabaseConnection& connection, UTF8Ref name, UTF8Ref contents) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<32> nameParameter;
  nameParameter.Bind(statement, 1, name, false);
  WideStringParameter contentsParameter;
  contentsParameter.Bind(statement, 2, contents);
  statement.ExecuteDirect(UTF8Ref(StatementText<SetAdminFieldStatement>(connection.GetDatabaseKind())));
}

void SetAdminField(DatabaseConnection& connection, AdminFieldID id, UTF8Ref contents) {
  SetAdminFieldByName(connection, GetAdminFieldName(id).Ref(), contents);
}

void SetAdminFieldFromFile(DatabaseConnection& connection, AdminFieldID id, const FileLocation& path) {
  const AutoUString<UTF8> text = ReadTextFile(path, IANANamedTextEncoding("UTF-8"));
  SetAdminField(connection, id, text.Ref());
}

void DeleteAdminFieldByName(DatabaseConnection& connection, UTF8Ref name) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<32> nameParameter;
  nameParameter.Bind(statement, 1, name, false);
  statement.ExecuteDirect(UTF8Ref(DeleteAdminFieldStatement::Text));
}

void DeleteAdminField(DatabaseConnection& connection, AdminFieldID id) {
  DeleteAdminFieldByName(connection, GetAdminFieldName(id).Ref());
}
