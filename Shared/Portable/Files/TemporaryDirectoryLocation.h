// A new directory that lives as long as this object: the destructor deletes
// it with everything in it, unless MoveTo handed the directory on. The
// destructor never raises; a directory it cannot delete is logged ("debug").
#pragma once

#include "Shared/Portable/Files/FileLocation.h"

class TemporaryDirectoryLocation {
public:
  // Makes a "tem" directory inside the parent (FileLocation::CreateTemporaryDirectory).
  explicit TemporaryDirectoryLocation(const FileLocation& parent);
  TemporaryDirectoryLocation(const TemporaryDirectoryLocation&) = delete;
  TemporaryDirectoryLocation& operator=(const TemporaryDirectoryLocation&) = delete;
  ~TemporaryDirectoryLocation();

  const FileLocation& Location() const noexcept { return location_; }
  // Renames the directory to the target (ForceRename, never replacing); from
  // then on it is the caller's and is not deleted.
  void MoveTo(const FileLocation& target);

private:
  FileLocation location_;
  bool released_ = false;
};
