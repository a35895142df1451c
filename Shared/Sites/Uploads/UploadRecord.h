// One uploaded file as the UPLOADS table records it, and the binding of an
// upload's name. The table keeps names with "\" between their elements;
// callers see "/": bind names through UploadFileNameParameter and turn names
// read back with UploadFileNameFromDatabase.
#pragma once

#include "Shared/Database/ODBCParameters.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include <cstdint>
#include <optional>
#include <utility>

// The digests stored with an upload; a NULL column is an absent value.
struct UploadHashes {
  std::optional<OpenSSLHashValue> sha1;
  std::optional<OpenSSLHashValue> sha256;
};

struct UploadRecord {
  UploadRecord(AutoUString<UTF8> fileName, std::uint64_t fileSize, UploadHashes hashes, std::uint8_t baseDirectory)
      : FileName(std::move(fileName)), FileSize(fileSize), Hashes(std::move(hashes)), BaseDirectory(baseDirectory) {}

  AutoUString<UTF8> FileName;
  std::uint64_t FileSize = 0;
  UploadHashes Hashes;
  std::uint8_t BaseDirectory = 0;
};

// The upload's name bound as text with every "/" turned into "\". Like every
// bound parameter it must stay where it is until the statement is done.
class UploadFileNameParameter {
public:
  UploadFileNameParameter() = default;
  UploadFileNameParameter(const UploadFileNameParameter&) = delete;
  UploadFileNameParameter& operator=(const UploadFileNameParameter&) = delete;

  void Bind(ODBCStatement& statement, SQLUSMALLINT parameter, UTF8Ref fileName);

private:
  SQLBindCharParameter<260> text_;
};

// A stored name with every "\" turned into "/".
AutoUString<UTF8> UploadFileNameFromDatabase(UTF8Ref storedName);
