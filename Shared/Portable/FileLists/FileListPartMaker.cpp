#include "Shared/Portable/FileLists/FileListPartMaker.h"

#include "Shared/Portable/FileLists/FileListEntryMaker.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

void FileListPartMaker::Start(std::uint64_t) { hasContentType_ = false; }

DataReceiver& FileListPartMaker::Header(std::uint64_t, ConstData name) {
  if (name.View() == "content-type") hasContentType_ = true;
  return GetIgnoreDataReceiver();
}

LineReceiver& FileListPartMaker::Body(std::uint64_t) {
  if (hasContentType_) return IgnoreLineReceiver::Instance();
  return entries_.Lines();
}
