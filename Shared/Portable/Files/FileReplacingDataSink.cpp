#include "Shared/Portable/Files/FileReplacingDataSink.h"

namespace {

constexpr int StartAttempts = 6;

void RemoveQuietly(const FileLocation& location) noexcept {
  try {
    if (!location.Empty()) location.ForceRemove();
  } catch (...) {
    // Nothing better can be done for a file that cannot be removed.
  }
}

}  // namespace

FileReplacingDataSink::FileReplacingDataSink(const FileLocation& target, const FileLocation& temporaryPlace,
                                             unsigned mode)
    : target_(target), temporaryPlace_(temporaryPlace), mode_(mode) {}

FileReplacingDataSink::~FileReplacingDataSink() { Discard(); }

void FileReplacingDataSink::Discard() noexcept {
  writer_.reset();
  if (file_.IsOpen()) {
    try {
      file_.Close();
    } catch (...) {
      // The descriptor is released even when the close fails.
    }
  }
  RemoveQuietly(temporary_);
  temporary_ = FileLocation();
}

void FileReplacingDataSink::Open(const FileLocation& target, const FileLocation& temporaryPlace, unsigned mode) {
  Discard();
  target_ = target;
  temporaryPlace_ = temporaryPlace;
  mode_ = mode;
}

void FileReplacingDataSink::Start() {
  Discard();
  for (int attempt = 1;; ++attempt) {
    try {
      temporary_ = FileLocation::CreateTemporaryFileNear(temporaryPlace_, UTF8Ref("orvane"), mode_);
      file_.CreateAlways(temporary_);
      writer_.emplace(file_, 0);
      return;
    } catch (...) {
      Discard();
      if (attempt == StartAttempts) throw;
    }
  }
}

void FileReplacingDataSink::Receive(ConstData range) { writer_->Write(range); }

void FileReplacingDataSink::End() {
  try {
    writer_.reset();
    file_.Flush();
    file_.Close();
    temporary_.MoveTo(target_);
    temporary_ = FileLocation();
  } catch (...) {
    Discard();
    throw;
  }
}
