// The rows of uploaded files in UPLOADS. Each call runs one statement on a new
// statement handle of the caller's connection; nothing here commits. Every
// call but UpdateUploads and UpdateUploadsAvailability sees base directory 2
// only. Encryption keys and vectors are stored as given: other root servers
// read them from the replicated rows.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Sites/Uploads/UploadRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class DatabaseConnection;
class ServerDataContext;

// A digest lookup asked for an algorithm that UPLOADS holds no column for.
class UnsupportedUploadHashAlgorithm : public ExceptionPL {
public:
  explicit UnsupportedUploadHashAlgorithm(UTF8Ref algorithm);
};

// The upsert of one upload row, which renews the row's version vector.
struct UpdateUploadsCall {
  static constexpr std::string_view SQLServer = "{ call update_uploads( ?, ?, ?, ?, ?, ?, ?, ? ) }";
  static constexpr std::string_view Relda = "{ call update_uploads( ?, ?, ?, ?, ?, ?, ?, ? ) }";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM dbo.update_uploads( ?, ?, ?, ?, ?, ?, ?, ? )";
};

// Records that this server holds the upload; the SQL Server and Relda forms
// return the result through an output parameter, the PostgreSQL form as a
// column.
struct UpdateUploadsAvailabilityCall {
  static constexpr std::string_view SQLServer = "{ ? = call update_uploads_availability( ?, ?, ?, ?, ? )}";
  static constexpr std::string_view Relda = "{ ? = call update_uploads_availability( ?, ?, ?, ?, ? )}";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM dbo.update_uploads_availability( ?, ?, ?, ?, ? )";
};

// Marks the upload deleted and drops its digests and origin.
void DeleteUpload(DatabaseConnection& connection, UTF8Ref fileName);
// The live upload of that name, carrying the name as given.
std::unique_ptr<UploadRecord> GetUpload(DatabaseConnection& connection, UTF8Ref fileName);
// The live uploads, in the database's order. A SHA-1 or SHA-256 filter keeps
// those with that digest; a filter of another algorithm keeps all.
std::vector<UploadRecord> ListUploads(DatabaseConnection& connection, const OpenSSLHashValue* filter);
// The digests of the first row, live or not and of any base directory, that
// holds the given SHA-1 or SHA-256 digest; both absent when none does.
// UnsupportedUploadHashAlgorithm for any other algorithm.
UploadHashes FindUploadHashes(DatabaseConnection& connection, const OpenSSLHashValue& value);
// Key and vector are at most 16 bytes each; an empty one is stored as no
// bytes, not as NULL.
void UpdateUploads(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                   std::uint64_t fileSize, const std::optional<OpenSSLHashValue>& sha1,
                   const std::optional<OpenSSLHashValue>& sha256, bool isDeleted, ConstData encryptKey,
                   ConstData encryptIV);
// The time is microseconds since 1970 UTC. False when no upload of that name
// and digest exists.
bool UpdateUploadsAvailability(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                               const std::optional<OpenSSLHashValue>& sha1,
                               const std::optional<OpenSSLHashValue>& sha256, std::int64_t availabilityTime);

// GET "upload-hash" with the parameters "algorithm" and "value" (hexadecimal):
// the SHA-256 and then the SHA-1 digest of the matching upload, each an
// absent-flag byte (1 absent, 0 present) followed by a present value's
// binary form.
void ServerDataUploadHash(const ServerDataContext& context);
