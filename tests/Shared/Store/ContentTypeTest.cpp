#include "Shared/Store/ContentType.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ContentType, NamesAndParsesEveryKind) {
  const std::pair<ContentType, const char*> kinds[] = {
      {ContentType::Remedo, "Remedo"},     {ContentType::Task, "Task"},
      {ContentType::Baseline, "Baseline"}, {ContentType::Analysis, "Analysis"},
      {ContentType::ComputerGroup, "ComputerGroup"},
  };
  for (const auto& [kind, name] : kinds) {
    EXPECT_EQ(ContentTypeName(kind).View(), name);
    EXPECT_EQ(ParseContentTypeName(UTF8Ref(std::string_view(name))), kind);
    EXPECT_EQ(ParseContentTypeName(UTF8Ref(LowerCasedCopy(name))), kind);
  }
  EXPECT_EQ(ParseContentTypeName("COMPUTERGROUP"), ContentType::ComputerGroup);
  EXPECT_EQ(FindContentType("tAsK"), ContentType::Task);
}

TEST(ContentType, RefusesUnknownKindsAndNames) {
  EXPECT_THROW(ContentTypeName(static_cast<ContentType>(5)), UnknownRemedoType);
  for (const char* name : {"", "Task2", "Tas", "Remedos", "Fixlet Task", "Computer Group"}) {
    EXPECT_FALSE(FindContentType(UTF8Ref(std::string_view(name)))) << name;
    EXPECT_THROW(ParseContentTypeName(UTF8Ref(std::string_view(name))), UnknownRemedoType) << name;
  }
}

}  // namespace
