// The references to an uploaded file in UPLOAD_REFERENCES, each with its own
// ID, creator and privacy flag. A reference counts only while neither it nor
// its UPLOADS row is deleted. Calls with `unrestricted` false see only the
// references that the operator created or that are not private; every change
// renews the row's version vector and clears its origin. Nothing here commits.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class DatabaseConnection;

struct UploadReference {
  std::uint8_t BaseDirectory = 0;
  AutoUString<UTF8> FileName;
  std::int32_t ReferenceID = 0;
  bool IsPrivate = false;
  std::optional<std::int32_t> CreatorID;
  // Whole seconds, UTC.
  DateTime CreationTime;
};

// The new reference row; only the creation time and the first version vector
// differ by kind.
struct AddUploadReferenceInsert {
  static constexpr std::string_view SQLServer =
      "insert into UPLOAD_REFERENCES\n(\n  BaseDirectory,\n  FileName,\n  ReferenceID,\n  IsPrivate,\n  CreatorID,\n"
      "  CreationTime,\n  IsDeleted,\n  ManyVersion\n) values (\n  ?,\n  ?,\n  ?,\n  ?,\n  ?,\n  GetUTCDate(),\n  0,\n"
      "  dbo.fn_IncrementManyVersion( 0 )\n)";
  static constexpr std::string_view Relda =
      "insert into UPLOAD_REFERENCES\n(\n  BaseDirectory,\n  FileName,\n  ReferenceID,\n  IsPrivate,\n  CreatorID,\n"
      "  CreationTime,\n  IsDeleted,\n  ManyVersion\n) values (\n  ?,\n  ?,\n  ?,\n  ?,\n  ?,\n  GetUTCDate(),\n  0,\n"
      "  dbo.fn_IncrementManyVersion( x'00000000' )\n)";
  static constexpr std::string_view PostgreSQL =
      "insert into UPLOAD_REFERENCES\n(\n  BaseDirectory,\n  FileName,\n  ReferenceID,\n  IsPrivate,\n  CreatorID,\n"
      "  CreationTime,\n  IsDeleted,\n  ManyVersion\n) values (\n  ?,\n  ?,\n  ?,\n  ?,\n  ?,\n"
      "  timezone('UTC', now()),\n  0,\n  dbo.fn_IncrementManyVersion( decode('00000000', 'hex') )\n)";
};

// A new reference, its ID taken from the action site's object IDs; no row is
// written when that allocation fails.
std::int32_t AddUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                                bool isPrivate, std::optional<std::int32_t> creatorID);
// A delete that matches nothing changes nothing.
void DeleteUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                           std::int32_t referenceID, bool unrestricted, std::int32_t operatorID);
// Whether the upload has any live reference.
bool ExistsUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName);
std::unique_ptr<UploadReference> GetUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory,
                                                    UTF8Ref fileName, std::int32_t referenceID, bool unrestricted,
                                                    std::int32_t operatorID);
// In the database's order.
std::vector<UploadReference> GetUploadReferences(DatabaseConnection& connection, std::uint8_t baseDirectory,
                                                 UTF8Ref fileName, bool unrestricted, std::int32_t operatorID);
bool IsUploadReference(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                       std::int32_t referenceID, bool unrestricted, std::int32_t operatorID);
void UpdateUploadReferenceIsPrivate(DatabaseConnection& connection, std::uint8_t baseDirectory, UTF8Ref fileName,
                                    std::int32_t referenceID, bool isPrivate, bool unrestricted,
                                    std::int32_t operatorID);
