#include "Shared/Store/ContentItems/ORVRemedoObject.h"

#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Sites/Verification/TextfieldsHash.h"
#include "Shared/Store/ContentItems/ContentActionFields.h"
#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>
#include <openssl/obj_mac.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

UTF8Ref Ref(std::string_view text) { return UTF8Ref(text); }

// A stored remedo with relevance targeting and the given fields, each with
// its own Number.
DatabaseObject Stored(const std::vector<std::tuple<std::string_view, std::uint32_t, std::string_view>>& fields) {
  DatabaseObject object;
  object.SiteID = 5;
  object.ID = 77;
  object.IsRemedo = true;
  object.Name.Assign(Ref("Stored item"));
  object.Sitename.Assign(Ref("ActionSite"));
  object.Username.Assign(Ref("alice"));
  object.SetField("Relevance", "true");
  for (const auto& [name, number, contents] : fields) object.AppendField(Ref(name), Ref(contents), number);
  return object;
}

ORVRemedo Make(const DatabaseObject& object, const PropertyIDMap& propertyIDs = {}) {
  ORVRemedo item;
  MakeORVRemedoFromDatabaseObject(object, propertyIDs, item);
  return item;
}

std::vector<std::string> ActionIDs(const ORVRemedo& item) {
  std::vector<std::string> ids;
  for (const RemedoAction& action : item.Actions()) ids.push_back(action.ID.ToStdString());
  return ids;
}

std::string SettingsDocument(std::string_view actionID, std::string_view marker) {
  return "<ActionSettings ContentID=\"" + std::string(actionID) + "\"><Settings><" + std::string(marker) +
         "/></Settings></ActionSettings>";
}

std::string CriteriaDocument(std::string_view actionID, std::string_view option) {
  return "<ActionSuccessCriteria ContentID=\"" + std::string(actionID) + "\"><SuccessCriteria Option=\"" +
         std::string(option) + "\"/></ActionSuccessCriteria>";
}

TEST(ORVRemedoFromObject, TakesColumnsAndSiteFlags) {
  DatabaseObject object = Stored({{"Message", 0, "m"}});
  object.Sitename.Assign(Ref("actionsite"));
  object.ParentID = 1;
  const ORVRemedo item = Make(object);
  EXPECT_EQ(item.GetID(), (ORVRemedoID{5, 77}));
  EXPECT_EQ(item.GetTitle().View(), "Stored item");
  EXPECT_TRUE(item.IsActionSiteItem());
  EXPECT_TRUE(item.HasStopMark());
  EXPECT_EQ(item.Creator(), std::optional<std::string>("alice"));
  EXPECT_EQ(item.TargetingMethod(), ByRelevance);
  // Own-site items carry the SHA-256 digests of their stored fields.
  ASSERT_TRUE(item.TextfieldsHashes());
  const TextfieldsHashPair expected = ComputeTextfieldsHash(object, NID_sha256);
  EXPECT_EQ(item.TextfieldsHashes()->transcodedFields.ToHexStdString(), expected.transcodedFields.ToHexStdString());
  EXPECT_EQ(item.TextfieldsHashes()->rawXMLFields.ToHexStdString(), expected.rawXMLFields.ToHexStdString());

  object.Sitename.Assign(Ref("Patches for Windows"));
  object.ParentID = 0;
  const ORVRemedo external = Make(object);
  EXPECT_FALSE(external.IsActionSiteItem());
  EXPECT_FALSE(external.HasStopMark());
  EXPECT_FALSE(external.Creator());
  EXPECT_FALSE(external.TextfieldsHashes());
}

TEST(ORVRemedoFromObject, BuildsActionsByNumberThenSortsByDescriptionNumber) {
  const ORVRemedo unsorted = Make(Stored({{"content-id", 2, "A2"}, {"content-id", 1, "A1"}, {"Message", 0, "m"}}));
  EXPECT_EQ(ActionIDs(unsorted), (std::vector<std::string>{"A1", "A2"}));

  const ORVRemedo sorted = Make(Stored({{"content-id", 1, "A"},
                                        {"content-id", 2, "B"},
                                        {"content-id", 3, "C"},
                                        {"ActionDescriptionContentID", 1, "B"},
                                        {"ActionDescriptionContentID", 2, "A"},
                                        {"ActionDescriptionPrelink", 1, "pre B"},
                                        {"ActionDescriptionLink", 1, "link B"},
                                        {"ActionDescriptionPostlink", 1, "post B"},
                                        {"ActionDescriptionPrelink", 2, "pre A"},
                                        {"ActionDescriptionLink", 2, "link A"},
                                        {"ActionScript", 1, "script A"},
                                        {"ActionType", 1, "application/x-sh"},
                                        {"Message", 0, "m"}}));
  EXPECT_EQ(ActionIDs(sorted), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(sorted.Actions()[0].PreLink.View(), "pre B");
  EXPECT_EQ(sorted.Actions()[0].Link.View(), "link B");
  EXPECT_EQ(sorted.Actions()[0].PostLink.View(), "post B");
  // Number 2 lacks its post-link text, so A's description comes from the body.
  EXPECT_TRUE(sorted.Actions()[1].PreLink.Empty());
  EXPECT_EQ(sorted.Actions()[1].Script.Script.View(), "script A");
  EXPECT_EQ(sorted.Actions()[1].Script.MIMEType.View(), "application/x-sh");
  EXPECT_TRUE(sorted.Actions()[2].Script.MIMEType.Empty());

  const ORVRemedo shared = Make(Stored({{"content-id", 1, "A"},
                                        {"ActionDescription", 0, "Click <link>here</link> now."},
                                        {"Message", 0, "m"}}));
  EXPECT_EQ(shared.Actions()[0].PreLink.View(), "Click ");
  EXPECT_EQ(shared.Actions()[0].Link.View(), "here");
  EXPECT_EQ(shared.Actions()[0].PostLink.View(), " now.");
}

TEST(ORVRemedoFromObject, SettingsAndCriteriaApplyByIDOrByNumber) {
  const std::string settingsByNumber = SettingsDocument("", "ByNumber");
  const std::string settingsByName = SettingsDocument("a1", "ByName");
  const std::string criteriaForA2 = CriteriaDocument("A2", "CustomRelevance");
  const std::string criteriaByNumber = CriteriaDocument("", "OriginalRelevance");
  const ORVRemedo item = Make(Stored({{"content-id", 1, "A1"},
                                      {"content-id", 2, "A2"},
                                      {"content-id", 3, "A3"},
                                      {"ActionSettings", 1, settingsByNumber},
                                      {"Settings", 2, settingsByName},
                                      {"SuccessCriteria", 1, criteriaForA2},
                                      {"SuccessCriteria", 3, criteriaByNumber},
                                      {"Message", 0, "m"}}));
  ASSERT_EQ(item.Actions().size(), 3u);
  ASSERT_TRUE(item.Actions()[0].Settings);
  EXPECT_EQ(item.Actions()[0].Settings->SettingsElements()[0].GetChildren()[0].GetName().View(), "ByName");
  EXPECT_FALSE(item.Actions()[1].Settings);
  EXPECT_FALSE(item.Actions()[2].Settings);
  EXPECT_FALSE(item.Actions()[0].SuccessCriteria);
  ASSERT_TRUE(item.Actions()[1].SuccessCriteria);
  EXPECT_EQ(item.Actions()[1].SuccessCriteria->Choice, SuccessCriteria::CustomRelevance);
  ASSERT_TRUE(item.Actions()[2].SuccessCriteria);
  EXPECT_EQ(item.Actions()[2].SuccessCriteria->Choice, SuccessCriteria::OriginalRelevance);

  EXPECT_THROW(Make(Stored({{"SuccessCriteria", 1, "<SuccessCriteria/>"}})), SuccessCriteriaDocumentRefused);
  EXPECT_THROW(Make(Stored({{"ActionSettings", 1, "<ActionSettings/>"}})), ActionSettingsDocumentRefused);
}

TEST(ORVRemedoFromObject, DescriptionComesFromMessageOrElseFromTheBody) {
  const std::string body =
      "<!--#include file=\"head.html\"--><!--#include file=\"top.html\"-->The message"
      "<!--#include file=\"foot.html\"--><A href=\"cid:Action1\"><!--#include file=\"a.html\"-->Click "
      "<A href=\"cid:Action1\">here</A> to fix.<!--#include file=\"b.html\"-->";
  const ORVRemedo both = Make(Stored({{"Body", 0, body}, {"Message", 0, "Stored message"}}));
  EXPECT_EQ(both.GetDescription().GetText().View(), "Stored message");
  EXPECT_TRUE(both.HasMessage());

  const ORVRemedo bodyOnly = Make(Stored({{"Body", 0, body},
                                          {"content-id", 1, "Action1"},
                                          {"ActionScript", 1, "Remedo Delete"}}));
  EXPECT_FALSE(bodyOnly.HasMessage());
  EXPECT_EQ(bodyOnly.GetDescription().GetText().View(), "The message");
  ASSERT_EQ(bodyOnly.Actions().size(), 1u);
  EXPECT_EQ(bodyOnly.Actions()[0].PreLink.View(), "Click ");
  EXPECT_EQ(bodyOnly.Actions()[0].Link.View(), "here");
  EXPECT_EQ(bodyOnly.Actions()[0].PostLink.View(), " to fix.");

  const ORVRemedo deleted = Make(Stored({{"Message", 0, "m"},
                                         {"content-id", 1, "Action1"},
                                         {"ActionScript", 1, "REMEDO delete"},
                                         {"content-id", 2, "Action2"}}));
  EXPECT_EQ(ActionIDs(deleted), (std::vector<std::string>{"Action2"}));
}

TEST(ORVRemedoFromObject, ReadsTheItemFields) {
  const ORVRemedo item = Make(Stored({{"Message", 0, "m"},
                                      {"Remedo Type", 0, "task"},
                                      {"Download Size", 0, "5MB"},
                                      {"Category", 0, ""},
                                      {"Source Severity", 0, "High"},
                                      {"Source Release Date", 0, "03 Feb 2004"},
                                      {"EvaluateMembershipOnClient", 0, "true"},
                                      {"RemedoField", 1, "key=a=b"},
                                      {"RemedoField", 2, "no separator"},
                                      {"RemedoField", 3, "count=42"},
                                      {"RemedoField", 4, "key=7"},
                                      {"MIME_x-custom", 0, "custom"},
                                      {"MIME_", 0, "empty name"},
                                      {"MIME", 0, "ignored"},
                                      {"MIME_X-REMEDO-CVE", 0, "CVE-1"},
                                      {"MIME_x-remedo-modification-time", 0, "Tue, 03 Feb 2004 10:00:00 +0000"},
                                      {"DomainID", 0, "BESC"},
                                      {"Default Action", 0, "Action1"},
                                      {"WizardName", 0, "w"},
                                      {"WizardDataStore", 0, "d"},
                                      {"Digest File Name", 0, "Remedo.fxf"},
                                      {"AnalysisMaxPropertyID", 0, "12"}}));
  EXPECT_EQ(item.GetContentType(), ContentType::Task);
  EXPECT_EQ(item.DownloadSize(), std::optional<std::uint64_t>(5u * 1024 * 1024));
  EXPECT_TRUE(item.Category().IsPresent());
  EXPECT_FALSE(item.Source().IsPresent());
  EXPECT_EQ(item.SourceSeverity().Text().View(), "High");
  EXPECT_EQ(item.SourceReleaseDate(), std::optional<Date>(Date(3, 2, 2004)));
  EXPECT_FALSE(item.EvaluatesOnClient());
  // Typed from their text; a name given twice keeps both values in order.
  ASSERT_EQ(item.CustomFields().size(), 2u);
  ASSERT_EQ(item.CustomFields().at("key").size(), 2u);
  EXPECT_EQ(std::get<AutoUString<UTF8>>(item.CustomFields().at("key")[0]).View(), "a=b");
  EXPECT_EQ(std::get<std::uint64_t>(item.CustomFields().at("key")[1]), 7u);
  EXPECT_EQ(std::get<std::uint64_t>(item.CustomFields().at("count").at(0)), 42u);
  EXPECT_EQ(item.MIMEFields().size(), 2u);
  EXPECT_EQ(item.MIMEFields().at("X-Custom"), "custom");
  EXPECT_EQ(item.MIMEFields().at(""), "empty name");
  EXPECT_EQ(item.CVENames().Text().View(), "CVE-1");
  ASSERT_TRUE(item.ModificationTime());
  EXPECT_EQ(item.ModificationTime()->date, Date(3, 2, 2004));
  EXPECT_EQ(item.GetDomain(), 0x42455343u);
  EXPECT_EQ(item.GetDefaultActionID().View(), "Action1");
  EXPECT_FALSE(item.WizardData());
  EXPECT_EQ(item.GetDigestFileName().View(), "Remedo.fxf");
  EXPECT_EQ(item.AnalysisMaxPropertyID(), std::optional<std::uint32_t>(12));

  EXPECT_TRUE(Make(Stored({{"EvaluateMembershipOnClient", 0, "True"}})).EvaluatesOnClient());
  EXPECT_FALSE(Make(Stored({{"Download Size", 0, ""}})).DownloadSize());
  EXPECT_EQ(Make(Stored({{"Download Size", 0, "big"}})).DownloadSize(), std::optional<std::uint64_t>(0));
  EXPECT_FALSE(Make(Stored({{"AnalysisMaxPropertyID", 0, ""}})).AnalysisMaxPropertyID());
  EXPECT_THROW(Make(Stored({{"AnalysisMaxPropertyID", 0, "-1"}})), NotANumeral);
  EXPECT_THROW(Make(Stored({{"Remedo Type", 0, "Patch"}})), UnknownRemedoType);
}

TEST(ORVRemedoFromObject, AnalysesTakeTheirPropertyIDSet) {
  const PropertyIDMap map = {{7, {1, 2, 3}}, {8, {1, 2, 4}}, {9, {5, 6, 7}}};
  struct Case {
    std::string_view text;
    std::set<AnalysisPropertyID> expected;
  };
  const std::vector<Case> cases = {{"7\t9\t", {{1, 2, 3}, {5, 6, 7}}},
                                   {"7\t10\t", {{1, 2, 3}}},
                                   {"7\t8", {{1, 2, 3}}},
                                   {"", {}}};
  for (const Case& c : cases) {
    const ORVRemedo analysis = Make(Stored({{"Remedo Type", 0, "Analysis"}, {"PropertyIDSet", 0, c.text}}), map);
    EXPECT_EQ(analysis.GetPropertyIDSet(), c.expected) << c.text;
  }
  EXPECT_THROW(Make(Stored({{"Remedo Type", 0, "Analysis"}, {"PropertyIDSet", 0, "x\t"}}), map), NotANumeral);

  const std::string analysisTemplate =
      "Content-Type: multipart/related; boundary=\"B\"\r\n\r\n--B\r\n"
      "Content-Type: application/x-orvane-itclient-property\r\nSubject: P\r\nX-Property-ID: 4\r\n\r\ntrue\r\n--B--\r\n";
  const ORVRemedo withTemplate = Make(Stored({{"Remedo Type", 0, "Analysis"},
                                              {"PropertyIDSet", 0, "7\t"},
                                              {"content-id", 1, "Template"},
                                              {"ActionType", 1, "Application/X-Orvane-Analysis-Template"},
                                              {"ActionScript", 1, analysisTemplate},
                                              {"Message", 0, "m"}}),
                                      map);
  ASSERT_EQ(withTemplate.GetAnalysisProperties().size(), 1u);
  EXPECT_EQ(withTemplate.GetAnalysisProperties()[0].Name.View(), "P");
  EXPECT_EQ(withTemplate.GetPropertyIDSet(), (std::set<AnalysisPropertyID>{{5, 77, 4}}));
}

TEST(ORVRemedoToObject, WritesColumnsFieldsAndNumberedActions) {
  ORVRemedo item;
  item.SetContentType(ContentType::Task);
  item.SetTitle(UTF8Ref("My task"));
  item.SetDescription(CompressedUTF8String(UTF8Ref("Description")));
  item.SetCustomRelevance(UTF8Ref("true"));
  item.Category().Assign(UTF8Ref("Cat").AsData());
  item.DownloadSize() = 2048;
  item.SourceReleaseDate() = Date(9, 12, 2003);
  item.SetDomain(0x42455343);
  item.ModificationTime() = ParseDateTime(UTF8Ref("Tue, 03 Feb 2004 10:20:30 +0100"));
  item.MIMEFields()["X-Extra"] = "extra";
  for (const char* id : {"One", "Two", "Three"}) {
    RemedoAction action;
    action.ID.Assign(UTF8Ref(std::string_view(id)));
    action.Script = MakeActionScript(UTF8Ref("application/x-sh"), UTF8Ref(std::string_view(id)));
    item.Actions().push_back(action);
  }
  item.Actions()[1].SuccessCriteria = MakeOriginalRelevanceCriteria();
  item.SetDefaultActionID(UTF8Ref("two"));

  const DatabaseObject object = MakeDatabaseObjectFromORVRemedo(81, item, 123456, UTF8Ref("bob"));
  EXPECT_EQ(object.SiteID, 0);
  EXPECT_TRUE(object.IsRemedo);
  EXPECT_EQ(object.ID, 81u);
  EXPECT_EQ(object.CreationTime, 123456);
  EXPECT_EQ(object.Username.View(), "bob");
  EXPECT_EQ(object.Sitename.View(), "ActionSite");
  EXPECT_EQ(object.Name.View(), "My task");

  std::vector<std::uint32_t> contentIDNumbers;
  for (const ContentField& field : object.Fields)
    if (field.Name.View() == "content-id") contentIDNumbers.push_back(field.Number);
  EXPECT_EQ(contentIDNumbers, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(object.FindField("Remedo Type", 0).View(), "Task");
  EXPECT_EQ(object.FindField("Message", 0).View(), "Description");
  EXPECT_EQ(object.FindField("Download Size", 0).View(), "2048");
  EXPECT_EQ(object.FindField("Source Release Date", 0).View(), "12/9/2003");
  EXPECT_EQ(object.FindField("Default Action", 0).View(), "Two");
  EXPECT_EQ(object.FindField("DomainID", 0).View(), "BESC");
  EXPECT_EQ(object.FindField("Source", 0).begin, nullptr);
  EXPECT_EQ(object.FindField("EvaluateMembershipOnClient", 0).begin, nullptr);
  EXPECT_EQ(object.FindField("SuccessCriteria", 1).begin, nullptr);
  EXPECT_NE(object.FindField("SuccessCriteria", 2).begin, nullptr);

  const ORVRemedo back = Make(object);
  EXPECT_EQ(back.GetContentType(), ContentType::Task);
  EXPECT_EQ(ActionIDs(back), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(back.GetDefaultActionID().View(), "Two");
  ASSERT_TRUE(back.Actions()[1].SuccessCriteria);
  EXPECT_EQ(back.Actions()[1].SuccessCriteria->Choice, SuccessCriteria::OriginalRelevance);
  EXPECT_FALSE(back.Actions()[0].SuccessCriteria);
  EXPECT_EQ(back.Actions()[2].Script.Script.View(), "Three");
  EXPECT_EQ(back.GetDescription().GetText().View(), "Description");
  EXPECT_EQ(back.SourceReleaseDate(), item.SourceReleaseDate());
  EXPECT_EQ(back.GetDomain(), item.GetDomain());
  EXPECT_EQ(back.Category().Text().View(), "Cat");
  ASSERT_TRUE(back.ModificationTime());
  EXPECT_EQ(back.ModificationTime()->date, Date(3, 2, 2004));
  EXPECT_EQ(back.ModificationTime()->time.hour, 10);
  EXPECT_EQ(back.MIMEFields().at("x-extra"), "extra");
  EXPECT_EQ(back.MIMEFields().size(), 1u);

  SearchDefinition rule;
  item.SetAutoGroup(UTF8Ref("true"), rule);
  item.SetDomain(0);
  item.SetDefaultActionID(UTF8Ref("Four"));
  const DatabaseObject group = MakeDatabaseObjectFromORVRemedo(82, item, 0, UTF8Ref("bob"));
  EXPECT_EQ(group.FindField("EvaluateMembershipOnClient", 0).View(), "True");
  EXPECT_NE(group.FindField("DomainID", 0).begin, nullptr);
  EXPECT_TRUE(group.FindField("DomainID", 0).Empty());
  EXPECT_EQ(group.FindField("Default Action", 0).begin, nullptr);
}

}  // namespace
