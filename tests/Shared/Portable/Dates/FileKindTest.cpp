#include "Shared/Portable/Dates/FileKind.h"

#include <gtest/gtest.h>

namespace {

TEST(FileKind, ExtensionsWithoutRegardToCase) {
  struct Case {
    const char* extension;
    std::uint32_t kind;
  } cases[] = {
      {".qdm", 1}, {".QDG", 2},  {".qdx", 3},   {".Qdx", 3},  {".htm", 4},  {".HTML", 4},   {".txt", 5},
      {".log", 6}, {".bkg", 7},  {".dll", 8},   {".dat", 9},  {".gz", 13},  {"noextension", 13},
      {"", 13},    {".", 13},    {".html ", 13}, {"qdx", 13}, {".qdxx", 13}, {".ht", 13},
  };
  for (const auto& c : cases) EXPECT_EQ(FileKindOfExtension(UTF8Ref(std::string_view(c.extension))), c.kind) << c.extension;
}

}  // namespace
