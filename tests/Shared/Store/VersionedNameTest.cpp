#include "Shared/Store/VersionedName.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VersionedName, SplitsAtTheLastDoubleUnderscore) {
  struct Case {
    const char* text;
    const char* name;
    std::uint32_t version;
  };
  const Case cases[] = {
      {"Patches__12", "Patches", 12},
      {"My__Site__3", "My__Site", 3},
      {"Plain", "Plain", 0},
      {"a___5", "a_", 5},
      {"__7", "", 7},
      {"Max__4294967295", "Max", 4294967295u},
  };
  for (const Case& c : cases) {
    const VersionedName parsed = ParseVersionedName(UTF8Ref(std::string_view(c.text)));
    EXPECT_EQ(parsed.Name.View(), c.name) << c.text;
    EXPECT_EQ(parsed.Version, c.version) << c.text;
  }
  EXPECT_EQ(StripSiteNameVersion("Patches__12").View(), "Patches");
}

TEST(VersionedName, RefusesAVersionThatIsNotANumber) {
  EXPECT_THROW(ParseVersionedName("Site__"), NotANumeral);
  EXPECT_THROW(ParseVersionedName("Site__1a"), NotANumeral);
  EXPECT_THROW(ParseVersionedName("Site__4294967296"), NumeralTooLarge);
}

TEST(VersionedName, FormatsWhatItParses) {
  EXPECT_EQ(FormatVersionedName("Site {x}", 0).View(), "Site {x}__0");
  const VersionedName parsed = ParseVersionedName(FormatVersionedName("A__B", 90));
  EXPECT_EQ(parsed.Name.View(), "A__B");
  EXPECT_EQ(parsed.Version, 90u);
}

}  // namespace
