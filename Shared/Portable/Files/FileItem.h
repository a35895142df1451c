// One probed file-system item: whether it exists, and its attributes, size
// and last-write time as found at the probe (a symbolic link is looked at
// itself). Every accessor of the found data raises FileItemError naming the
// location when nothing existed there.
#pragma once

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileLocation.h"

#include <cstdint>

class FileItem {
public:
  // An item that does not exist.
  FileItem() = default;
  // Probes an item that must exist: raises FileItemError when it does not.
  explicit FileItem(const FileLocation& location);

  // Stores the location and looks it up; returns whether the item exists. An
  // empty location does not.
  bool Probe(const FileLocation& location);
  bool Exists() const noexcept { return exists_; }
  // Raises FileItemError (the location, code 0) unless the item exists.
  void RequireExists() const;

  const FileLocation& Location() const noexcept { return location_; }
  std::uint32_t Attributes() const;
  bool IsDirectory() const;
  // 0 for a directory.
  std::uint64_t Size() const;
  // Microseconds since 1970-01-01 UTC.
  std::int64_t ModificationTime() const;
  // Sets the item's last-write time (microseconds since 1970-01-01 UTC),
  // through a final symbolic link; a failure raises FileItemError (code 0).
  void SetModificationTime(std::int64_t time);

private:
  bool exists_ = false;
  FileStatus status_;
  FileLocation location_;
};

// The time with its fraction of a second dropped and its seconds rounded down
// to an even number: what a file system that keeps two-second times stores.
std::int64_t RoundDownToEvenSeconds(std::int64_t time) noexcept;
