#include "Shared/Portable/MIME/FileKindMayDiffer.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::uint32_t a;
  std::uint32_t b;
  bool mayDiffer;
};

constexpr Case cases[] = {
    {3, 3, false}, {1, 1, false}, {3, 1, true}, {1, 3, true}, {13, 13, true}, {13, 3, true}, {3, 13, true},
};

TEST(FileKindMayDifferTest, OnlyTheSameRecognisedKindIsTrusted) {
  for (const Case& c : cases) EXPECT_EQ(FileKindMayDiffer(c.a, c.b), c.mayDiffer) << c.a << " " << c.b;
}

}  // namespace
