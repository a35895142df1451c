#include "Shared/Portable/Files/FileIOError.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Formatting/FormatUString.h"

#include <cerrno>

FileIOError::FileIOError(std::uint32_t code) noexcept : code_(code) {}

FileIOError::FileIOError(const FileLocation& location, std::uint32_t code)
    : code_(code), firstPath_(location.Path()) {}

FileIOError::FileIOError(const FileLocation& first, const FileLocation& second, std::uint32_t code)
    : code_(code), firstPath_(first.Path()), secondPath_(second.Path()) {}

FileIOError::FileIOError(const FileIOError& other)
    : DebuggableException(other), code_(other.code_), firstPath_(other.firstPath_), secondPath_(other.secondPath_) {}

UTF8Ref FileIOError::GetMessage() const noexcept {
  try {
    auto message = FormatUString("File error \"{e}\"", UTF8Ref(ClassNameText()));
    if (!firstPath_.Empty()) message = FormatUString("{s} on \"{p}\"", message.Ref(), firstPath_.Ref());
    if (!secondPath_.Empty()) message = FormatUString("{s} and \"{p}\"", message.Ref(), secondPath_.Ref());
    if (code_ != 0) {
      const Windows::Error error(code_);
      message = FormatUString("{s} : \"{e}\"", message.Ref(), error.GetMessage());
    }
    message_.MoveAssign(message);
    return message_.Ref();
  } catch (...) {
    return UTF8Ref(ClassNameText());
  }
}

const char* FileIOError::what() const noexcept {
  try {
    AutoUString<UTF8> text(GetMessage());
    text.Append('\0');
    whatText_.MoveAssign(text);
    return whatText_.Begin();
  } catch (...) {
    return ClassNameText().c_str();
  }
}

namespace {

// The kinds of operation, in the order of the columns of the header's table.
enum class Operation { Location, Open, Flush, Read, Write };

enum class Failure { IOError, NotFound, DirectoryNotFound, Permission, Found, Lock, Seek, DiskFull };

Failure FailureOf(Operation operation, std::uint32_t code) {
  const bool readOrWrite = operation == Operation::Read || operation == Operation::Write;
  switch (code) {
    case ENOENT:
    case EBADF:
      return readOrWrite ? Failure::IOError : Failure::NotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EXDEV:
    case ENODEV:
    case ENXIO:
      return readOrWrite ? Failure::IOError : Failure::DirectoryNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case EISDIR:
    case ELOOP:
      return operation == Operation::Write ? Failure::IOError : Failure::Permission;
    case EEXIST:
      if (operation == Operation::Flush) return Failure::Found;
      return operation == Operation::Write ? Failure::IOError : Failure::Permission;
    case ETXTBSY:
      return readOrWrite ? Failure::Permission : Failure::IOError;
    case ENOLCK:
    case EDEADLK:
      return operation == Operation::Write ? Failure::Permission : Failure::Lock;
    case ESPIPE:
    case EOVERFLOW:
      return operation == Operation::Location || readOrWrite ? Failure::Seek : Failure::IOError;
    case ENOSPC:
    case EDQUOT:
      return operation == Operation::Read ? Failure::IOError : Failure::DiskFull;
    default:
      return Failure::IOError;
  }
}

void ThrowMapped(Operation operation, const FileLocation& location, std::uint32_t code) {
  if (code == 0) return;
  switch (FailureOf(operation, code)) {
    case Failure::IOError:
      throw FileIOError(location, code);
    case Failure::NotFound:
      throw FileNotFoundError(location, code);
    case Failure::DirectoryNotFound:
      throw DirectoryNotFoundError(location, code);
    case Failure::Permission:
      throw FilePermissionError(location, code);
    case Failure::Found:
      throw FileFoundError(location, code);
    case Failure::Lock:
      throw FileLockError(location, code);
    case Failure::Seek:
      throw FileSeekError(location, code);
    case Failure::DiskFull:
      throw DiskFullError(location, code);
  }
}

}  // namespace

void ThrowLocationError(const FileLocation& location, std::uint32_t code) {
  ThrowMapped(Operation::Location, location, code);
}

void ThrowOpenError(const FileLocation& location, std::uint32_t code) { ThrowMapped(Operation::Open, location, code); }

void ThrowFlushError(const FileLocation& location, std::uint32_t code) {
  ThrowMapped(Operation::Flush, location, code);
}

void ThrowReadError(const FileLocation& location, std::uint32_t code) { ThrowMapped(Operation::Read, location, code); }

void ThrowWriteError(const FileLocation& location, std::uint32_t code) {
  ThrowMapped(Operation::Write, location, code);
}
