// Writes a file under a unique temporary name and then either moves it to its
// final place (CommitTo, MoveTo) or deletes it when the writer goes away, so
// a half-written file is never seen under its final name.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingPath.h"

class TemporaryFileWriter {
public:
  // A new file named "orv…" in the directory, open for writing.
  explicit TemporaryFileWriter(const FileLocation& directory);
  // The same in the system's temporary directory, created when missing.
  TemporaryFileWriter();
  TemporaryFileWriter(const TemporaryFileWriter&) = delete;
  TemporaryFileWriter& operator=(const TemporaryFileWriter&) = delete;
  // Closes and deletes the file unless it was committed; never raises.
  ~TemporaryFileWriter();

  const FileLocation& Location() const noexcept { return location_; }
  // The open file to write into.
  WindowsPlatform::FileWritingPath& Path() noexcept { return path_; }

  // Closes the file and moves it onto the final location, replacing a file
  // there (retried as "ForceMoveFile").
  void CommitTo(const FileLocation& finalLocation);
  // The same, but an existing final file is not replaced (retried as
  // "MoveFile").
  void MoveTo(const FileLocation& finalLocation);

private:
  void Open();

  FileLocation location_;
  WindowsPlatform::FileWritingPath path_;
  bool committed_ = false;
};
