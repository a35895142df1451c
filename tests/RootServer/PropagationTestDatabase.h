// A root server's database with its signing key and masthead in the storage
// folder, the master action site in the site name map and its object 0, so
// that a pending propagation of the action site can be exported and written.
#pragma once

#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Sites/PropagationSite.h"
#include "tests/Shared/Sites/SigningTestDatabase.h"

#include <cstdint>
#include <string>

class PropagationTestDatabase : public SigningTestDatabase {
protected:
  void SetUp() override {
    SigningTestDatabase::SetUp();
    ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("GlobalOptions"),
                        UTF8Ref("StoragePath"), UTF8Ref(""))
        .Write(UTF8Ref(directory_.Path()));
    Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, SubscriptionMode, "
        "SubscribeSMIME, UnsubscribeSMIME, ModificationTime, IsDeleted, EULAAccepted, HasEULA, IsUpgraded, "
        "ManyVersion) VALUES (-1, 'http://site.test:52311/cgi-bin/actionsite', 'ActionSite', 'ActionSite', '', 0, "
        "'', '', now(), 0, 0, 0, 0, '')");
    // The action site's object 0, whose creation time is every listing's epoch.
    Run("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, Name, "
        "Sitename, Fields) VALUES (0, 0, decode('00000001', 'hex'), 0, '2020-09-13 12:26:40', 'master', 0, "
        "'ActionSite', 'ActionSite', NULL)");
  }
  void Queue(const PropagationSite& site) {
    PropagationSiteSet sites;
    sites.Add(site);
    InsertPendingPropagations(*connection_, sites);
  }
  std::string Listings() {
    return Value("SELECT coalesce(string_agg(SiteTag || ':' || Version || ':' || encode(ManyVersion, 'hex'), ',' "
                 "ORDER BY lower(SiteTag)), '') FROM SITE_LISTINGS");
  }
};
