#include "Shared/Store/SiteStoreNames.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string>

TEST(SiteStoreNames, MakersWriteThePrefixAndTheNumber) {
  EXPECT_EQ(ActionSiteStoreName().ToStdString(), "actionsite");
  EXPECT_EQ(MailboxSiteStoreName(12).Ref().ToStdString(), "mailboxsite12");
  EXPECT_EQ(MailboxSiteStoreName(0).Ref().ToStdString(), "mailboxsite0");
  EXPECT_EQ(MailboxSiteStoreName(4294967296ull).Ref().ToStdString(), "mailboxsite4294967296");
  EXPECT_EQ(OperatorSiteStoreName(3).Ref().ToStdString(), "opsite3");
}

TEST(SiteStoreNames, KindTestsCompareThePrefixExactly) {
  struct Case {
    const char* name;
    bool action, mailbox, operatorSite, custom;
  };
  const Case cases[] = {
      {"actionsite", true, false, false, false},
      {"actionsite2", false, false, false, false},
      {"ActionSite", false, false, false, false},
      {"mailboxsit", false, false, false, false},
      {"mailboxsite", false, true, false, false},
      {"mailboxsite12", false, true, false, false},
      {"opsite", false, false, true, false},
      {"OpSite3", false, false, false, false},
      {"CustomSite_", false, false, false, true},
      {"CustomSite", false, false, false, false},
      {"customsite_a", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    const UTF8Ref name{std::string_view(c.name)};
    EXPECT_EQ(IsActionSiteStoreName(name), c.action) << c.name;
    EXPECT_EQ(IsMailboxSiteStoreName(name), c.mailbox) << c.name;
    EXPECT_EQ(IsOperatorSiteStoreName(name), c.operatorSite) << c.name;
    EXPECT_EQ(IsCustomSiteStoreName(name), c.custom) << c.name;
  }
}

TEST(SiteStoreNames, ReadersParseTheNumberAfterThePrefix) {
  EXPECT_EQ(MailboxSiteStoreNameComputerID("mailboxsite12"), 12u);
  EXPECT_EQ(OperatorSiteStoreNameUserID("opsite4294967295"), 4294967295u);
  EXPECT_THROW(OperatorSiteStoreNameUserID("opsite"), NotANumeral);
  EXPECT_THROW(MailboxSiteStoreNameComputerID("mailboxsiteX"), NotANumeral);
  EXPECT_THROW(OperatorSiteStoreNameUserID("opsite4294967296"), NumeralTooLarge);
  // A name shorter than the prefix is no numeral either, never a read outside it.
  EXPECT_THROW(MailboxSiteStoreNameComputerID("mail"), NotANumeral);
}
