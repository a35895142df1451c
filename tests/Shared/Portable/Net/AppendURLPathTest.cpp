#include "Shared/Portable/Net/AppendURLPath.h"

#include "Shared/Portable/Files/FileName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(AppendURLPath, NeverClimbsAboveTheBase) {
  const FileLocation base(UTF8Ref("/srv/files"));
  const struct {
    std::string_view path, location;
  } cases[] = {
      {"a/../../b/./c", "/srv/files/b/c"},
      {"a\\b", "/srv/files/a/b"},
      {"/../../etc/passwd", "/srv/files/etc/passwd"},
      {"..\\..\\x", "/srv/files/x"},
      {"//a//", "/srv/files/a"},
      {"", "/srv/files"},
      {"a/b\0/../../.."sv, "/srv/files/a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(AppendURLPath(base, c.path).Path().View(), c.location) << c.path;
}

TEST(AppendURLPath, RefusesSegmentsThatAreNoFileNames) {
  const FileLocation base(UTF8Ref("/srv/files"));
  EXPECT_THROW(AppendURLPath(base, "a/b:c"), IllegalFileName);
  EXPECT_THROW(AppendURLPath(base, "a/b*"), IllegalFileName);
  EXPECT_THROW(AppendURLPath(base, std::string(300, 'n')), IllegalFileName);
}

}  // namespace
