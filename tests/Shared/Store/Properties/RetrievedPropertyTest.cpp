#include "Shared/Store/Properties/RetrievedProperty.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/DatabaseObject.h"

#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

DatabaseObject PropertyObject(const std::vector<std::pair<const char*, const char*>>& fields) {
  DatabaseObject object;
  object.SiteID = 12;
  object.ID = 34;
  object.ContentType = DatabaseObject::PropertyType;
  object.Name.Assign(UTF8Ref("Free space"));
  object.Sitename.Assign(UTF8Ref("ActionSite"));
  for (const auto& [name, value] : fields) object.AddField(UTF8Ref(std::string_view(name)), UTF8Ref(std::string_view(value)));
  return object;
}

std::vector<std::string> FieldNames(const DatabaseObject& object) {
  std::vector<std::string> names;
  for (const ContentField& field : object.Fields) names.push_back(field.Name.ToStdString());
  return names;
}

RetrievedProperty ReadXML(const std::string& xml) {
  const std::unique_ptr<XMLElement> element = ParseXMLDocumentRapid(UTF8Ref(xml));
  RetrievedProperty property;
  property.ReadXML(*element);
  return property;
}

std::string WriteXML(const RetrievedProperty& property) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.StartDocument(true).StartElement("Property");
  property.WriteXML(writer);
  writer.Finish(true);
  return text.ToStdString();
}

TEST(RetrievedProperty, NewRecordsAreOrdinaryAndEmpty) {
  const RetrievedProperty empty = RetrievedProperty::RetrievedPropertyEmpty();
  EXPECT_EQ(empty.GetKind(), RetrievedPropertyKind::Ordinary);
  EXPECT_EQ(empty.GetStored(), 0u);
  EXPECT_FALSE(empty.GetEvaluationPeriod());
  EXPECT_FALSE(empty.HasClientSettingName());

  RetrievedProperty named(UTF8Ref("OS"), UTF8Ref("name of operating system"), RetrievedPropertyKind::Default);
  named.SetClientSettingName(UTF8Ref("_Setting"));
  EXPECT_EQ(named.GetName().View(), "OS");
  EXPECT_EQ(named.GetKind(), RetrievedPropertyKind::Default);
  EXPECT_TRUE(named.HasClientSettingName());
}

TEST(RetrievedProperty, ReadsTheStoredFieldsInOrder) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> fields;
    RetrievedPropertyKind kind;
    bool keepStatistics;
    bool analysisOnly;
  };
  const std::vector<Case> cases = {
      {{}, RetrievedPropertyKind::Ordinary, false, false},
      {{{"IsReserved", "No"}}, RetrievedPropertyKind::Reserved, false, false},
      {{{"IsDefault", "Yes"}, {"IsReserved", "Yes"}}, RetrievedPropertyKind::Reserved, false, false},
      {{{"IsReserved", "Yes"}, {"IsDefault", ""}}, RetrievedPropertyKind::Default, false, false},
      {{{"KeepStatistics", "yes"}, {"AnalysisOnly", "Yes"}}, RetrievedPropertyKind::Ordinary, false, true},
      {{{"KeepStatistics", "Yes"}, {"AnalysisOnly", "YES"}}, RetrievedPropertyKind::Ordinary, true, false},
  };
  for (const Case& c : cases) {
    const RetrievedProperty property(PropertyObject(c.fields));
    EXPECT_EQ(property.GetKind(), c.kind);
    EXPECT_EQ(property.GetKeepStatistics(), c.keepStatistics);
    EXPECT_EQ(property.GetAnalysisOnly(), c.analysisOnly);
    EXPECT_EQ(property.GetStored(), 1u);
    EXPECT_EQ(property.GetSiteID(), 12u);
    EXPECT_EQ(property.GetPropertyID(), 34u);
  }

  const RetrievedProperty full(PropertyObject(
      {{"Question", "free space of drive \"c:\""}, {"Delay", "1 day, 00:00:30"}, {"ClientSettingName", ""},
       {"Issuer", "alice"}, {"Name", "Ignored"}}));
  EXPECT_EQ(full.GetName().View(), "Free space");
  EXPECT_EQ(full.GetRelevance().View(), "free space of drive \"c:\"");
  EXPECT_EQ(full.GetEvaluationPeriod(), std::optional<std::int64_t>(86430000000));
  EXPECT_TRUE(full.HasClientSettingName());
  EXPECT_TRUE(full.GetClientSettingName().Empty());
  EXPECT_EQ(full.GetIssuingFields().Issuer().View(), "alice");
}

TEST(RetrievedProperty, RefusesObjectsThatAreNoProperties) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  DatabaseObject override = PropertyObject({{"IsPropertyOverride", "Yes"}});
  DatabaseObject content = PropertyObject({});
  content.ContentType = 0;
  for (const DatabaseObject* object : {&override, &content}) {
    try {
      RetrievedProperty property(*object);
      FAIL() << "accepted an object that is no property";
    } catch (const RequirementFailure& failure) {
      EXPECT_NE(std::string(failure.what()).find("object.IsProperty()"), std::string::npos) << failure.what();
    }
  }
  const std::vector<std::string> lines = writer->Formatted();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "REQUIREMENT ERROR object is not a property -> ID=34;name='Free space';siteID=12;"
                      "siteName='ActionSite'");
}

TEST(RetrievedProperty, WritesOnlyTheFieldsItHas) {
  RetrievedProperty ordinary(UTF8Ref("Disk"), UTF8Ref("true"), RetrievedPropertyKind::Ordinary);
  DatabaseObject plain;
  ordinary.WriteFields(plain);
  EXPECT_EQ(FieldNames(plain), (std::vector<std::string>{"Name", "Question"}));

  RetrievedProperty reserved(UTF8Ref("OS"), UTF8Ref("name of operating system"), RetrievedPropertyKind::Reserved);
  reserved.SetEvaluationPeriod(3600000000);
  reserved.SetClientSettingName(UTF8Ref("_BESClient_X"));
  reserved.SetKeepStatistics(true);
  reserved.SetAnalysisOnly(true);
  reserved.GetIssuingFields().SetIssuer(UTF8Ref("bob"));
  DatabaseObject full;
  full.ID = 9;
  full.ContentType = DatabaseObject::PropertyType;
  reserved.WriteFields(full);
  EXPECT_EQ(FieldNames(full), (std::vector<std::string>{"Name", "Issuer", "Delay", "IsReserved", "Question",
                                                        "ClientSettingName", "KeepStatistics", "AnalysisOnly"}));

  const RetrievedProperty back(full);
  EXPECT_EQ(back.GetKind(), RetrievedPropertyKind::Reserved);
  EXPECT_EQ(back.GetEvaluationPeriod(), reserved.GetEvaluationPeriod());
  EXPECT_EQ(back.GetClientSettingName().View(), "_BESClient_X");
  EXPECT_TRUE(back.GetKeepStatistics());
  EXPECT_TRUE(back.GetAnalysisOnly());
  EXPECT_EQ(back.GetRelevance().View(), "name of operating system");

  const RetrievedProperty analysis(UTF8Ref("A"), UTF8Ref("true"), RetrievedPropertyKind::Analysis);
  DatabaseObject untouched;
  EXPECT_THROW(analysis.WriteFields(untouched), RequirementFailure);
  EXPECT_TRUE(untouched.Fields.empty());
}

TEST(RetrievedProperty, ReadsTheXMLForm) {
  struct Case {
    const char* attribute;
    bool keepStatistics;
  };
  const std::vector<Case> cases = {{"", false},
                                   {" KeepStatistics=\"false\"", false},
                                   {" KeepStatistics=\"0\"", false},
                                   {" KeepStatistics=\"FALSE\"", true},
                                   {" KeepStatistics=\"yes\"", true},
                                   {" KeepStatistics=\"\"", true}};
  for (const Case& c : cases) {
    const RetrievedProperty property =
        ReadXML(std::string("<Property Name=\"N\"") + c.attribute + ">exists file \"a&amp;b\"</Property>");
    EXPECT_EQ(property.GetKeepStatistics(), c.keepStatistics) << c.attribute;
    EXPECT_EQ(property.GetRelevance().View(), "exists file \"a&b\"");
    EXPECT_FALSE(property.GetEvaluationPeriod());
  }
  EXPECT_EQ(ReadXML("<Property Name=\"N\" EvaluationPeriod=\"PT1H\"/>").GetEvaluationPeriod(),
            std::optional<std::int64_t>(3600000000));
  EXPECT_THROW(ReadXML("<Property>true</Property>"), NoSuchAttribute);
}

TEST(RetrievedProperty, WritesTheXMLForm) {
  RetrievedProperty plain(UTF8Ref("N"), UTF8Ref("true"), RetrievedPropertyKind::Ordinary);
  EXPECT_EQ(WriteXML(plain), "<?xml version=\"1.0\"?><Property Name=\"N\">true</Property>");

  RetrievedProperty full(UTF8Ref("N"), UTF8Ref("1 < 2"), RetrievedPropertyKind::Ordinary);
  full.SetEvaluationPeriod(90000000);
  full.SetKeepStatistics(true);
  EXPECT_EQ(WriteXML(full),
            "<?xml version=\"1.0\"?><Property Name=\"N\" EvaluationPeriod=\"PT1M30S\" KeepStatistics=\"true\">"
            "<![CDATA[1 < 2]]></Property>");
}

}  // namespace
