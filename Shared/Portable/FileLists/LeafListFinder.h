// Finds the file-list documents in a document held in memory (one list, or
// multipart/mixed collections of them nested up to 10 deep; deeper raises
// NotAFileList) and offers each to a LeafList with its source versions.
#pragma once

#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class FileLocation;
class LeafList;

// Files larger than this are not searched for leaf lists.
inline constexpr std::uint64_t MaximumLeafListFileSize = 256ull << 20;

// Reads the whole file (RequiredValueWouldOverflow above the size limit) and
// returns whether the leaf list changed. A part that is no file list raises
// NotAFileList; the documents added before the failure stay.
bool FindLeafLists(LeafList& leaves, const FileLocation& location,
                   std::uint64_t maximumSize = MaximumLeafListFileSize);
// The same for a document already in memory.
bool FindLeafListsInText(LeafList& leaves, ConstData document);

// The source versions of one list document (zero when it names none).
ManyVersion GetSourceVersions(ConstData document);

// Keeps the source versions of a list's header set and ignores its entries.
class VersionGetter : public FileListReceiver {
public:
  explicit VersionGetter(ManyVersion& target) noexcept : target_(target) {}
  void ReceiveHeaders(const FileListHeaderSet& headers) override { target_ = headers.sourceVersion; }
  void ReceiveEntry(const FileListEntry&) override {}
  void End() override {}

private:
  ManyVersion& target_;
};

class LeafListFinder : public MessageReceiver {
public:
  static constexpr std::size_t CollectionDepth = 10;

  // The document's bytes (offsets count from their start), the leaf list and
  // the flag set when it changes; none is owned.
  LeafListFinder(ConstData document, LeafList& leaves, bool& changed) noexcept;
  LeafListFinder(const LeafListFinder&) = delete;
  LeafListFinder& operator=(const LeafListFinder&) = delete;

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t) override {}
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  ConstData document_;
  LeafList& leaves_;
  bool& changed_;
  std::uint64_t start_ = 0;
  bool leaf_ = false;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeParser_;
  std::array<MultipartSplitter, CollectionDepth> splitters_;
  std::array<MessageMaker, CollectionDepth> messageMakers_;
  std::array<bool, CollectionDepth + 1> isCollection_{};
  std::size_t depth_ = 0;
  std::size_t collections_ = 0;
};
