#include "Shared/Portable/Files/FileReadingPath.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileWriter.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include <string>

namespace {

using WindowsPlatform::FileReadingPath;
using WindowsPlatform::FileWritingPath;

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

TEST(FileReadingPath, OpensPlainFilesAndRefusesEverythingElse) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("file"), "12345");
  ASSERT_EQ(::mkdir(dir.Join("sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(dir.Join("pipe").c_str(), 0600), 0);

  FileReadingPath path(dir.Location("file"));
  EXPECT_TRUE(path.IsOpen());
  EXPECT_EQ(path.Size(), 5u);
  path.Close();
  EXPECT_FALSE(path.IsOpen());
  EXPECT_NO_THROW(path.Close());
  EXPECT_THROW(path.Size(), FileNotFoundError);

  // A pipe with no writer must be refused at once, not wait for one.
  for (const char* name : {"sub", "pipe"}) {
    try {
      FileReadingPath refused(dir.Location(name));
      ADD_FAILURE() << "opened " << name;
    } catch (const FilePermissionError& e) {
      EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(EACCES)) << name;
      EXPECT_EQ(e.FirstPath().View(), dir.Join(name));
    }
  }
  EXPECT_THROW(FileReadingPath(dir.Location("missing")), FileNotFoundError);
  EXPECT_THROW(FileReadingPath(dir.Location("missing/below")), FileNotFoundError);
  EXPECT_THROW(FileReadingPath(dir.Location("file/below")), DirectoryNotFoundError);
  EXPECT_THROW(FileReadingPath{FileLocation()}, EmptyFileLocationError);
}

TEST(FileWritingPath, CreateNewRefusesAnExistingItemAndAppliesTheMode) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("taken"), "keep");
  ASSERT_EQ(::symlink(dir.Join("elsewhere").c_str(), dir.Join("planted").c_str()), 0);

  FileWritingPath path;
  for (const char* name : {"taken", "planted"}) {
    try {
      path.CreateNew(dir.Location(name));
      ADD_FAILURE() << "created over " << name;
    } catch (const FilePermissionError& e) {
      EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(EEXIST)) << name;
    }
    EXPECT_FALSE(path.IsOpen());
  }
  EXPECT_EQ(ReadTestFile(dir.Join("taken")), "keep");
  EXPECT_FALSE(std::filesystem::exists(dir.Join("elsewhere"))) << "the link was followed";

  path.CreateNew(dir.Location("secret"), 0600);
  EXPECT_EQ(path.Size(), 0u);
  EXPECT_EQ(StatusOf(dir.Join("secret")).st_mode & 0777, 0600u);
  path.CreateNew(dir.Location("plain"));
  EXPECT_EQ(StatusOf(dir.Join("plain")).st_mode & 022, 0u) << "the default lets no one else write";
}

TEST(FileWritingPath, OpenAlwaysCreatesOrKeepsAndNeverFollowsALink) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("log"), "abc");
  WriteTestFile(dir.Join("target"), "untouched");
  ASSERT_EQ(::symlink(dir.Join("target").c_str(), dir.Join("link").c_str()), 0);

  FileWritingPath path;
  path.OpenAlways(dir.Location("log"));
  EXPECT_EQ(path.Size(), 3u);
  FileWriter(path, path.Size()).Write(ConstData(std::string_view("def")));
  path.Flush();
  path.OpenAlways(dir.Location("new"), 0600);
  EXPECT_EQ(path.Size(), 0u);
  EXPECT_EQ(StatusOf(dir.Join("new")).st_mode & 0777, 0600u);
  path.Close();
  EXPECT_EQ(ReadTestFile(dir.Join("log")), "abcdef");

  EXPECT_THROW(path.OpenAlways(dir.Location("link")), FilePermissionError);
  EXPECT_THROW(path.CreateAlways(dir.Location("link")), FilePermissionError);
  EXPECT_EQ(ReadTestFile(dir.Join("target")), "untouched");
  EXPECT_THROW(path.Flush(), FileNotFoundError) << "nothing is open";
}

TEST(FileWritingPath, CreateAlwaysEmptiesTheSameFile) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("data"), "old content");
  ASSERT_EQ(::chmod(dir.Join("data").c_str(), 0640), 0);
  const auto before = StatusOf(dir.Join("data"));

  FileWritingPath path;
  path.CreateAlways(dir.Location("data"));
  EXPECT_EQ(path.Size(), 0u);
  path.Close();
  const auto after = StatusOf(dir.Join("data"));
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0640u);
  EXPECT_EQ(after.st_size, 0);
}

}  // namespace
