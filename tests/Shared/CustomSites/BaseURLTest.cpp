#include "Shared/CustomSites/BaseURL.h"
#include "Shared/CustomSites/CustomSiteName.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string>

TEST(BaseURL, KindOfTheLastComponent) {
  struct Case {
    const char* url;
    const char* last;
    bool action, custom, mailbox, operatorSite, external;
  };
  const Case cases[] = {
      {"http://s:52311/cgi-bin/bfgather.exe/actionsite", "actionsite", true, false, false, false, false},
      {"http://s:52311/cgi-bin/bfgather.exe/CustomSite_Test", "CustomSite_Test", false, true, false, false, false},
      {"http://s/cgi-bin/bfgather.exe/mailboxsite7", "mailboxsite7", false, false, true, false, false},
      {"http://s/cgi-bin/bfgather.exe/opsite12", "opsite12", false, false, false, true, false},
      {"http://s/cgi-bin/bfgather.exe/BESSupport", "BESSupport", false, false, false, false, true},
      {"http://s", "", false, false, false, false, false},
      {"http://s/", "", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const BaseURL url{UTF8Ref(std::string_view(c.url))};
    EXPECT_EQ(url.GetPath().ToStdString(), c.last) << c.url;
    EXPECT_EQ(url.IsActionSite(), c.action) << c.url;
    EXPECT_EQ(url.IsCustomSite(), c.custom) << c.url;
    EXPECT_EQ(url.IsMailboxSite(), c.mailbox) << c.url;
    EXPECT_EQ(url.IsOperatorSite(), c.operatorSite) << c.url;
    EXPECT_EQ(url.IsExternalSite(), c.external) << c.url;
  }
}

TEST(BaseURL, NumbersOfOperatorAndMailboxSites) {
  EXPECT_EQ(BaseURL("http://s/x/opsite12").GetOperatorNumber(), 12u);
  EXPECT_EQ(BaseURL("http://s/x/mailboxsite4294967295").GetMailboxComputerID(), 4294967295u);
  EXPECT_THROW(BaseURL("http://s/x/opsite").GetOperatorNumber(), NotANumeral);
  EXPECT_THROW(BaseURL("http://s/x/mailboxsite4294967296").GetMailboxComputerID(), NumeralTooLarge);
}

TEST(BaseURL, MakeURLReplacesTheLastComponent) {
  const BaseURL base("http://user@server:52311/cgi-bin/bfgather.exe/actionsite?x=1#f");
  EXPECT_EQ(BaseURL::MakeURL(base, "mailboxsite7").Ref().ToStdString(),
            "http://user@server:52311/cgi-bin/bfgather.exe/mailboxsite7");
  EXPECT_EQ(MailboxSiteURL("http://server/a/b/actionsite", 7).Ref().ToStdString(), "http://server/a/b/mailboxsite7");
  EXPECT_EQ(BaseURL::ActionSiteURL(BaseURL("http://server/a/opsite3")).Ref().ToStdString(),
            "http://server/a/actionsite");
  EXPECT_EQ(CustomSiteURL("http://server/a/actionsite", CustomSiteName("Test Site")).Ref().ToStdString(),
            "http://server/a/CustomSite_Test_Site");
  // A URL without a path gets the name as its only component.
  EXPECT_EQ(BaseURL::MakeURL(BaseURL("http://server"), "actionsite").Ref().ToStdString(), "http://server/actionsite");
}
