// The records of a file list (the document that names a site's files with
// their sizes, digests and URLs) and the interfaces that consume one:
// ReceiveHeaders once, ReceiveEntry for each file, then End.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One digest of a file: the algorithm's name ("sha1", "sha256", ...) and the
// digest in lower-case hexadecimal. Either may be empty for a digest not
// computed.
struct FileListDigest {
  CopiedUString<UTF8> algorithm;
  std::string hex;
};

// The document's header values; zero and empty values are absent. A reader
// keeps the epoch as the text it received (actionSiteEpochText) and leaves
// parsing it to the list's owner; a writer writes the parsed epoch when there
// is one and that text otherwise.
struct FileListHeaderSet {
  std::uint32_t version = 0;
  ManyVersion sourceVersion;
  std::optional<DateTime> actionSiteEpoch;
  CopiedUString<UTF8> actionSiteEpochText;
  std::uint32_t uniqueID = 0;
  CopiedUString<UTF8> fullSiteURL;
  std::uint64_t fullSiteURLSize = 0;
  CopiedUString<UTF8> relevance;
  CopiedUString<UTF8> siteDiffBaseURL;
  CopiedUString<UTF8> siteDiffList;
  CopiedUString<UTF8> displayName;
};

// How an agent is to transform a file after download: the transform in its
// serialised form, and the size and digests of the transformed file.
struct FileListAgentTransform {
  std::vector<std::uint8_t> serialisedForm;
  std::uint64_t size = 0;
  std::vector<FileListDigest> digests;
};

// The values of FileListEntry::type.
inline constexpr std::string_view FileEntryType = "FILE";
inline constexpr std::string_view NonClientFileEntryType = "NONCLIENTFILE";
inline constexpr std::string_view NonClientFilePathEntryType = "NONCLIENTFILEPATH";

// A read entry's name is split (MakeFileListEntry): fileName is its last path
// element and the entry's key; for "NONCLIENTFILEPATH" entries name keeps
// only the directory part, up to and including its last separator
// (FileListEntryListedName joins them again). An entry built to be written
// may give its whole name as name alone.
struct FileListEntry {
  CopiedUString<UTF8> name;
  FileName fileName;
  CopiedUString<UTF8> type;
  std::uint64_t size = 0;
  std::vector<FileListDigest> digests;
  CopiedUString<UTF8> url;
  CopiedUString<UTF8> haURLName;
  std::int64_t modificationTime = 0;  // microseconds since 1970 UTC
  ManyVersion creationVersion;
  ManyVersion modificationVersion;
  std::vector<std::uint8_t> encryptedData;
  std::optional<FileListAgentTransform> agentTransform;
};

class FileListEntryReceiver {
public:
  virtual ~FileListEntryReceiver() = default;
  virtual void ReceiveEntry(const FileListEntry& entry) = 0;
};

class FileListReceiver : public FileListEntryReceiver {
public:
  virtual void ReceiveHeaders(const FileListHeaderSet& headers) = 0;
  virtual void End() = 0;
};
