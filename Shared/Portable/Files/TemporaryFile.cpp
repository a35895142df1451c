#include "Shared/Portable/Files/TemporaryFile.h"

#include <new>

namespace {
constexpr char Prefix[] = "orvane";
}

TemporaryFile::TemporaryFile(const FileLocation& directory)
    : location_(FileLocation::CreateTemporaryFile(directory, UTF8Ref(Prefix))) {}

TemporaryFile::TemporaryFile() : location_(FileLocation::CreateTemporaryFileInTempDirectory(UTF8Ref(Prefix))) {}

TemporaryFile& TemporaryFile::operator=(const TemporaryFile& other) {
  if (this == &other) return *this;
  // Copy first: the other may be the only holder of what this object names.
  // The base's share cannot be reassigned, so this object is remade as a copy
  // (the class is final, so this storage holds nothing else).
  TemporaryFile copy(other);
  this->~TemporaryFile();
  new (this) TemporaryFile(copy);
  return *this;
}

TemporaryFile::~TemporaryFile() { Release(); }

void TemporaryFile::Release() noexcept {
  if (!DropReference() || location_.Empty()) return;
  try {
    location_.DeleteFile();
  } catch (...) {
    // Already moved away or deleted: nothing left to clean up.
  }
}
