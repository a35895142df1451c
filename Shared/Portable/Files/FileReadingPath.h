// An open plain file bound to its location: FileReadingPath reads it,
// FileWritingPath reads and writes it, FileReader and FileWriter work on it at
// positions of their own. Any item that is not a plain file is refused with
// FilePermissionError (EACCES); a failed open leaves nothing open.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <cstdint>

class FileRetryLog;

namespace WindowsPlatform {

class FileReadingPath {
public:
  FileReadingPath() noexcept = default;
  // Open.
  explicit FileReadingPath(const FileLocation& location, bool allowWriters = false);
  FileReadingPath(const FileReadingPath&) = delete;
  FileReadingPath& operator=(const FileReadingPath&) = delete;
  // Closes the file; a failure to close is swallowed.
  virtual ~FileReadingPath();

  // Opens an existing file for reading; an open file is closed first. Other
  // processes may always go on writing the file here: allowWriters is kept
  // for callers that state it.
  void Open(const FileLocation& location, bool allowWriters = false);
  // Closes an open file; nothing when none is open. The file is closed even
  // when the system reports a failure, which is then raised.
  void Close();
  bool IsOpen() const noexcept { return fd_.IsOpen(); }
  // The size of the open file.
  std::uint64_t Size() const;

  const FileLocation& Location() const noexcept { return location_; }
  // The open descriptor, -1 when closed. It stays owned by this object.
  int Descriptor() const noexcept { return fd_.Get(); }

protected:
  // Opens the location with the system's open flags, then makes sure it is a
  // plain file. Errors go through ThrowOpenError.
  void OpenWithFlags(const FileLocation& location, int flags, unsigned mode);
  // The same for a name relative to an open directory (AT_FDCWD for none).
  void OpenAtWithFlags(int directory, const char* name, const FileLocation& location, int flags, unsigned mode);

private:
  FileLocation location_;
  OwnedDescriptor fd_;
};

// The writing opens never follow a final symbolic link (ELOOP, raised as
// FilePermissionError): a link planted where a file is written cannot send the
// bytes elsewhere. A new file gets the given mode, narrowed by the umask; ask
// for 0600 for a file that holds a secret. An existing file keeps its mode.
class FileWritingPath : public FileReadingPath {
public:
  static constexpr unsigned DefaultMode = 0644;

  FileWritingPath() noexcept = default;

  // Opens an existing file; a missing one raises FileNotFoundError (code 0).
  void OpenExisting(const FileLocation& location);
  // Opens the file, creating it when it is missing.
  void OpenAlways(const FileLocation& location, unsigned mode = DefaultMode);
  // Creates a new file; an existing item of that name (a link among them)
  // raises FilePermissionError (EEXIST).
  void CreateNew(const FileLocation& location, unsigned mode = DefaultMode);
  // Opens the file, creating it when it is missing, and empties it. An existing
  // file stays the same file: its mode, owner and links are kept.
  void CreateAlways(const FileLocation& location, unsigned mode = DefaultMode);
  // CreateAlways of a name inside a directory that the caller holds open (a
  // descriptor it keeps): nothing above that directory is looked up again,
  // so no link there can redirect the file. The location names the file in
  // errors and afterwards.
  void CreateAlwaysIn(int directory, const char* name, const FileLocation& location, unsigned mode = DefaultMode);

  // Writes the file's data and metadata through to the disk; a failure goes
  // through ThrowFlushError.
  void Flush();
  // Flush, tried up to 8 times with sleeps from 16 ms doubling, for file
  // systems that refuse a flush now and then ("FlushOnBrokenFilesystems").
  void FlushOnBrokenFilesystems(FileRetryLog& log);
  // Cuts or extends the file to the size; a failure goes through ThrowFlushError.
  void SetSize(std::uint64_t size);
};

}  // namespace WindowsPlatform
