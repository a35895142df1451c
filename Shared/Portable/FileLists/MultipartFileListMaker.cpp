#include "Shared/Portable/FileLists/MultipartFileListMaker.h"

#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"

MultipartFileListMaker::MultipartFileListMaker(FileListReceiver& receiver, SignatureAcceptancePolicy* policy)
    : receiver_(receiver), policy_(policy) {
  contentTypeParser_.SetTarget(contentType_);
  signedMaker_.SetTargets(signedContent_, verification_);
}

void MultipartFileListMaker::Start(std::uint64_t) {
  // Nested messages arrive through the pooled message makers only, one per
  // collection level, so the depth stays within the level table.
  if (depth_ == levels_.size()) throw NotAFileList();
  if (depth_ == 0) merger_.Reset();
  levels_[depth_++] = Level::Unread;
  rawContentType_.clear();
  contentType_.Reset(MediaTypes::TextPlain);
  inOuterHeader_ = false;
  if (policy_ == nullptr) outerHeaderMaker_.Start(outerHeaders_);
}

DataReceiver& MultipartFileListMaker::Header(std::uint64_t, ConstData name) {
  inOuterHeader_ = false;
  if (name.View() == "content-type") {
    rawContentTypeCollector_.Collect(rawContentType_, ContentTypeCapacity);
    return contentTypeTee_;
  }
  if (policy_ != nullptr) return GetIgnoreDataReceiver();
  inOuterHeader_ = true;
  return outerHeaderMaker_.Header(name);
}

void MultipartFileListMaker::EndHeader(std::uint64_t) {
  if (inOuterHeader_) outerHeaderMaker_.EndHeader();
  inOuterHeader_ = false;
}

LineReceiver& MultipartFileListMaker::Body(std::uint64_t offset) {
  Level& level = levels_[depth_ - 1];
  if (contentType_.MediaSubtype() == MediaTypes::MultipartMixed) {
    if (collections_ == CollectionDepth) throw NotAFileList();
    MessageMaker& parts = messageMakers_[collections_];
    MultipartSplitter& splitter = splitters_[collections_];
    ++collections_;
    level = Level::Collection;
    parts.SetTarget(*this);
    splitter.Set(parts, contentType_.Boundary());
    return splitter;
  }

  // One list: its own parser reads it from its header section on, which
  // this object has already read, so the Content-Type is handed on again.
  level = Level::List;
  list_ = policy_ != nullptr ? static_cast<MessageReceiver*>(&signedMaker_) : &listMaker_;
  list_->Start(offset);
  if (policy_ == nullptr) listMaker_.SetHeaderSet(outerHeaders_);
  DataReceiver::ReceiveAll(list_->Header(offset, ConstData(std::string_view("content-type"))),
                           ConstData(rawContentType_));
  list_->EndHeader(offset);
  return list_->Body(offset);
}

void MultipartFileListMaker::End(std::uint64_t offset) {
  if (depth_ == 0) return;
  const Level level = levels_[--depth_];
  if (level == Level::Collection) {
    --collections_;
  } else if (level == Level::List) {
    list_->End(offset);
    list_ = nullptr;
    if (policy_ != nullptr) {
      verification_.ApplyPolicy(*policy_);
      verification_.Check();
    }
  }
  if (depth_ == 0) merger_.Deliver(receiver_);
}
