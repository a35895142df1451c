#include "Shared/Portable/Files/FileIOError.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Files/FileLocation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <typeinfo>

namespace {

std::string Message(const FileIOError& e) { return e.GetMessage().ToStdString(); }

TEST(FileIOError, MessageNamesTheClassThePathsAndTheCode) {
  const FileLocation first(UTF8Ref("/srv/a"));
  const FileLocation second(UTF8Ref("/srv/b"));
  EXPECT_EQ(Message(FileIOError(0)), "File error \"class FileIOError\"");
  EXPECT_EQ(Message(FileNotFoundError(first, 0)), "File error \"class FileNotFoundError\" on \"/srv/a\"");
  EXPECT_EQ(Message(FileMoveError(first, second, 0)),
            "File error \"class FileMoveError\" on \"/srv/a\" and \"/srv/b\"");

  const std::string systemText = Windows::Error(ENOENT).GetMessage().ToStdString();
  const FileMoveError failed(first, second, ENOENT);
  EXPECT_EQ(Message(failed), "File error \"class FileMoveError\" on \"/srv/a\" and \"/srv/b\" : \"" + systemText + "\"");
  EXPECT_EQ(std::string(failed.what()), Message(failed));

  const FileMoveError copy(failed);
  EXPECT_EQ(Message(copy), Message(failed));
  EXPECT_EQ(copy.Code(), static_cast<std::uint32_t>(ENOENT));
  EXPECT_EQ(copy.SecondPath().View(), "/srv/b");
}

TEST(FileIOError, EmptyLocationErrorNamesNothing) {
  const EmptyFileLocationError e;
  EXPECT_EQ(e.Code(), 0u);
  EXPECT_TRUE(e.FirstPath().Empty());
  EXPECT_EQ(Message(e), "File error \"class EmptyFileLocationError\"");
}

using Mapper = void (*)(const FileLocation&, std::uint32_t);

// The class a mapping routine raises for a code, or "none".
std::string Raised(Mapper map, std::uint32_t code) {
  const FileLocation location(UTF8Ref("/srv/file"));
  try {
    map(location, code);
  } catch (const FileIOError& e) {
    EXPECT_EQ(e.Code(), code);
    EXPECT_EQ(e.FirstPath().View(), "/srv/file");
    return ClassNameTextOf(typeid(e)).substr(std::string_view("class ").size());
  }
  return "none";
}

TEST(FileIOError, EachKindOfOperationMapsCodesByItsOwnColumn) {
  struct Case {
    int code;
    const char* location;
    const char* open;
    const char* flush;
    const char* read;
    const char* write;
  };
  const Case cases[] = {
      {0, "none", "none", "none", "none", "none"},
      {ENOENT, "FileNotFoundError", "FileNotFoundError", "FileNotFoundError", "FileIOError", "FileIOError"},
      {ENOTDIR, "DirectoryNotFoundError", "DirectoryNotFoundError", "DirectoryNotFoundError", "FileIOError",
       "FileIOError"},
      {EACCES, "FilePermissionError", "FilePermissionError", "FilePermissionError", "FilePermissionError",
       "FileIOError"},
      {EEXIST, "FilePermissionError", "FilePermissionError", "FileFoundError", "FilePermissionError", "FileIOError"},
      {ETXTBSY, "FileIOError", "FileIOError", "FileIOError", "FilePermissionError", "FilePermissionError"},
      {ENOLCK, "FileLockError", "FileLockError", "FileLockError", "FileLockError", "FilePermissionError"},
      {ESPIPE, "FileSeekError", "FileIOError", "FileIOError", "FileSeekError", "FileSeekError"},
      {ENOSPC, "DiskFullError", "DiskFullError", "DiskFullError", "FileIOError", "DiskFullError"},
      {EIO, "FileIOError", "FileIOError", "FileIOError", "FileIOError", "FileIOError"},
      // 38 is not an end-of-file mark here: it is ENOSYS like any other code.
      {38, "FileIOError", "FileIOError", "FileIOError", "FileIOError", "FileIOError"},
  };
  for (const auto& c : cases) {
    const auto code = static_cast<std::uint32_t>(c.code);
    EXPECT_EQ(Raised(&ThrowLocationError, code), c.location) << c.code;
    EXPECT_EQ(Raised(&ThrowOpenError, code), c.open) << c.code;
    EXPECT_EQ(Raised(&ThrowFlushError, code), c.flush) << c.code;
    EXPECT_EQ(Raised(&ThrowReadError, code), c.read) << c.code;
    EXPECT_EQ(Raised(&ThrowWriteError, code), c.write) << c.code;
  }
}

}  // namespace
