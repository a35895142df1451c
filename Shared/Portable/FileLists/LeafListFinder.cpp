#include "Shared/Portable/FileLists/LeafListFinder.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/FileLists/FileListMaker.h"
#include "Shared/Portable/FileLists/LeafList.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

namespace {

// Collects a file into a string, refusing one that grows beyond the limit
// before it is all in memory.
class BoundedStringReceiver : public DataReceiver {
public:
  BoundedStringReceiver(std::string& target, std::uint64_t limit) noexcept : target_(target), limit_(limit) {}
  void Start() override { target_.clear(); }
  void Receive(ConstData range) override {
    if (range.Length() > limit_ - target_.size()) throw RequiredValueWouldOverflow();
    target_.append(range.View());
  }
  void End() override {}

private:
  std::string& target_;
  std::uint64_t limit_;
};

}  // namespace

bool FindLeafLists(LeafList& leaves, const FileLocation& location, std::uint64_t maximumSize) {
  std::string document;
  BoundedStringReceiver collector(document, std::min<std::uint64_t>(maximumSize, 0xFFFFFFFFu));
  SendFileToReceiver(location, collector);
  return FindLeafListsInText(leaves, ConstData(document));
}

bool FindLeafListsInText(LeafList& leaves, ConstData document) {
  bool changed = false;
  LeafListFinder finder(document, leaves, changed);
  MessageMaker messages(finder);
  LineMaker lines(messages);
  DataReceiver::ReceiveAll(lines, document);
  return changed;
}

ManyVersion GetSourceVersions(ConstData document) {
  ManyVersion versions;
  VersionGetter getter(versions);
  FileListMaker lists(getter);
  MessageMaker messages(lists);
  LineMaker lines(messages);
  DataReceiver::ReceiveAll(lines, document);
  return versions;
}

LeafListFinder::LeafListFinder(ConstData document, LeafList& leaves, bool& changed) noexcept
    : document_(document), leaves_(leaves), changed_(changed) {
  contentTypeParser_.SetTarget(contentType_);
}

void LeafListFinder::Start(std::uint64_t offset) {
  // Nested messages arrive only through the pooled message makers.
  if (depth_ == isCollection_.size()) throw NotAFileList();
  isCollection_[depth_++] = false;
  leaf_ = false;
  start_ = offset;
  contentType_.Reset(MediaTypes::TextPlain);
}

DataReceiver& LeafListFinder::Header(std::uint64_t, ConstData name) {
  if (name.View() == "content-type") return contentTypeParser_;
  return GetIgnoreDataReceiver();
}

LineReceiver& LeafListFinder::Body(std::uint64_t) {
  if (contentType_.MediaSubtype() != MediaTypes::MultipartMixed) {
    leaf_ = true;
    return IgnoreLineReceiver::Instance();
  }
  if (collections_ == CollectionDepth) throw NotAFileList();
  MessageMaker& parts = messageMakers_[collections_];
  MultipartSplitter& splitter = splitters_[collections_];
  ++collections_;
  isCollection_[depth_ - 1] = true;
  parts.SetTarget(*this);
  splitter.Set(parts, contentType_.Boundary());
  return splitter;
}

void LeafListFinder::End(std::uint64_t offset) {
  if (depth_ == 0) return;
  if (isCollection_[--depth_]) {
    --collections_;
    return;
  }
  if (!leaf_) return;
  leaf_ = false;
  const std::uint64_t end = std::min<std::uint64_t>(offset, document_.Length());
  const std::uint64_t begin = std::min(start_, end);
  const ConstData text(document_.begin + begin, document_.begin + end);
  if (leaves_.Add(std::string(text.View()), GetSourceVersions(text))) changed_ = true;
}
