// Parses one file-list message for a FileListReceiver: a
// multipart/x-directory2 message is the list (its header fields the header
// set, each body part one entry); a multipart/signed message holds the list
// message in its first part, and its signature is dropped unread. Anything
// else, or signed layers nested deeper than 3, raises NotAFileList.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/FileLists/FileListEntryMaker.h"
#include "Shared/Portable/FileLists/FileListHeaderSetMaker.h"
#include "Shared/Portable/FileLists/FileListPartMaker.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/SignatureRemover.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A message read as a file list is of another type, or nests deeper than a
// reader follows.
class NotAFileList : public DebuggableException {};

class FileListMaker : public MessageReceiver {
public:
  static constexpr std::size_t SignatureLayers = 3;

  // The receiver is not owned.
  explicit FileListMaker(FileListReceiver& receiver) noexcept;
  FileListMaker(const FileListMaker&) = delete;
  FileListMaker& operator=(const FileListMaker&) = delete;

  // Replaces the header set collected so far, between Start and the first
  // Header: headers read by a caller from an enclosing message.
  void SetHeaderSet(const FileListHeaderSet& headers) { headers_ = headers; }

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  enum class Level : std::uint8_t { Unread, Signed, Directory };

  // Message levels open at once: the signed layers and the list inside.
  static constexpr std::size_t MaximumDepth = SignatureLayers + 1;

  FileListReceiver& receiver_;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeParser_;
  bool inContentType_ = false;
  FileListHeaderSet headers_;
  FileListHeaderSetMaker headerSetMaker_;
  FileListEntryMaker entryMaker_;
  FileListPartMaker partMaker_{entryMaker_};
  MessageMaker partMessageMaker_;
  std::array<MultipartSplitter, MaximumDepth> splitters_;
  std::array<MessageMaker, SignatureLayers> messageMakers_;
  std::array<SignatureRemover, SignatureLayers> signatureRemovers_;
  std::array<Level, MaximumDepth> levels_{};
  std::size_t depth_ = 0;
  std::size_t signedLayers_ = 0;
};
