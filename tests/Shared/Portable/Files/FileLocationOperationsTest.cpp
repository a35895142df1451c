#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/RetryFileOperation.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

FileLocation At(std::string_view text) { return FileLocation(UTF8Ref(text)); }

TEST(FileLocation, ContainsComparesElementByElementAndByteForByte) {
  struct Case {
    std::string_view outer;
    std::string_view inner;
    bool contains;
    bool ancestor;
  };
  const Case cases[] = {
      {"/data", "/data/x/y", true, true},  {"/data", "/data", true, false},   {"/dat", "/data", false, false},
      {"/data", "/Data/x", false, false},  {"/", "/data", true, true},       {"/data/x", "/data", false, false},
      {"data", "data/x", true, true},      {"data", "other", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(At(c.outer).Contains(At(c.inner)), c.contains) << c.outer << " " << c.inner;
    EXPECT_EQ(At(c.outer).IsAncestorOf(At(c.inner)), c.ancestor) << c.outer << " " << c.inner;
  }
  EXPECT_THROW(At("/a").Contains(FileLocation()), EmptyFileLocationError);
  EXPECT_THROW(FileLocation().Contains(At("/a")), EmptyFileLocationError);
}

TEST(FileLocation, LastComponentIsAValidatedName) {
  EXPECT_EQ(At("/var/log/app.log").LastComponent().Text().View(), "app.log");
  EXPECT_EQ(At("name").LastComponent().Text().View(), "name");
  EXPECT_EQ(At("dir\\file").LastComponent().Text().View(), "file");
  EXPECT_THROW(At("/var/a:b").LastComponent(), IllegalFileName);
  EXPECT_THROW(At("/var/..").LastComponent(), IllegalFileNameReserved);
}

TEST(FileName, WithSuffixValidatesTheWholeName) {
  const FileName name(UTF8Ref("report.txt"));
  EXPECT_EQ(FileName::WithSuffix(name, UTF8Ref(".3")).Text().View(), "report.txt.3");
  EXPECT_TRUE(FileName::WithSuffix(FileName(UTF8Ref(std::string(250, 'n'))), UTF8Ref(".1234567")).Empty());
  EXPECT_THROW(FileName::WithSuffix(name, UTF8Ref(":1")), IllegalFileName);
}

TEST(FileLocation, TemporaryDirectoryFollowsTMPDIR) {
  const char* saved = std::getenv("TMPDIR");
  const std::string before = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", "/var/tmp/", 1);
  EXPECT_EQ(FileLocation::TemporaryDirectory().Path().View(), "/var/tmp");
  ::setenv("TMPDIR", "", 1);
  EXPECT_EQ(FileLocation::TemporaryDirectory().Path().View(), "/tmp");
  if (saved != nullptr)
    ::setenv("TMPDIR", before.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

class FileOperations : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir_.Made()); }
  TemporaryDirectory dir_;
};

TEST_F(FileOperations, IsDirectoryRaisesForAMissingItem) {
  WriteTestFile(dir_.Join("f"), "x");
  EXPECT_TRUE(dir_.Location().IsDirectory());
  EXPECT_FALSE(dir_.Location("f").IsDirectory());
  EXPECT_THROW(dir_.Location("missing").IsDirectory(), InvalidFileAttrs);
}

TEST_F(FileOperations, CreateFileMakesAnEmptyFileOrRefusesAnExistingOne) {
  dir_.Location("new").CreateFile();
  EXPECT_EQ(ReadTestFile(dir_.Join("new")), "");
  try {
    dir_.Location("new").CreateFile();
    ADD_FAILURE() << "made an existing file";
  } catch (const FileExists& e) {
    EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(EEXIST));
  }
  WriteTestFile(dir_.Join("new"), "kept");
  dir_.Location("new").CreateFile(false);
  EXPECT_EQ(ReadTestFile(dir_.Join("new")), "kept");
  EXPECT_THROW(dir_.Location("missing/x").CreateFile(), FileCreateFailed);
}

TEST_F(FileOperations, CopyToMakesANewFileWithTheSameBytesModeAndTime) {
  WriteTestFile(dir_.Join("source"), "content");
  ::chmod(dir_.Join("source").c_str(), 0640);
  FileItem(dir_.Location("source")).SetModificationTime(1000000000000000);
  dir_.Location("source").CopyTo(dir_.Location("copy"));
  EXPECT_EQ(ReadTestFile(dir_.Join("copy")), "content");
  struct stat status {};
  ASSERT_EQ(::stat(dir_.Join("copy").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(FileItem(dir_.Location("copy")).ModificationTime(), 1000000000000000);

  try {
    dir_.Location("source").CopyTo(dir_.Location("copy"));
    ADD_FAILURE() << "copied onto an existing file";
  } catch (const FileFoundError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir_.Join("copy"));
    EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(EEXIST));
  }
  try {
    dir_.Location("missing").CopyTo(dir_.Location("other"));
    ADD_FAILURE() << "copied a missing file";
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir_.Join("missing"));
    EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(ENOENT));
  }
  EXPECT_THROW(dir_.Location().CopyTo(dir_.Location("dircopy")), FileCopyError);
  EXPECT_EQ(dir_.Location("dircopy").GetAttributes(), INVALID_FILE_ATTRIBUTES);

  WriteTestFile(dir_.Join("source"), "changed");
  dir_.Location("source").CopyReplacing(dir_.Location("copy"));
  EXPECT_EQ(ReadTestFile(dir_.Join("copy")), "changed");
}

TEST_F(FileOperations, RenameNeverReplaces) {
  WriteTestFile(dir_.Join("a"), "a");
  WriteTestFile(dir_.Join("b"), "b");
  try {
    dir_.Location("a").Rename(dir_.Location("b"));
    ADD_FAILURE() << "replaced the target";
  } catch (const FileFoundError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir_.Join("b"));
    EXPECT_EQ(e.Code(), 0u);
  }
  EXPECT_EQ(ReadTestFile(dir_.Join("b")), "b");
  dir_.Location("a").Rename(dir_.Location("c"));
  EXPECT_EQ(ReadTestFile(dir_.Join("c")), "a");
  ForceRename(dir_.Location("c"), dir_.Location("d"));
  ForceMoveFile(dir_.Location("d"), dir_.Location("b"));
  EXPECT_EQ(ReadTestFile(dir_.Join("b")), "a");
  ForceDeleteFile(dir_.Location("b"));
  ForceNonexistence(dir_.Location("b"));
  EXPECT_EQ(dir_.Location("b").GetAttributes(), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileOperations, TemporaryFilesAndDirectoriesGetFreshNames) {
  const FileLocation first = FileLocation::CreateTemporaryFile(dir_.Location(), UTF8Ref("orvane"));
  const FileLocation second = FileLocation::CreateTemporaryFile(dir_.Location(), UTF8Ref("orvane"));
  EXPECT_FALSE(first == second);
  EXPECT_TRUE(dir_.Location().IsAncestorOf(first));
  const std::string name = first.LastComponent().Text().ToStdString();
  EXPECT_EQ(name.substr(0, 3), "orv");
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  EXPECT_EQ(ReadTestFile(first.GetNativePath()), "");

  const FileLocation made = FileLocation::CreateTemporaryDirectory(dir_.Location(), UTF8Ref("temp"));
  EXPECT_TRUE(made.IsDirectory());
  EXPECT_EQ(made.LastComponent().Text().View().substr(0, 3), "tem");
  EXPECT_THROW(FileLocation::CreateTemporaryDirectory(dir_.Location("missing"), UTF8Ref("temp")),
               DirectoryCreateFailed);

  // Near a file: beside it; near a directory: inside it.
  WriteTestFile(dir_.Join("target"), "t");
  EXPECT_TRUE(dir_.Location() == FileLocation::CreateTemporaryFileNear(dir_.Location("target"), UTF8Ref("x")).GetParent());
  EXPECT_TRUE(made == FileLocation::CreateTemporaryFileNear(made, UTF8Ref("x")).GetParent());
}

TEST_F(FileOperations, ModificationTimesAreSetAndRoundedToEvenSeconds) {
  WriteTestFile(dir_.Join("f"), "x");
  FileItem item(dir_.Location("f"));
  item.SetModificationTime(1234567890123456);
  EXPECT_EQ(FileItem(dir_.Location("f")).ModificationTime(), 1234567890123456);
  EXPECT_THROW(FileItem().SetModificationTime(0), FileItemError);

  EXPECT_EQ(RoundDownToEvenSeconds(1234567891999999), 1234567890000000);
  EXPECT_EQ(RoundDownToEvenSeconds(1234567890000000), 1234567890000000);
  EXPECT_EQ(RoundDownToEvenSeconds(-1), -2000000);
}

}  // namespace
