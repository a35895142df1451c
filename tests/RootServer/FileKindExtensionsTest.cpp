#include "RootServer/FileKindExtensions.h"

#include "Shared/Portable/Dates/FileKind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

// Each extension names the kind the file classification gives it.
TEST(FileKindExtensionsTest, EachExtensionNamesItsKind) {
  struct Case {
    std::string_view extension;
    std::uint32_t kind;
  };
  const Case cases[] = {
      {MessageFileExtension, 1}, {GroupFileExtension, 2},      {ContentFileExtension, 3}, {HTMFileExtension, 4},
      {HTMLFileExtension, 4},    {TextFileExtension, 5},       {LogFileExtension, 6},     {BackgroundFileExtension, 7},
      {LibraryFileExtension, 8}, {DataFileExtension, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(FileKindOfExtension(UTF8Ref(c.extension)), c.kind);
  }
}
