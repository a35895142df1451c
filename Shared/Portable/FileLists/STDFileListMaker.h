// Fills an STDFileList from a file list's events: the header set clears the
// list and sets its header values (the difference URL chosen for the reader's
// own version of the site), every entry goes to the list. The full site URL
// must be ASCII (URLNonAscii, the list then left cleared).
#pragma once

#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class STDFileList;

// The URL of the difference from a reader's version to the list's: empty when
// there is no base URL, the reader is at 0 or not behind, or the difference
// list (one character per older version, nearest first, "1" where a
// difference exists) has none for it; else the base URL followed by the
// reader's version in decimal.
AutoUString<UTF8> DifferenceURLForVersion(const FileListHeaderSet& headers, std::int32_t readerVersion);

class STDFileListMaker : public FileListReceiver {
public:
  // Neither the list nor the header copy is owned; the copy, when given,
  // receives the header set as it arrives.
  STDFileListMaker(STDFileList& list, std::int32_t readerVersion, FileListHeaderSet* headerCopy = nullptr) noexcept
      : list_(list), headerCopy_(headerCopy), readerVersion_(readerVersion) {}

  void ReceiveHeaders(const FileListHeaderSet& headers) override;
  void ReceiveEntry(const FileListEntry& entry) override;
  void End() override {}

private:
  STDFileList& list_;
  FileListHeaderSet* headerCopy_;
  std::int32_t readerVersion_;
};
