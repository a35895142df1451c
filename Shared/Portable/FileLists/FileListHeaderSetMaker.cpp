#include "Shared/Portable/FileLists/FileListHeaderSetMaker.h"

#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

void FileListHeaderSetMaker::Start(FileListHeaderSet& target) {
  target_ = &target;
  target = FileListHeaderSet();
  copiedTarget_ = nullptr;
}

DataReceiver& FileListHeaderSetMaker::Header(ConstData name) {
  FileListHeaderSet& h = *target_;
  copiedTarget_ = nullptr;
  const std::string_view n = name.View();
  if (n == "version") {
    integer_.SetTarget(&h.version);
    return integer_;
  }
  if (n == "source-versions") return version_.SetTarget(h.sourceVersion);
  if (n == "actionsiteepoch") return headerText_.Collect(h.actionSiteEpochText);
  if (n == "unique-id") {
    integer_.SetTarget(&h.uniqueID);
    return integer_;
  }
  if (n == "fullsiteurlsize") {
    integer64_.SetTarget(&h.fullSiteURLSize);
    return integer64_;
  }
  if (n == "x-relevant-when") return headerText_.Collect(h.relevance);
  if (n == "sitedisplayname") return headerText_.Collect(h.displayName);
  if (n == "fullsiteurl") copiedTarget_ = &h.fullSiteURL;
  else if (n == "sitediffbaseurl") copiedTarget_ = &h.siteDiffBaseURL;
  else if (n == "sitedifflist") copiedTarget_ = &h.siteDiffList;
  if (copiedTarget_ != nullptr) return text_.Collect(copied_, TextCapacity);
  return GetIgnoreDataReceiver();
}

void FileListHeaderSetMaker::EndHeader() {
  if (copiedTarget_ != nullptr) *copiedTarget_ = CopiedUString<UTF8>(UTF8Ref(copied_));
  copiedTarget_ = nullptr;
}
