// Names a new, unique file that is deleted again when the last copy of this
// object goes away. Copies share one count, so the file can be handed from
// owner to owner; an owner that wants to keep the file moves it elsewhere
// first (a missing file is no error when the last copy goes).
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Platform/ReferenceCounterPL.h"

class TemporaryFile final : public ReferenceCounterPL {
public:
  // A new empty file named "orv…" in the directory (an empty directory
  // raises EmptyFileLocationError).
  explicit TemporaryFile(const FileLocation& directory);
  // The same in the system's temporary directory, created when missing.
  TemporaryFile();
  TemporaryFile(const TemporaryFile& other) = default;
  // Deletes the file this object named when it was its last copy, then
  // shares the other's file.
  TemporaryFile& operator=(const TemporaryFile& other);
  ~TemporaryFile() override;

  const FileLocation& Location() const noexcept { return location_; }

private:
  // Deletes the file when this was the last copy; every failure is ignored.
  void Release() noexcept;

  FileLocation location_;
};
