#include "Shared/CustomSites/CustomSiteName.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Text/UStringBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::string StoreNameOf(const std::string& name) { return CustomSiteName(UTF8Ref(name)).StoreName().ToStdString(); }

}  // namespace

TEST(CustomSiteName, ValidNames) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {" ", false},
      {" a", true},
      {"a ", false},
      {"a\rb", true},
      {"a\nb", false},
      {"a\"b", false},
      {std::string(32, 'x'), true},
      {std::string(33, 'x'), false},
      {"\xc3\xa9" + std::string(31, 'x'), true},  // 32 characters in 33 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidSiteName(UTF8Ref(c.name)), c.valid) << c.name;
}

TEST(CustomSiteName, StoreNameEscapesAllButLettersDigitsAndUnderscore) {
  EXPECT_EQ(StoreNameOf("Test Site"), "CustomSite_Test_Site");
  EXPECT_EQ(StoreNameOf("Hi!"), "CustomSite_Hi-21");
  EXPECT_EQ(StoreNameOf("a-b.c"), "CustomSite_a-2db-2ec");
  EXPECT_EQ(StoreNameOf(""), "CustomSite_");
}

TEST(CustomSiteName, CharactersOutsideTheDeploymentSetKeepNamesDistinct) {
  // The deployment's set is US-ASCII until it is configured: a character it
  // lacks is written as its code point, so two such names never share a store.
  EXPECT_EQ(StoreNameOf("Caf\xc3\xa9"), "CustomSite_Caf-7bU-2b00E9-7d");
  EXPECT_NE(StoreNameOf("Caf\xc3\xa9"), StoreNameOf("Caf\xc3\xa8"));
}

TEST(CustomSiteName, StoreNameIsCutBackToSixtyFourCharacters) {
  // Each "!" becomes three characters: 11 + 3 * 17 = 62 fits, 18 would not.
  const std::string store = StoreNameOf(std::string(32, '!'));
  EXPECT_EQ(store.size(), 62u);
  EXPECT_EQ(store.substr(0, 14), "CustomSite_-21");
  // Plain characters are never cut: 11 + 32 fits.
  EXPECT_EQ(StoreNameOf(std::string(32, 'a')).size(), 43u);
}

TEST(CustomSiteName, InvalidNamesAreRefused) {
  EXPECT_THROW(CustomSiteName(" "), RequirementFailure);
  EXPECT_THROW(CustomSiteName("a\nb"), RequirementFailure);
  EXPECT_THROW(CustomSiteName(UTF8Ref(std::string(40, 'x'))), RequirementFailure);
  // A name too long still derives the store name of its first 32 characters.
  EXPECT_EQ(CustomSiteStoreName(UTF8Ref(std::string(40, 'x'))).Ref().ToStdString(),
            "CustomSite_" + std::string(32, 'x'));
}

TEST(CustomSiteName, NamesCompareIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(CustomSiteName("Test") == CustomSiteName("tEST"));
  EXPECT_TRUE(CustomSiteName("Test") != CustomSiteName("Tes"));
  EXPECT_TRUE(CustomSiteName("\xc3\x89") != CustomSiteName("\xc3\xa9"));  // E and e acute
  EXPECT_TRUE(CustomSiteName("ab") < CustomSiteName("ABC"));
  EXPECT_FALSE(CustomSiteName("ABC") < CustomSiteName("ab"));

  std::map<CustomSiteName, int> sites;
  sites.emplace(CustomSiteName("Site"), 1);
  sites.emplace(CustomSiteName("SITE"), 2);
  EXPECT_EQ(sites.size(), 1u);
}

TEST(CustomSiteName, TextAndJSONCarryTheNameOnly) {
  const CustomSiteName site("Caf\xc3\xa9 1");
  EXPECT_EQ(site.ToText().Ref().ToStdString(), "Caf\xc3\xa9 1");
  UStringBuilder<UTF8> out;
  JSONWriter writer(out);
  writer.StartDocument();
  site.WriteJSON(writer);
  writer.EndDocument();
  EXPECT_EQ(out.Text().Ref().ToStdString(), "\"Caf\xc3\xa9 1\"");
}
