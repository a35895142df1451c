#include "Shared/Portable/Files/FileItem.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

namespace {

TEST(FileItem, ProbeKeepsSizeAndModificationTime) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("file"), std::string(1234, 'x'));
  // 2026-01-02 03:04:05.678901 UTC
  const struct timespec times[2] = {{1767323045, 678901000}, {1767323045, 678901000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.Join("file").c_str(), times, 0), 0);
  ASSERT_EQ(::mkdir(dir.Join("sub").c_str(), 0755), 0);

  FileItem item;
  EXPECT_TRUE(item.Probe(dir.Location("file")));
  EXPECT_EQ(item.Size(), 1234u);
  EXPECT_EQ(item.ModificationTime(), 1767323045678901);
  EXPECT_FALSE(item.IsDirectory());
  EXPECT_EQ(item.Location().Path().View(), dir.Join("file"));

  const FileItem directory(dir.Location("sub"));
  EXPECT_TRUE(directory.IsDirectory());
  EXPECT_EQ(directory.Size(), 0u);
}

TEST(FileItem, AMissingItemRaisesFileItemErrorNamingIt) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("file"), "x");
  FileItem item;
  ASSERT_TRUE(item.Probe(dir.Location("file")));
  // A second probe forgets what the first one found.
  EXPECT_FALSE(item.Probe(dir.Location("missing")));
  EXPECT_THROW(item.Size(), FileItemError);
  EXPECT_THROW(item.ModificationTime(), FileItemError);
  try {
    FileItem required(dir.Location("missing"));
    ADD_FAILURE() << "no FileItemError";
  } catch (const FileItemError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir.Join("missing"));
    EXPECT_EQ(e.Code(), 0u);
    EXPECT_NE(std::string(e.what()).find(dir.Join("missing")), std::string::npos);
  }
  EXPECT_FALSE(FileItem().Probe(FileLocation()));
  EXPECT_THROW(FileItem{FileLocation()}, FileItemError);
}

}  // namespace
