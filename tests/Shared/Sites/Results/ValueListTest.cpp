#include "Shared/Sites/Results/ValueList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

TEST(ValueListTest, ErrorKindsComeFromTheTextOfFailedValuesOnly) {
  const struct {
    const char* text;
    bool failed;
    bool undefinedOperator;
    bool userDefined;
  } cases[] = {
      {"User-defined error: no disk", true, false, true},
      {"User-defined error: no disk", false, false, false},
      {"The operator \"size\" is not defined.", true, true, false},
      {"The operator \"size\" is not defined.", false, false, false},
      {"The operator \"size\" is unknown.", true, false, false},
      {"Singular expression refers to nonexistent object.", true, false, false},
  };
  for (const auto& c : cases) {
    const SharedResultValue value = MakeResultValue(UTF8Ref(std::string_view(c.text)), c.failed, false);
    EXPECT_EQ(value->IsError(), c.failed) << c.text;
    EXPECT_EQ(value->IsUndefinedOperator(), c.undefinedOperator) << c.text;
    EXPECT_EQ(value->IsUserDefinedError(), c.userDefined) << c.text;
    EXPECT_EQ(value->Text().View(), c.text);
  }
}

TEST(ValueListTest, DecodingHappensAfterTheErrorKindIsRead) {
  EXPECT_EQ(MakeResultValue("x%41y%2", false, true)->Text().View(), "xAy%2");
  EXPECT_EQ(MakeResultValue("x%41y", false, false)->Text().View(), "x%41y");
  const SharedResultValue encoded = MakeResultValue("User-defined%20error: x", true, true);
  EXPECT_FALSE(encoded->IsUserDefinedError());
  EXPECT_EQ(encoded->Text().View(), "User-defined error: x");
}

TEST(ValueListTest, CountLeavesOutTheErrorText) {
  const ValueList plural({MakeResultValue("a", false, false), MakeResultValue("b", false, false),
                          MakeResultValue("User-defined error: c", true, false)});
  EXPECT_EQ(plural.Count(), 2u);
  EXPECT_TRUE(plural.IsPlural());
  EXPECT_TRUE(plural.IsError());
  EXPECT_TRUE(plural.IsUserDefinedError());
  EXPECT_EQ(plural.At(1).View(), "b");
  EXPECT_EQ(plural.Front().View(), "a");
  EXPECT_THROW(plural.At(3), std::out_of_range);

  const ValueList allGood({MakeResultValue("a", false, false), MakeResultValue("b", false, false)});
  EXPECT_EQ(allGood.Count(), 2u);
  EXPECT_FALSE(allGood.IsError());
  EXPECT_EQ(ValueList(std::vector<SharedResultValue>{}).Count(), 0u);

  const ValueList none(nullptr, false);
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_FALSE(none.IsError());
  EXPECT_TRUE(none.At(0).Empty());

  const ValueList one(MakeResultValue("only", false, false), true);
  EXPECT_EQ(one.Count(), 1u);
  EXPECT_TRUE(one.IsPlural());
  EXPECT_EQ(one.At(5).View(), "only");

  const ValueList failed(MakeResultValue("The operator \"x\" is not defined.", true, false), false);
  EXPECT_EQ(failed.Count(), 0u);
  EXPECT_TRUE(failed.IsUndefinedOperator());
}

TEST(ValueListTest, ValuesOutliveTheListsThatShareThem) {
  const SharedResultValue shared = MakeResultValue("kept", false, false);
  {
    const ValueList a({shared});
    const ValueList b(shared, false);
    EXPECT_EQ(shared.use_count(), 3);
  }
  EXPECT_EQ(shared.use_count(), 1);
  EXPECT_EQ(shared->Text().View(), "kept");
}
