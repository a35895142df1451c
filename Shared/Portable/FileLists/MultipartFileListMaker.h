// Reads a file-list document that is one list or a multipart/mixed
// collection of lists (collections may nest, 10 deep at most; deeper raises
// NotAFileList) and merges them all through a FileListMerger. With a
// signature policy every list must be multipart/signed by a signer the policy
// accepts; without one, signatures are ignored. The caller's receiver is
// given the merged list only when the outermost message ends, so it sees
// nothing of a document that fails.
#pragma once

#include "Shared/Portable/FileLists/FileListHeaderSetMaker.h"
#include "Shared/Portable/FileLists/FileListMaker.h"
#include "Shared/Portable/FileLists/FileListMerger.h"
#include "Shared/Portable/FileLists/FileListValueCollectors.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class SignatureAcceptancePolicy;

class MultipartFileListMaker : public MessageReceiver {
public:
  static constexpr std::size_t CollectionDepth = 10;
  static constexpr std::size_t ContentTypeCapacity = 256;

  // Neither the receiver nor the policy is owned; a null policy reads lists
  // without checking signatures.
  MultipartFileListMaker(FileListReceiver& receiver, SignatureAcceptancePolicy* policy);
  MultipartFileListMaker(const MultipartFileListMaker&) = delete;
  MultipartFileListMaker& operator=(const MultipartFileListMaker&) = delete;

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  enum class Level : std::uint8_t { Unread, Collection, List };

  FileListReceiver& receiver_;
  SignatureAcceptancePolicy* policy_;
  std::string rawContentType_;
  CappedTextCollector rawContentTypeCollector_;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeParser_;
  DataTee2 contentTypeTee_{rawContentTypeCollector_, contentTypeParser_};
  bool inOuterHeader_ = false;
  FileListHeaderSet outerHeaders_;
  FileListHeaderSetMaker outerHeaderMaker_;
  FileListMerger merger_;
  FileListMaker listMaker_{merger_};
  PKCS7Verification verification_;
  SignedMessageMaker signedMaker_;
  MessageMaker signedContent_{listMaker_};
  MessageReceiver* list_ = nullptr;
  std::array<MultipartSplitter, CollectionDepth> splitters_;
  std::array<MessageMaker, CollectionDepth> messageMakers_;
  std::array<Level, CollectionDepth + 1> levels_{};
  std::size_t depth_ = 0;
  std::size_t collections_ = 0;
};
