#include "Shared/Portable/Masthead/MastheadSettings.h"

#include "Shared/Portable/Masthead/Masthead.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>

namespace {

Masthead WithHeaders(const std::function<void(MastheadHeaderFields&)>& fill) {
  Masthead masthead;
  fill(masthead.Headers());
  return masthead;
}

TEST(MastheadSettingsTest, DefaultsWithoutAMasthead) {
  const MastheadSettings settings;
  EXPECT_EQ(settings.port, 52311u);
  EXPECT_EQ(settings.updateFrequencyIndex, 5);
  EXPECT_EQ(settings.initialLockMode, 2);
  EXPECT_EQ(settings.initialLockMinutes, 5u);
  EXPECT_EQ(settings.reportCharset, "utf-8");
  EXPECT_FALSE(settings.qdxCharset.empty());
}

TEST(MastheadSettingsTest, TakesEachValueOfTheMasthead) {
  struct Case {
    std::function<void(MastheadHeaderFields&)> fill;
    std::function<bool(const MastheadSettings&)> holds;
    const char* what;
  };
  const auto text = [](auto& field, const char* value) { field.Assign(ConstData(std::string_view(value))); };
  const Case cases[] = {
      {[&](auto& f) { text(f.gatherURL, "http://a.test:8080/cgi-bin/x"); }, [](auto& s) { return s.port == 8080u; },
       "explicit port"},
      {[&](auto& f) { text(f.gatherURL, "http://a.test/cgi-bin/x"); }, [](auto& s) { return s.port == 52311u; },
       "no port"},
      {[](auto& f) { f.updateFrequency = 1209600LL * 1000000; }, [](auto& s) { return s.updateFrequencyIndex == 8; },
       "two weeks"},
      {[](auto& f) { f.updateFrequency = 2700LL * 1000000; }, [](auto& s) { return s.updateFrequencyIndex == 5; },
       "45 minutes"},
      {[&](auto& f) { text(f.actionLockInitial, "ON"); }, [](auto& s) { return s.initialLockMode == 0; }, "on"},
      {[&](auto& f) { text(f.actionLockInitial, "Off"); }, [](auto& s) { return s.initialLockMode == 2; }, "off"},
      {[&](auto& f) { text(f.actionLockInitial, "600"); },
       [](auto& s) { return s.initialLockMode == 1 && s.initialLockMinutes == 10; }, "600 seconds"},
      {[&](auto& f) { text(f.actionLockInitial, "599"); },
       [](auto& s) { return s.initialLockMode == 1 && s.initialLockMinutes == 9; }, "599 seconds"},
      {[&](auto& f) { text(f.actionLockInitial, "abc"); },
       [](auto& s) { return s.initialLockMode == 1 && s.initialLockMinutes == 0; }, "not a number"},
      {[](auto&) {}, [](auto& s) { return s.initialLockMode == 1 && s.initialLockMinutes == 0; }, "no header"},
      {[&](auto& f) { text(f.actionLockController, "client"); }, [](auto& s) { return s.actionLockController == 1; },
       "client"},
      {[&](auto& f) { text(f.actionLockController, "Client"); }, [](auto& s) { return s.actionLockController == 0; },
       "Client"},
      {[&](auto& f) { text(f.actionLockController, "nobody"); }, [](auto& s) { return s.actionLockController == 2; },
       "nobody"},
      {[&](auto& f) { text(f.omittedSitePending, "only"); }, [](auto& s) { return s.omittedSite.empty(); },
       "one omitted site"},
      {[&](auto& f) {
         f.omittedSites = {"first", "second"};
         text(f.omittedSitePending, "third");
       },
       [](auto& s) { return s.omittedSite == "second"; }, "three omitted sites"},
      {[&](auto& f) {
         text(f.qdxCharset, "utf-8");
         text(f.reportCharset, "");
       },
       [](auto& s) { return s.qdxCharset == "utf-8" && s.reportCharset == "utf-8"; }, "charsets"},
      {[](auto& f) {
         f.requireFIPS = 1;
         f.requireTLS12 = 2;
         f.signatureHashText = "sha256";
       },
       [](auto& s) {
         return s.requireFIPS && s.requireTLS12 && s.signatureExcludesSHA1 && !s.downloadExcludesSHA1;
       },
       "requirements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Masthead masthead = WithHeaders(c.fill);
    EXPECT_TRUE(c.holds(MastheadSettings(masthead)));
  }
}

}  // namespace
