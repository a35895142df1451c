#include "Shared/Portable/Charsets/ICUResult.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ICUResult, DescribesCodeNameAndCall) {
  struct Case {
    std::int32_t code;
    std::string_view call, description;
    bool success;
  } cases[] = {
      {1, "InvalidCharacterAction", "UErrorCode=1 [U_ILLEGAL_ARGUMENT_ERROR] in InvalidCharacterAction", false},
      {4, "ucnv_open", "UErrorCode=4 [U_FILE_ACCESS_ERROR] in ucnv_open", false},
      {0, "", "UErrorCode=0 [U_ZERO_ERROR]", true},
      // A warning is a success; the code is written unsigned.
      {-124, "ucnv_toUChars", "UErrorCode=4294967172 [U_STRING_NOT_TERMINATED_WARNING] in ucnv_toUChars", true},
  };
  for (const auto& c : cases) {
    const ICUResult result(c.code, UTF8Ref(c.call));
    EXPECT_EQ(result.Describe().View(), c.description);
    EXPECT_STREQ(result.what(), std::string(c.description).c_str());
    EXPECT_EQ(result.GetMessage().View(), c.description);
    EXPECT_EQ(result.IsSuccess(), c.success) << c.code;
    EXPECT_EQ(result.Code(), c.code);
  }
  EXPECT_TRUE(ICUResult().IsSuccess());
}

TEST(ICUResult, ThrownAndCaughtAsAnException) {
  try {
    throw ICUResult(2, UTF8Ref("ucnv_open"));
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "UErrorCode=2 [U_MISSING_RESOURCE_ERROR] in ucnv_open");
  }
}

TEST(InitializeICU, Succeeds) { EXPECT_NO_THROW(InitializeICU()); }

}  // namespace
