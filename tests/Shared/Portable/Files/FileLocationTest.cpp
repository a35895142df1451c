#include "Shared/Portable/Files/FileLocation.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileName.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

std::string PathOf(const FileLocation& location) { return location.Path().ToStdString(); }

TEST(FileLocation, ConstructionDropsOneTrailingSeparatorFromLongerTexts) {
  struct Case {
    std::string_view text;
    std::string_view stored;
  };
  const Case cases[] = {
      {"", ""},           {"/", "/"},       {"\\", "\\"},         {"//", "/"},           {"a//", "a/"},
      {"a\\\\", "a\\"},   {"/var/log/", "/var/log"}, {"C:\\", "C:"}, {"dir\\x", "dir\\x"}, {"x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathOf(FileLocation(UTF8Ref(c.text))), c.stored) << c.text;
    EXPECT_EQ(PathOf(FileLocation(ConstData(c.text))), c.stored) << c.text;
  }
  EXPECT_TRUE(FileLocation().Empty());
}

TEST(FileLocation, JoiningTrimsTheRelativeTextAndWritesOneSlash) {
  struct Case {
    std::string_view base;
    std::string_view relative;
    std::string_view joined;
  };
  const Case cases[] = {
      {"/srv/dir", "\\\\sub\\x\\\\", "/srv/dir/sub\\x"},
      {"/srv/dir", "/sub/x/", "/srv/dir/sub/x"},
      {"/", "x", "/x"},
      {"\\", "x", "\\x"},
      {"/srv/dir", "\\\\", "/srv/dir"},
      {"/srv/dir", "", "/srv/dir"},
      {"a/", "b", "a/b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathOf(FileLocation(FileLocation(UTF8Ref(c.base)), UTF8Ref(c.relative))), c.joined)
        << c.base << " + " << c.relative;
  EXPECT_THROW(FileLocation(FileLocation(), UTF8Ref("x")), EmptyFileLocationError);
}

TEST(FileLocation, ChildJoinsAValidatedName) {
  const FileLocation dir(UTF8Ref("/var/lib/app"));
  EXPECT_EQ(PathOf(dir.Child(FileName(UTF8Ref("kernel.log")))), "/var/lib/app/kernel.log");
  EXPECT_EQ(PathOf(dir.Child(FileName())), "/var/lib/app");
  EXPECT_THROW(FileLocation().Child(FileName(UTF8Ref("x"))), EmptyFileLocationError);
}

TEST(FileLocation, NativePathTurnsBackslashesIntoSlashes) {
  EXPECT_EQ(FileLocation(UTF8Ref("\\srv\\data/x")).GetNativePath(), "/srv/data/x");
  const std::string withNul("/tmp/a\0b", 8);
  const FileLocation cut{UTF8Ref(std::string_view(withNul))};
  EXPECT_THROW(cut.GetNativePath(), DirectoryNotFoundError);
  EXPECT_EQ(cut.GetAttributes(), INVALID_FILE_ATTRIBUTES);
}

TEST(FileLocation, GetParentTakesTheTextBeforeTheLastSeparator) {
  struct Case {
    std::string_view text;
    std::string_view parent;
  };
  const Case cases[] = {
      {"/srv/dir/file", "/srv/dir"}, {"/srv", "/"},       {"\\srv", "\\"}, {"a\\\\b", "a"},
      {"a/b\\c", "a/b"},             {"C:\\dir", "C:"},  {"rel/x", "rel"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathOf(FileLocation(UTF8Ref(c.text)).GetParent()), c.parent) << c.text;
}

TEST(FileLocation, GetParentRaisesAtARootForEmptyAndWithoutSeparator) {
  for (const std::string_view root : {"/", "\\", "//"}) {
    const FileLocation location{UTF8Ref(root)};
    EXPECT_TRUE(location.IsRoot()) << root;
    try {
      location.GetParent();
      ADD_FAILURE() << "no RootHasNoParent for " << root;
    } catch (const RootHasNoParent& e) {
      EXPECT_EQ(e.Code(), 0u);
      EXPECT_EQ(e.FirstPath().View(), location.Path().View());
    }
  }
  EXPECT_THROW(FileLocation().GetParent(), EmptyFileLocationError);
  EXPECT_THROW(FileLocation().IsRoot(), EmptyFileLocationError);
  EXPECT_THROW(FileLocation(UTF8Ref("file.txt")).GetParent(), InvalidFileLocation);
  EXPECT_THROW(FileLocation(UTF8Ref("C:")).GetParent(), InvalidFileLocation);
}

TEST(FileLocation, AttributesTellWhatIsThere) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("file"), "x");
  WriteTestFile(dir.Join("locked"), "x");
  ASSERT_EQ(::chmod(dir.Join("locked").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir(dir.Join("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(dir.Join("sub").c_str(), dir.Join("to-sub").c_str()), 0);
  ASSERT_EQ(::symlink(dir.Join("file").c_str(), dir.Join("to-file").c_str()), 0);
  ASSERT_EQ(::symlink(dir.Join("gone").c_str(), dir.Join("dangling").c_str()), 0);

  struct Case {
    std::string name;
    std::uint32_t attributes;
  };
  const Case cases[] = {
      {"file", FILE_ATTRIBUTE_NORMAL},
      {"locked", FILE_ATTRIBUTE_READONLY},
      {"sub", FILE_ATTRIBUTE_DIRECTORY},
      {"sub/", FILE_ATTRIBUTE_DIRECTORY},
      {"to-sub", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
      {"to-file", FILE_ATTRIBUTE_REPARSE_POINT},
      {"dangling", FILE_ATTRIBUTE_REPARSE_POINT},
      {"missing", INVALID_FILE_ATTRIBUTES},
      {"missing/below", INVALID_FILE_ATTRIBUTES},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dir.Location(c.name).GetAttributes(), c.attributes) << c.name;
    EXPECT_EQ(FileAttributesOf(UTF8Ref(dir.Join(c.name))), c.attributes) << c.name;
  }
  EXPECT_EQ(FileLocation().GetAttributes(), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(FileAttributesOf(UTF8Ref()), INVALID_FILE_ATTRIBUTES);
}

TEST(FileLocation, CreateDirectoriesMakesEveryMissingLevel) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  dir.Location("a/b\\c").CreateDirectories();
  EXPECT_TRUE(std::filesystem::is_directory(dir.Join("a/b/c")));
  // Existing levels are left alone, a second call changes nothing.
  EXPECT_NO_THROW(dir.Location("a/b/c").CreateDirectories());
  EXPECT_NO_THROW(dir.Location("a").CreateDirectory());

  WriteTestFile(dir.Join("a/plain"), "x");
  try {
    dir.Location("a/plain").CreateDirectories();
    ADD_FAILURE() << "no FileFoundError";
  } catch (const FileFoundError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir.Join("a/plain"));
    EXPECT_EQ(e.Code(), 0u);
  }
  EXPECT_THROW(dir.Location("a/plain/below").CreateDirectories(), FileFoundError);
  EXPECT_THROW(dir.Location("a/plain").CreateDirectory(), DirectoryNotFoundError);
  EXPECT_THROW(FileLocation().CreateDirectories(), EmptyFileLocationError);
}

TEST(FileLocation, CreateDirectoriesOfARelativeSingleElement) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  EXPECT_NO_THROW(FileLocation(UTF8Ref("logs")).CreateDirectories());
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Join("logs")));
}

TEST(FileLocation, MoveToReplacesAFileAndReportsWhatIsWrong) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("new"), "new");
  WriteTestFile(dir.Join("old"), "old");
  ASSERT_EQ(::chmod(dir.Join("old").c_str(), 0444), 0);
  dir.Location("new").MoveTo(dir.Location("old"));
  EXPECT_EQ(ReadTestFile(dir.Join("old")), "new");
  EXPECT_FALSE(std::filesystem::exists(dir.Join("new")));

  try {
    dir.Location("missing").MoveTo(dir.Location("old"));
    ADD_FAILURE() << "no FileNotFoundError";
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(e.Code(), 2u);  // ENOENT
    EXPECT_EQ(e.FirstPath().View(), dir.Join("missing"));
  }
  EXPECT_EQ(ReadTestFile(dir.Join("old")), "new");

  ASSERT_EQ(::mkdir(dir.Join("sub").c_str(), 0755), 0);
  try {
    dir.Location("sub").MoveTo(dir.Location("old"));
    ADD_FAILURE() << "no DirectoryFoundError";
  } catch (const DirectoryFoundError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir.Join("sub"));
  }
  try {
    dir.Location("old").MoveTo(dir.Location("sub"));
    ADD_FAILURE() << "no DirectoryFoundError";
  } catch (const DirectoryFoundError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir.Join("sub"));
  }
  try {
    dir.Location("old").MoveTo(dir.Location("no-such-dir/x"));
    ADD_FAILURE() << "no FileMoveError";
  } catch (const FileMoveError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir.Join("old"));
    EXPECT_EQ(e.SecondPath().View(), dir.Join("no-such-dir/x"));
    EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(ENOENT));
  }
  EXPECT_THROW(FileLocation().MoveTo(dir.Location("old")), EmptyFileLocationError);
  EXPECT_THROW(dir.Location("old").MoveTo(FileLocation()), EmptyFileLocationError);

  dir.Location("sub").MoveTo(dir.Location("moved"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Join("moved")));
}

TEST(FileLocation, MoveToCarriesAFileToAnotherFileSystem) {
  TemporaryDirectory here;
  TemporaryDirectory there("/dev/shm");
  ASSERT_TRUE(here.Made());
  struct stat a {}, b {};
  if (!there.Made() || ::stat(here.Path().c_str(), &a) != 0 || ::stat(there.Path().c_str(), &b) != 0 ||
      a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system to move to";

  const std::string content(100000, 'q');
  WriteTestFile(here.Join("report"), content);
  ASSERT_EQ(::chmod(here.Join("report").c_str(), 0640), 0);
  WriteTestFile(there.Join("report"), "older");
  here.Location("report").MoveTo(there.Location("report"));

  EXPECT_FALSE(std::filesystem::exists(here.Join("report")));
  EXPECT_EQ(ReadTestFile(there.Join("report")), content);
  struct stat moved {};
  ASSERT_EQ(::stat(there.Join("report").c_str(), &moved), 0);
  EXPECT_EQ(moved.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(there.Path()), {}), 1) << "no copy left behind";
}

TEST(FileLocation, DeleteFileRemovesFilesAndLinksOnly) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("file"), "x");
  ASSERT_EQ(::mkdir(dir.Join("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(dir.Join("file").c_str(), dir.Join("link").c_str()), 0);

  dir.Location("link").DeleteFile();
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Join("link")));
  EXPECT_TRUE(std::filesystem::exists(dir.Join("file"))) << "the link's target stays";
  dir.Location("file").DeleteFile();
  EXPECT_FALSE(std::filesystem::exists(dir.Join("file")));

  try {
    dir.Location("file").DeleteFile();
    ADD_FAILURE() << "no FileNotFoundError";
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(ENOENT));
  }
  try {
    dir.Location("sub").DeleteFile();
    ADD_FAILURE() << "no FileNotFoundError";
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(e.Code(), 0u);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.Join("sub")));
}

TEST(FileLocation, ForceRemoveTakesWhatIsThereAndIgnoresWhatIsNot) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("locked"), "x");
  ASSERT_EQ(::chmod(dir.Join("locked").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir(dir.Join("empty").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dir.Join("full").c_str(), 0755), 0);
  WriteTestFile(dir.Join("full/keep"), "x");
  ASSERT_EQ(::symlink(dir.Join("full").c_str(), dir.Join("to-full").c_str()), 0);

  EXPECT_NO_THROW(dir.Location("missing").ForceRemove());
  EXPECT_NO_THROW(dir.Location("missing/below").ForceRemove());
  dir.Location("locked").ForceRemove();
  dir.Location("empty").ForceRemove();
  dir.Location("to-full").ForceRemove();
  EXPECT_FALSE(std::filesystem::exists(dir.Join("locked")));
  EXPECT_FALSE(std::filesystem::exists(dir.Join("empty")));
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Join("to-full")));
  EXPECT_TRUE(std::filesystem::exists(dir.Join("full/keep"))) << "a link to a directory is removed, not followed";

  EXPECT_THROW(dir.Location("full").ForceRemove(), FileIOError);
  EXPECT_TRUE(std::filesystem::exists(dir.Join("full/keep")));
  EXPECT_THROW(FileLocation().ForceRemove(), EmptyFileLocationError);
  EXPECT_THROW(dir.Location("missing").RemoveDirectory(), DirectoryNotFoundError);
}

}  // namespace
