#include "Shared/Store/ContentItems/ContentActionFields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

UTF8Ref Ref(std::string_view text) { return UTF8Ref(text); }

TEST(ContentActionFields, SettingsDocumentsCarryTheirActionID) {
  const ActionSettingsForAction read = ParseActionSettingsForAction(
      Ref("<?xml version=\"1.0\"?><ActionSettings ContentID=\"Action1\"><Settings><HasRetry>true</HasRetry>"
          "</Settings><SettingsLocks><HasRetry>true</HasRetry></SettingsLocks></ActionSettings>"));
  EXPECT_EQ(read.ActionID.View(), "Action1");
  ASSERT_EQ(read.Settings.SettingsElements().size(), 1u);
  ASSERT_EQ(read.Settings.LockElements().size(), 1u);

  const AutoUString<UTF8> written = WriteActionSettingsForAction(read.Settings, Ref("Action2"));
  const ActionSettingsForAction back = ParseActionSettingsForAction(written);
  EXPECT_EQ(back.ActionID.View(), "Action2");
  EXPECT_EQ(back.Settings.SettingsElements().size(), 1u);
  EXPECT_EQ(back.Settings.LockElements().size(), 1u);

  const AutoUString<UTF8> plain = WriteActionSettingsXML(read.Settings);
  EXPECT_EQ(plain.View().find("ContentID"), std::string_view::npos) << plain.View();
  EXPECT_EQ(ParseActionSettingsForAction(plain).ActionID.View(), "");
  EXPECT_EQ(ParseActionSettingsXML(plain).SettingsElements().size(), 1u);
}

TEST(ContentActionFields, RefusesOtherDocuments) {
  const std::vector<std::string_view> settings = {"<ActionSettings/>", "<Settings><HasRetry/></Settings>",
                                                  "<ActionSettings><Setting/></ActionSettings>"};
  for (const std::string_view text : settings) EXPECT_THROW(ParseActionSettingsXML(Ref(text)), ActionSettingsDocumentRefused);
  EXPECT_THROW(ParseSuccessCriteriaText(Ref("<SuccessCriteria Option=\"RunToCompletion\"/>")),
               SuccessCriteriaDocumentRefused);
  EXPECT_ANY_THROW(ParseActionSettingsXML(Ref("<ActionSettings><Settings>")));
}

TEST(ContentActionFields, SuccessCriteriaDocumentsRoundTrip) {
  SuccessCriteria criteria;
  criteria.Choice = SuccessCriteria::CustomRelevance;
  criteria.Relevance.Assign(Ref("not exists file \"a<b\""));
  criteria.Locked = true;
  const AutoUString<UTF8> written = WriteSuccessCriteriaText(criteria, Ref("Action1"));
  EXPECT_EQ(written.View().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << written.View();
  const SuccessCriteriaForAction back = ParseSuccessCriteriaText(written);
  EXPECT_EQ(back.ActionID.View(), "Action1");
  EXPECT_TRUE(back.SuccessCriteria.Equals(criteria));

  const SuccessCriteriaForAction empty = ParseSuccessCriteriaText(Ref("<ActionSuccessCriteria><SuccessCriteria/>"
                                                                      "</ActionSuccessCriteria>"));
  EXPECT_TRUE(empty.ActionID.Empty());
  EXPECT_EQ(empty.SuccessCriteria.Choice, SuccessCriteria::RunToCompletion);
}

}  // namespace
