#include "Shared/Database/CustomSiteWriterGrant.h"
#include "Shared/Database/RetrievedPropertyID.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TestProperty {
  static TestProperty RetrievedPropertyEmpty() { return TestProperty{"empty"}; }
  std::string name;
};

TEST(RetrievedPropertyIDTest, HashAndTableKeepAllThreeNumbers) {
  EXPECT_EQ(HashRetrievedPropertyID({1, 2, 3}), ((1u << 16 | 2u) << 8) | 3u);
  EXPECT_EQ(HashRetrievedPropertyID({0x12345678, -1, 0x80000000}), 0xFFFFFF00u | 0x80000000u);

  RetrievedPropertyTable<TestProperty> table;
  table.GetOrAdd({1, 2, 3}).name = "a";
  EXPECT_EQ(table.GetOrAdd({1, 2, 4}).name, "empty");  // only the third number differs
  EXPECT_EQ(table.Size(), 2u);
  ASSERT_NE(table.Find({1, 2, 3}), table.End());
  EXPECT_EQ(table.Find({1, 2, 3})->second.name, "a");
  EXPECT_EQ(table.Find({1, 3, 3}), table.End());
  table.Clear();
  EXPECT_EQ(table.Find({1, 2, 3}), table.End());
}

CustomSiteWriterGrant Grant(bool owner, const char* certificate) {
  CustomSiteWriterGrant grant;
  grant.isOwner = owner ? 1 : 0;
  grant.certificate = AutoUString<UTF8>(UTF8Ref(std::string_view(certificate)));
  return grant;
}

TEST(CustomSiteWriterGrantTest, OwnerGrantOfTheLowestServerElseTheLowestServer) {
  EXPECT_EQ(SelectCustomSiteWriterGrant({{3, Grant(false, "3")}, {5, Grant(true, "5")}, {7, Grant(true, "7")}})
                .certificate.ToStdString(),
            "5");
  EXPECT_EQ(SelectCustomSiteWriterGrant({{5, Grant(false, "5")}, {3, Grant(false, "3")}}).certificate.ToStdString(),
            "3");
  try {
    SelectCustomSiteWriterGrant({});
    ADD_FAILURE() << "no grant selected";
  } catch (const NoSuchCustomSiteWriter& error) {
    EXPECT_STREQ(error.what(), "Information was requested on a custom site writer that does not exist.");
  }
}

}  // namespace
