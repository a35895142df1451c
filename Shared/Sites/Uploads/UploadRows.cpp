#include "Shared/Sites/Uploads/UploadRows.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataReceiver.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/URLInfo.h"

#include <string>

namespace {

constexpr std::string_view UploadDelete =
    "update UPLOADS set IsDeleted = 1, SHA1Hash = NULL, SHA256Hash = NULL, OriginServerID = NULL, OriginSequence = "
    "NULL, ManyVersion = dbo.fn_IncrementManyVersion( ManyVersion ) where BaseDirectory = 2 and FileName = ?";
constexpr std::string_view UploadSelect =
    "select FileSize, SHA1Hash, SHA256Hash from UPLOADS where BaseDirectory = 2 and IsDeleted = 0 and FileName = ?";
constexpr std::string_view UploadsSelect =
    "select FileName, FileSize, SHA1Hash, SHA256Hash from UPLOADS where BaseDirectory = 2 and IsDeleted = 0";
constexpr std::string_view HashesSelect = "select SHA1Hash, SHA256Hash from UPLOADS where ";

constexpr std::size_t MaximumKeyLength = 16;

// A binary input parameter; no value binds NULL.
class BinaryParameter {
public:
  BinaryParameter() = default;
  BinaryParameter(const BinaryParameter&) = delete;
  BinaryParameter& operator=(const BinaryParameter&) = delete;

  void Bind(ODBCStatement& statement, SQLUSMALLINT parameter, SQLULEN columnSize, std::optional<ConstData> bytes) {
    if (bytes) bytes_.assign(bytes->begin, bytes->end);
    indicator_ = bytes ? static_cast<SQLLEN>(bytes_.size()) : SQL_NULL_DATA;
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_BINARY,
                                           SQL_BINARY, columnSize, 0, bytes_.data(),
                                           static_cast<SQLLEN>(bytes_.size()), &indicator_));
  }
  void Bind(ODBCStatement& statement, SQLUSMALLINT parameter, SQLULEN columnSize,
            const std::optional<OpenSSLHashValue>& value) {
    Bind(statement, parameter, columnSize, value ? std::optional<ConstData>(value->Bytes()) : std::nullopt);
  }

private:
  std::string bytes_;
  SQLLEN indicator_ = 0;
};

class IntegerParameter {
public:
  void Bind(ODBCStatement& statement, SQLUSMALLINT parameter, SQLSMALLINT sqlType, std::int64_t value) {
    value_ = value;
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_SBIGINT, sqlType,
                                           0, 0, &value_, 0, nullptr));
  }

private:
  SQLBIGINT value_ = 0;
};

std::uint64_t GetUint64Column(ODBCStatement& statement, SQLUSMALLINT column) {
  SQLBIGINT value = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(
      SQLGetData(statement.GetHandle(), column, SQL_C_SBIGINT, &value, sizeof value, &indicator));
  return indicator == SQL_NULL_DATA ? 0 : static_cast<std::uint64_t>(value);
}

std::optional<OpenSSLHashValue> GetHashColumn(ODBCStatement& statement, SQLUSMALLINT column, int algorithm) {
  AutoUString<Binary8Bit> bytes;
  if (statement.GetBinaryColumnInto(column, bytes) < 0) return std::nullopt;
  return OpenSSLHashValue(ConstData(bytes.Ref().View()), algorithm);
}

UploadHashes GetHashColumns(ODBCStatement& statement, SQLUSMALLINT first) {
  UploadHashes hashes;
  hashes.sha1 = GetHashColumn(statement, first, HashAlgorithms::SHA1);
  hashes.sha256 = GetHashColumn(statement, static_cast<SQLUSMALLINT>(first + 1), HashAlgorithms::SHA256);
  return hashes;
}

// The column a digest is looked up in; null for an algorithm without one.
const char* HashColumnCondition(const OpenSSLHashValue& value) {
  if (!value.HasAlgorithm()) return nullptr;
  if (value.Algorithm() == HashAlgorithms::SHA1) return "SHA1Hash = ?";
  if (value.Algorithm() == HashAlgorithms::SHA256) return "SHA256Hash = ?";
  return nullptr;
}

void WriteOptionalHash(DataReceiver& receiver, const std::optional<OpenSSLHashValue>& value) {
  WriteUint8(receiver, static_cast<std::uint8_t>(value ? 0 : 1));
  if (value) WriteHashValue(receiver, *value);
}

}  // namespace

UnsupportedUploadHashAlgorithm::UnsupportedUploadHashAlgorithm(UTF8Ref algorithm)
    : ExceptionPL(FormatUString("Uploads are looked up by sha1 or sha256 digests only, not by {a}", algorithm).Ref()) {}

void DeleteUpload(DatabaseConnection& connection, UTF8Ref fileName) {
  ODBCStatement statement(connection.GetODBCConnection());
  UploadFileNameParameter name;
  name.Bind(statement, 1, fileName);
  statement.ExecuteDirect(UTF8Ref(UploadDelete));
}

std::unique_ptr<UploadRecord> GetUpload(DatabaseConnection& connection, UTF8Ref fileName) {
  ODBCStatement statement(connection.GetODBCConnection());
  UploadFileNameParameter name;
  name.Bind(statement, 1, fileName);
  statement.ExecuteDirect(UTF8Ref(UploadSelect));
  if (!statement.Fetch()) return nullptr;
  const std::uint64_t size = GetUint64Column(statement, 1);
  return std::make_unique<UploadRecord>(AutoUString<UTF8>(fileName), size, GetHashColumns(statement, 2), 2);
}

std::vector<UploadRecord> ListUploads(DatabaseConnection& connection, const OpenSSLHashValue* filter) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::string sql(UploadsSelect);
  BinaryParameter digest;
  if (const char* condition = filter != nullptr ? HashColumnCondition(*filter) : nullptr) {
    sql += " and ";
    sql += condition;
    digest.Bind(statement, 1, filter->Length(), std::optional<ConstData>(filter->Bytes()));
  }
  statement.ExecuteDirect(UTF8Ref(sql));
  std::vector<UploadRecord> uploads;
  while (statement.Fetch()) {
    AutoUString<UTF8> name = UploadFileNameFromDatabase(statement.GetStringColumn(1).Ref());
    const std::uint64_t size = GetUint64Column(statement, 2);
    uploads.emplace_back(std::move(name), size, GetHashColumns(statement, 3), 2);
  }
  return uploads;
}

UploadHashes FindUploadHashes(DatabaseConnection& connection, const OpenSSLHashValue& value) {
  // Refused before any text is built: an unknown algorithm has no column.
  const char* condition = HashColumnCondition(value);
  if (condition == nullptr)
    throw UnsupportedUploadHashAlgorithm(value.HasAlgorithm() ? value.AlgorithmName() : UTF8Ref("(none)"));
  ODBCStatement statement(connection.GetODBCConnection());
  BinaryParameter digest;
  digest.Bind(statement, 1, value.Length(), std::optional<ConstData>(value.Bytes()));
  statement.ExecuteDirect(UTF8Ref(std::string(HashesSelect) + condition));
  if (!statement.Fetch()) return {};
  return GetHashColumns(statement, 1);
}

void UpdateUploads(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                   std::uint64_t fileSize, const std::optional<OpenSSLHashValue>& sha1,
                   const std::optional<OpenSSLHashValue>& sha256, bool isDeleted, ConstData encryptKey,
                   ConstData encryptIV) {
  ORV_REQUIRE(encryptKey.Length() <= MaximumKeyLength && encryptIV.Length() <= MaximumKeyLength);
  ODBCStatement statement(connection.GetODBCConnection());
  IntegerParameter directory;
  UploadFileNameParameter name;
  IntegerParameter size;
  BinaryParameter sha1Digest;
  BinaryParameter sha256Digest;
  IntegerParameter deleted;
  BinaryParameter key;
  BinaryParameter iv;
  directory.Bind(statement, 1, SQL_SMALLINT, baseDirectory);
  name.Bind(statement, 2, fileName);
  size.Bind(statement, 3, SQL_BIGINT, static_cast<std::int64_t>(fileSize));
  sha1Digest.Bind(statement, 4, 20, sha1);
  sha256Digest.Bind(statement, 5, 32, sha256);
  deleted.Bind(statement, 6, SQL_TINYINT, isDeleted ? 1 : 0);
  key.Bind(statement, 7, MaximumKeyLength, std::optional<ConstData>(encryptKey));
  iv.Bind(statement, 8, MaximumKeyLength, std::optional<ConstData>(encryptIV));
  statement.ExecuteDirect(UTF8Ref(StatementText<UpdateUploadsCall>(connection.GetDatabaseKind())));
}

bool UpdateUploadsAvailability(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                               const std::optional<OpenSSLHashValue>& sha1,
                               const std::optional<OpenSSLHashValue>& sha256, std::int64_t availabilityTime) {
  ODBCStatement statement(connection.GetODBCConnection());
  const bool returnsColumn = connection.GetDatabaseKind() == DatabaseKind::PostgreSQL;
  const SQLUSMALLINT first = returnsColumn ? 1 : 2;
  SQLINTEGER result = 0;
  SQLLEN resultIndicator = 0;
  if (!returnsColumn)
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                           &result, 0, &resultIndicator));
  IntegerParameter directory;
  UploadFileNameParameter name;
  BinaryParameter sha1Digest;
  BinaryParameter sha256Digest;
  IntegerParameter time;
  directory.Bind(statement, first, SQL_SMALLINT, baseDirectory);
  name.Bind(statement, static_cast<SQLUSMALLINT>(first + 1), fileName);
  sha1Digest.Bind(statement, static_cast<SQLUSMALLINT>(first + 2), 20, sha1);
  sha256Digest.Bind(statement, static_cast<SQLUSMALLINT>(first + 3), 32, sha256);
  time.Bind(statement, static_cast<SQLUSMALLINT>(first + 4), SQL_BIGINT, availabilityTime);
  statement.ExecuteDirect(UTF8Ref(StatementText<UpdateUploadsAvailabilityCall>(connection.GetDatabaseKind())));
  if (returnsColumn) {
    if (!statement.Fetch()) return false;
    return GetUint64Column(statement, 1) != 0;
  }
  return result != 0;
}

void ServerDataUploadHash(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const UTF8Ref algorithm = parameters.GetValue(UTF8Ref("algorithm"));
  const OpenSSLHashValue value = OpenSSLHashValue::FromHex(parameters.GetValue(UTF8Ref("value")), algorithm);
  const UploadHashes hashes = FindUploadHashes(context.Connection(), value);
  ServerDataReceiver receiver(context);
  receiver.Start();
  WriteOptionalHash(receiver, hashes.sha256);
  WriteOptionalHash(receiver, hashes.sha1);
  receiver.End();
}
