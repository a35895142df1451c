// The failures of file operations: FileIOError carries an errno value (0 when
// the file layer found the condition itself) and up to two paths, and each
// subclass exists to be caught by type. Raise a failed system call's error
// through the Throw...Error routines, which pick the class for the operation.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class FileLocation;

class FileIOError : public DebuggableException {
public:
  explicit FileIOError(std::uint32_t code) noexcept;
  FileIOError(const FileLocation& location, std::uint32_t code);
  // A copy or move: the source is the first path, the destination the second.
  FileIOError(const FileLocation& first, const FileLocation& second, std::uint32_t code);
  // Copies the code and the paths; the copy builds its message anew.
  FileIOError(const FileIOError& other);
  FileIOError& operator=(const FileIOError&) = delete;
  ~FileIOError() override = default;

  std::uint32_t Code() const noexcept { return code_; }
  UTF8Ref FirstPath() const noexcept { return firstPath_.Ref(); }
  UTF8Ref SecondPath() const noexcept { return secondPath_.Ref(); }

  // The message as a NUL-terminated text.
  const char* what() const noexcept override;
  // File error "class X" on "first" and "second" : "Windows Error 0x..: text",
  // each part present only when it has something to say. Built on every call,
  // so one object must not be asked from two threads at once; falls back to
  // the class name text and never throws.
  UTF8Ref GetMessage() const noexcept override;

private:
  std::uint32_t code_;
  AutoUString<UTF8> firstPath_;
  AutoUString<UTF8> secondPath_;
  mutable AutoUString<UTF8> message_;
  mutable AutoUString<UTF8> whatText_;
};

// An operation was given an empty location (code 0, no path).
class EmptyFileLocationError : public FileIOError {
public:
  EmptyFileLocationError() noexcept : FileIOError(0) {}
};

// The file or the item does not exist.
class FileNotFoundError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// A directory is missing, an item is not a directory, or a path element is invalid.
class DirectoryNotFoundError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// An item exists where none may be, or a file where a directory was expected.
class FileFoundError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// A directory and a file were mixed up in a move.
class DirectoryFoundError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// The file to be made by FileLocation::CreateFile exists already.
class FileExists : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// The name drawn for a temporary directory is taken (code 0, no path).
class DirectoryExists : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// Making a temporary directory failed.
class DirectoryCreateFailed : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// FileLocation::CreateFile failed for another reason than an existing file.
class FileCreateFailed : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// A copy failed (source and destination).
class FileCopyError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// The attributes of an item that had to exist could not be read (code 0, no path).
class InvalidFileAttrs : public FileIOError {
public:
  InvalidFileAttrs() noexcept : FileIOError(0) {}
};

// A move failed (source and destination).
class FileMoveError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// Access denied, a read-only file system, an item that is not a plain file.
class FilePermissionError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// A lock could not be had.
class FileLockError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// Positioning in a file failed.
class FileSeekError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// The disk or the quota is full.
class DiskFullError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// The parent of a root was asked for.
class RootHasNoParent : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// The location has no parent part.
class InvalidFileLocation : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// A probed item does not exist.
class FileItemError : public FileIOError {
public:
  using FileIOError::FileIOError;
};

// The mapping routines, one per kind of operation. Each returns without
// raising for code 0; otherwise it raises the class its kind gives for the
// code, naming the location and carrying the code:
//
// errno                                    location   open/close/size  flush/truncate  read        write
// ENOENT EBADF                             NotFound   NotFound         NotFound        IOError     IOError
// ENOTDIR ENAMETOOLONG EXDEV ENODEV ENXIO  DirNotFnd  DirNotFnd        DirNotFnd       IOError     IOError
// EACCES EPERM EROFS EBUSY EISDIR ELOOP    Permission Permission       Permission      Permission  IOError
// EEXIST                                   Permission Permission       FileFound       Permission  IOError
// ETXTBSY                                  IOError    IOError          IOError         Permission  Permission
// ENOLCK EDEADLK                           Lock       Lock             Lock            Lock        Permission
// ESPIPE EOVERFLOW                         Seek       IOError          IOError         Seek        Seek
// ENOSPC EDQUOT                            DiskFull   DiskFull         DiskFull        IOError     DiskFull
// any other                                IOError    IOError          IOError         IOError     IOError
//
// ELOOP is what opening a refused symbolic link reports.
void ThrowLocationError(const FileLocation& location, std::uint32_t code);
void ThrowOpenError(const FileLocation& location, std::uint32_t code);
void ThrowFlushError(const FileLocation& location, std::uint32_t code);
void ThrowReadError(const FileLocation& location, std::uint32_t code);
void ThrowWriteError(const FileLocation& location, std::uint32_t code);
