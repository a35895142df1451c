#include "Shared/Portable/MIME/NewFileDataSink.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileIOError.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

// A hidden name in the target's directory, so that End is a rename within one
// file system. The name is short: the target's own name may already fill the
// system's limit.
FileLocation TemporaryBeside(const FileLocation& target, unsigned attempt) {
  static std::atomic<std::uint64_t> counter{0};
  const std::string_view path = target.Path().View();
  const std::size_t separator = path.find_last_of("/\\");
  std::string name(separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1));
  name += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
          std::to_string(attempt) + ".new";
  return FileLocation(UTF8Ref(name));
}

void RequireAbsent(const FileLocation& location) {
  if (location.GetAttributes() != INVALID_FILE_ATTRIBUTES) ThrowOpenError(location, EEXIST);
}

}  // namespace

NewFileDataSink::NewFileDataSink(const FileLocation& location, unsigned mode) : location_(location), mode_(mode) {}

NewFileDataSink::~NewFileDataSink() { Discard(); }

void NewFileDataSink::Discard() noexcept {
  if (!file_.IsOpen()) return;
  writer_.reset();
  try {
    file_.Close();
  } catch (...) {
    // The file is closed even when the system reports a failure.
  }
  RemoveTemporary();
}

void NewFileDataSink::RemoveTemporary() noexcept {
  try {
    temporary_.ForceRemove();
  } catch (...) {
    // Nothing better can be done for a file that cannot be removed.
  }
}

void NewFileDataSink::SetLocation(const FileLocation& location, unsigned mode) {
  Discard();
  location_ = location;
  mode_ = mode;
}

void NewFileDataSink::Start() {
  Discard();
  RequireAbsent(location_);
  for (unsigned attempt = 0;; ++attempt) {
    temporary_ = TemporaryBeside(location_, attempt);
    try {
      file_.CreateNew(temporary_, mode_);
      break;
    } catch (const FilePermissionError& e) {
      // Another sink's temporary name: draw the next one.
      if (e.Code() != EEXIST || attempt == 16) throw;
    }
  }
  writer_.emplace(file_, 0);
}

void NewFileDataSink::Receive(ConstData range) { writer_->Write(range); }

void NewFileDataSink::End() {
  writer_.reset();
  try {
    file_.Close();
    RequireAbsent(location_);
    temporary_.MoveTo(location_);
  } catch (...) {
    RemoveTemporary();
    throw;
  }
}
