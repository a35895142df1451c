#include "Shared/Portable/Platform/DeleteFileIfExists.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DeleteFileIfExists, DeletesFilesAndQuietlyLeavesEverythingElse) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("arguments.txt"), "--downloads");
  std::filesystem::create_directory(dir.Join("directory"));
  std::filesystem::create_symlink(dir.Join("arguments.txt"), dir.Join("link"));

  DeleteFileIfExists(dir.Location("link"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Join("link")));
  EXPECT_TRUE(std::filesystem::exists(dir.Join("arguments.txt"))) << "a link goes, never its target";
  DeleteFileIfExists(dir.Location("arguments.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.Join("arguments.txt")));
  DeleteFileIfExists(dir.Location("arguments.txt"));
  DeleteFileIfExists(dir.Location("directory"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Join("directory")));
  DeleteFileIfExists(FileLocation());
}

}  // namespace
