#include "RootServer/SignedFileListNames.h"

#include "Shared/Portable/Dates/FileKind.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(SignedFileListNamesTest, NamesAreValidPathElementsWithTheirKinds) {
  struct Case {
    const FileName& name;
    std::string_view text;
    std::string_view extension;
  };
  const Case cases[] = {
      {ArchiveFileName(), "Archive.dat", ".dat"},
      {IndexFileName(), "Index.txt", ".txt"},
      {IndexTemporaryFileName(), "Index.tmp", ".tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.name.Text().View(), c.text);
    EXPECT_EQ(c.name.Kind(), FileKindOfExtension(UTF8Ref(c.extension)));
  }
  // Built once: every call hands out the same object.
  EXPECT_EQ(&ArchiveFileName(), &ArchiveFileName());
  EXPECT_EQ(UnderscoreText, "_");
}
