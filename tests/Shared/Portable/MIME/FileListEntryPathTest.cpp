#include "Shared/Portable/MIME/FileListEntryPath.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(FileListEntryPathTest, ListedNameAndPath) {
  struct Case {
    const char* what;
    std::string_view type, name, fileName, listedName, path;
  };
  const Case cases[] = {
      {"split path entry", "NONCLIENTFILEPATH", "dir/sub/", "file.txt", "dir/sub/file.txt", "dir/sub/file.txt"},
      {"split at a backslash", "NONCLIENTFILEPATH", "dir\\", "file.txt", "dir\\file.txt", "dir\\file.txt"},
      {"path entry without directory", "NONCLIENTFILEPATH", "plain.txt", "plain.txt", "plain.txt", "plain.txt"},
      {"file entry keeps its name", "FILE", "dir/sub/file.txt", "file.txt", "dir/sub/file.txt", "file.txt"},
      {"path entry built whole", "NONCLIENTFILEPATH", "dir/file.txt", "", "dir/file.txt", ""},
      {"file entry built by name", "FILE", "a.txt", "", "a.txt", ""},
  };
  for (const Case& c : cases) {
    FileListEntry entry;
    entry.type = CopiedUString<UTF8>(UTF8Ref(c.type));
    entry.name = CopiedUString<UTF8>(UTF8Ref(c.name));
    if (!c.fileName.empty()) entry.fileName = FileName(UTF8Ref(c.fileName));
    EXPECT_EQ(FileListEntryListedName(entry).View(), c.listedName) << c.what;
    EXPECT_EQ(FileListEntryPath(entry).View(), c.path) << c.what;
  }
}

}  // namespace
