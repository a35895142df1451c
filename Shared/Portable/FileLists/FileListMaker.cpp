#include "Shared/Portable/FileLists/FileListMaker.h"

#include "Shared/Portable/MIME/MediaTypes.h"

FileListMaker::FileListMaker(FileListReceiver& receiver) noexcept : receiver_(receiver) {
  contentTypeParser_.SetTarget(contentType_);
  entryMaker_.SetTarget(receiver_);
  partMessageMaker_.SetTarget(partMaker_);
}

void FileListMaker::Start(std::uint64_t) {
  // Every nested message reaches this object through a pooled message maker,
  // of which there is one per signed layer, so the depth stays in bounds.
  if (depth_ == MaximumDepth) throw NotAFileList();
  levels_[depth_++] = Level::Unread;
  contentType_.Reset(MediaTypes::TextPlain);
  inContentType_ = false;
  headerSetMaker_.Start(headers_);
}

DataReceiver& FileListMaker::Header(std::uint64_t, ConstData name) {
  inContentType_ = name.View() == "content-type";
  if (inContentType_) return contentTypeParser_;
  return headerSetMaker_.Header(name);
}

void FileListMaker::EndHeader(std::uint64_t) {
  if (!inContentType_) headerSetMaker_.EndHeader();
  inContentType_ = false;
}

LineReceiver& FileListMaker::Body(std::uint64_t) {
  Level& level = levels_[depth_ - 1];
  switch (contentType_.MediaSubtype()) {
  case MediaTypes::MultipartSigned: {
    if (signedLayers_ == SignatureLayers) throw NotAFileList();
    MessageMaker& content = messageMakers_[signedLayers_];
    SignatureRemover& remover = signatureRemovers_[signedLayers_];
    MultipartSplitter& splitter = splitters_[signedLayers_];
    ++signedLayers_;
    level = Level::Signed;
    content.SetTarget(*this);
    remover.SetTarget(content);
    splitter.Set(remover, contentType_.Boundary());
    return splitter;
  }
  case MediaTypes::MultipartDirectory2: {
    level = Level::Directory;
    receiver_.ReceiveHeaders(headers_);
    MultipartSplitter& splitter = splitters_[signedLayers_];
    splitter.Set(partMessageMaker_, contentType_.Boundary());
    return splitter;
  }
  default:
    throw NotAFileList();
  }
}

void FileListMaker::End(std::uint64_t) {
  if (depth_ == 0) return;
  const Level level = levels_[--depth_];
  if (level == Level::Signed) --signedLayers_;
  else if (level == Level::Directory) receiver_.End();
}
