// One body part of a file list: a part without header fields of its own has
// its body parsed as an entry message by the FileListEntryMaker; a part that
// carries a Content-Type is not an entry and is skipped.
#pragma once

#include "Shared/Portable/MIME/MessageReceiver.h"

class FileListEntryMaker;

class FileListPartMaker : public MessageReceiver {
public:
  // The entry maker is not owned.
  explicit FileListPartMaker(FileListEntryMaker& entries) noexcept : entries_(entries) {}

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t) override {}
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t) override {}

private:
  FileListEntryMaker& entries_;
  bool hasContentType_ = false;
};
