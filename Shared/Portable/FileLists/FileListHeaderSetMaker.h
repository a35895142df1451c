// Maps the header fields of a file list message to a FileListHeaderSet:
// numbers and version vectors parsed, the epoch, relevance and display name
// read as header text (encoded words resolved), the URLs and the difference
// list copied up to 256 bytes. Names are expected in lower case; others are
// ignored.
#pragma once

#include "Shared/Portable/FileLists/FileListValueCollectors.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/MIME/ManyVersionMaker.h"
#include "Shared/Portable/Pipeline/IntegerMaker.h"

#include <cstddef>
#include <string>

class FileListHeaderSetMaker {
public:
  static constexpr std::size_t TextCapacity = 256;

  FileListHeaderSetMaker() noexcept = default;
  FileListHeaderSetMaker(const FileListHeaderSetMaker&) = delete;
  FileListHeaderSetMaker& operator=(const FileListHeaderSetMaker&) = delete;

  // Binds the header set (not owned) and empties it.
  void Start(FileListHeaderSet& target);
  // The receiver of the named field's value.
  DataReceiver& Header(ConstData name);
  // Completes the field Header last returned.
  void EndHeader();

private:
  FileListHeaderSet* target_ = nullptr;
  CopiedUString<UTF8>* copiedTarget_ = nullptr;
  std::string copied_;
  IntegerMaker integer_;
  Uint64Maker integer64_;
  ManyVersionMaker version_;
  CappedTextCollector text_;
  HeaderTextCollector headerText_;
};
