#include "Shared/Store/ClientSettings/ClientSettingIdentifier.h"

#include "Shared/Portable/Settings/PasswordSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Scope = ClientSettingIdentifier::IdentifierScope;

ClientSettingIdentifier Site(const char* name, const char* site) {
  return ClientSettingIdentifier(UTF8Ref(std::string_view(name)), Scope(1, UTF8Ref(std::string_view(site))));
}

}  // namespace

TEST(ClientSettingIdentifierTest, ScopesNameThemselves) {
  EXPECT_EQ(Scope().GetDisplayText().ToStdString(), "Local");
  EXPECT_EQ(Scope().GetRelevanceText().ToStdString(), "client");
  const Scope site(3, UTF8Ref("http://sites/a\"b%"));
  EXPECT_EQ(site.GetDisplayText().ToStdString(), "http://sites/a\"b%");
  EXPECT_EQ(site.GetRelevanceText().ToStdString(), "site \"http://sites/a%22b%25\"");
}

TEST(ClientSettingIdentifierTest, OrdersByNameIgnoringCaseThenByScope) {
  const ClientSettingIdentifier lower(UTF8Ref("setting"));
  const ClientSettingIdentifier upper(UTF8Ref("Setting"));
  EXPECT_FALSE(ClientSettingIdentifier::Less(lower, upper));
  EXPECT_FALSE(ClientSettingIdentifier::Less(upper, lower));

  // "client" sorts before "site ...", and a site text before its extension.
  const ClientSettingIdentifier site = Site("SETTING", "http://a");
  const ClientSettingIdentifier longerSite = Site("setting", "http://ab");
  EXPECT_TRUE(ClientSettingIdentifier::Less(upper, site));
  EXPECT_FALSE(ClientSettingIdentifier::Less(site, upper));
  EXPECT_TRUE(ClientSettingIdentifier::Less(site, longerSite));
  EXPECT_FALSE(ClientSettingIdentifier::Less(site, Site("setting", "http://a")));

  // Names decide before scopes.
  EXPECT_TRUE(ClientSettingIdentifier::Less(Site("a", "http://z"), ClientSettingIdentifier(UTF8Ref("B"))));
  EXPECT_TRUE(ClientSettingIdentifier::Less(ClientSettingIdentifier(UTF8Ref("ab")),
                                            ClientSettingIdentifier(UTF8Ref("abc"))));
}

TEST(ClientSettingIdentifierTest, FixedNames) {
  EXPECT_EQ(AutoSelectableRelaySetting().Name().View(), "_ORVRelay_Selection_AutoSelectableRelay");
  EXPECT_EQ(AffiliationAdvertisementListSetting().Name().View(), "_ORVRelay_Register_Affiliation_AdvertisementList");
  EXPECT_EQ(RelayPrioritySetting().Name().View(), "_ORVRelay_Selection_RelayPriority");
  EXPECT_EQ(RelayWeightSetting().Name().View(), "_ORVRelay_Selection_RelayWeight");
  EXPECT_TRUE(RelayWeightSetting().Scope().IsClient());
  EXPECT_EQ(PrefixWithDoubleUnderscore(UTF8Ref("Name")).ToStdString(), "__Name");
}

TEST(ClientSettingIdentifierTest, PasswordSettingsAreStoredProtected) {
  EXPECT_EQ(PasswordClientSettingNames().size(), 2u);
  for (const std::string& name : PasswordClientSettingNames()) EXPECT_TRUE(IsPasswordSettingName(UTF8Ref(name))) << name;
}

TEST(ClientSettingIdentifierTest, EncodeSettingTextKeepsOnlyPlainCharacters) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"Plain_text-42 with spaces", "Plain_text-42 with spaces"},
      {"a=b&c", "a%3db%26c"},
      {"50%.+/\"", "50%25%2e%2b%2f%22"},
      {"caf\xc3\xa9", "caf%c3%a9"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeSettingText(UTF8Ref(std::string_view(c.text))).ToStdString(), c.encoded) << c.text;
}
