#include "Shared/Portable/Files/TemporaryFileWriter.h"

#include "Shared/Portable/Files/RetryFileOperation.h"

namespace {
constexpr char Prefix[] = "orvane";
}

TemporaryFileWriter::TemporaryFileWriter(const FileLocation& directory)
    : location_(FileLocation::CreateTemporaryFile(directory, UTF8Ref(Prefix))) {
  Open();
}

TemporaryFileWriter::TemporaryFileWriter()
    : location_(FileLocation::CreateTemporaryFileInTempDirectory(UTF8Ref(Prefix))) {
  Open();
}

void TemporaryFileWriter::Open() {
  try {
    path_.OpenExisting(location_);
  } catch (...) {
    try {
      location_.DeleteFile();
    } catch (...) {
    }
    throw;
  }
}

TemporaryFileWriter::~TemporaryFileWriter() {
  if (committed_) return;
  try {
    path_.Close();
  } catch (...) {
  }
  try {
    location_.DeleteFile();
  } catch (...) {
  }
}

void TemporaryFileWriter::CommitTo(const FileLocation& finalLocation) {
  path_.Close();
  ForceMoveFile(location_, finalLocation);
  committed_ = true;
}

void TemporaryFileWriter::MoveTo(const FileLocation& finalLocation) {
  path_.Close();
  ForceRename(location_, finalLocation);
  committed_ = true;
}
