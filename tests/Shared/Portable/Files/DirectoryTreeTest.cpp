#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/TemporaryDirectoryLocation.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

bool Exists(const std::string& path) { return FileAttributesOf(UTF8Ref(path)) != INVALID_FILE_ATTRIBUTES; }

// A tree with a nested directory, a read-only directory, and links to a
// directory and a file that lie outside it.
class DirectoryTree : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Made());
    for (const char* d : {"tree", "tree/a", "tree/a/b", "tree/locked", "outside"})
      ASSERT_EQ(::mkdir(dir_.Join(d).c_str(), 0755), 0);
    WriteTestFile(dir_.Join("tree/top.txt"), "top");
    WriteTestFile(dir_.Join("tree/a/b/deep.txt"), "deep");
    WriteTestFile(dir_.Join("tree/locked/inside"), "in");
    WriteTestFile(dir_.Join("outside/precious"), "precious");
    ASSERT_EQ(::chmod(dir_.Join("tree/locked").c_str(), 0555), 0);
    ASSERT_EQ(::symlink(dir_.Join("outside").c_str(), dir_.Join("tree/dirlink").c_str()), 0);
    ASSERT_EQ(::symlink(dir_.Join("outside/precious").c_str(), dir_.Join("tree/filelink").c_str()), 0);
  }
  void TearDown() override { ::chmod(dir_.Join("tree/locked").c_str(), 0755); }

  TemporaryDirectory dir_;
};

TEST_F(DirectoryTree, DeletingNeverFollowsLinks) {
  dir_.Location("tree").DeleteExistingTree();
  EXPECT_FALSE(Exists(dir_.Join("tree")));
  EXPECT_EQ(ReadTestFile(dir_.Join("outside/precious")), "precious");
}

TEST_F(DirectoryTree, EmptyingKeepsTheDirectoryAndLeavesALinkedDirectoryAlone) {
  dir_.Location("tree/dirlink").EmptyExistingDirectory();  // a link: nothing is deleted through it
  EXPECT_TRUE(Exists(dir_.Join("outside/precious")));
  dir_.Location("tree").EmptyExistingDirectory();
  EXPECT_TRUE(dir_.Location("tree").IsDirectory());
  int left = 0;
  for (const char* name : {"top.txt", "a", "locked", "dirlink", "filelink"}) left += Exists(dir_.Join(std::string("tree/") + name));
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(Exists(dir_.Join("outside/precious")));
}

TEST_F(DirectoryTree, MissingDirectoriesAreAnErrorOnlyForTheExistingForms) {
  EXPECT_NO_THROW(dir_.Location("missing").DeleteTree());
  EXPECT_NO_THROW(dir_.Location("missing").EmptyDirectory());
  EXPECT_THROW(dir_.Location("missing").DeleteExistingTree(), DirectoryNotFoundError);
  EXPECT_THROW(dir_.Location("tree/top.txt").EmptyExistingDirectory(), DirectoryNotFoundError);
  EXPECT_THROW(FileLocation().DeleteTree(), EmptyFileLocationError);
}

TEST_F(DirectoryTree, CopyingSkipsLinkedDirectories) {
  dir_.Location("tree").CopyDirectoryTree(dir_.Location("copy/of/tree"));
  EXPECT_EQ(ReadTestFile(dir_.Join("copy/of/tree/top.txt")), "top");
  EXPECT_EQ(ReadTestFile(dir_.Join("copy/of/tree/a/b/deep.txt")), "deep");
  EXPECT_EQ(ReadTestFile(dir_.Join("copy/of/tree/locked/inside")), "in");
  EXPECT_FALSE(Exists(dir_.Join("copy/of/tree/dirlink")));
  EXPECT_THROW(dir_.Location("missing").CopyDirectoryTree(dir_.Location("copy2")), DirectoryNotFoundError);
  EXPECT_THROW(dir_.Location("tree/top.txt").CopyDirectoryTree(dir_.Location("copy2")), DirectoryNotFoundError);
  ::chmod(dir_.Join("copy/of/tree/locked").c_str(), 0755);
}

TEST_F(DirectoryTree, CreateDirectoriesRefusesAFileOnThePath) {
  dir_.Location("new/one/two").CreateDirectories();
  EXPECT_TRUE(dir_.Location("new/one/two").IsDirectory());
  EXPECT_THROW(dir_.Location("tree/top.txt").CreateDirectories(), FileFoundError);
}

TEST(TemporaryDirectoryLocation, IsDeletedUnlessMovedAway) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  std::string first;
  {
    TemporaryDirectoryLocation temporary(dir.Location());
    first = temporary.Location().Path().ToStdString();
    WriteTestFile(first + "/file", "x");
    ASSERT_EQ(::mkdir((first + "/sub").c_str(), 0755), 0);
  }
  EXPECT_FALSE(Exists(first));
  {
    TemporaryDirectoryLocation temporary(dir.Location());
    WriteTestFile(temporary.Location().Path().ToStdString() + "/file", "kept");
    temporary.MoveTo(dir.Location("kept"));
  }
  EXPECT_EQ(ReadTestFile(dir.Join("kept/file")), "kept");
}

}  // namespace
