#include "Shared/Portable/Files/FileDataSink.h"

#include "Shared/Portable/Files/FileReadingPath.h"

void FileDataSink::SetTarget(WindowsPlatform::FileWritingPath& path, std::uint64_t startOffset) noexcept {
  path_ = &path;
  startOffset_ = startOffset;
  writer_.reset();
}

void FileDataSink::Start() { writer_.emplace(*path_, startOffset_); }

void FileDataSink::Receive(ConstData range) { writer_->Write(range); }

void FileDataSink::End() {
  if (!noFlush_) path_->Flush();
}
