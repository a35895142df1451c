#include "Shared/Store/ContentItems/ContentItemXML.h"

#include "Shared/Portable/Dates/XMLDates.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The fields of one content element of the given kind.
ORVRemedo Read(const std::string& children, ContentType kind = ContentType::Remedo) {
  const std::string xml = "<" + std::string(ContentTypeName(kind).View()) + ">" + children + "</" +
                          std::string(ContentTypeName(kind).View()) + ">";
  const std::unique_ptr<XMLElement> element = ParseXMLDocumentRapid(UTF8Ref(xml));
  ORVRemedo item;
  item.SetContentType(kind);
  ReadContentItemFields(item, *element, kind);
  return item;
}

ORVRemedo ReadElement(const std::string& xml) {
  const std::unique_ptr<XMLElement> element = ParseXMLDocumentRapid(UTF8Ref(xml));
  ORVRemedo item;
  ReadContentItemElement(*element, item);
  return item;
}

std::string Write(const ORVRemedo& item) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.StartDocument(true);
  WriteContentItemElement(writer, item);
  writer.Finish(true);
  const std::string document = text.ToStdString();
  return document.substr(document.find("?>") + 2);
}

ORVRemedo NewRemedo() {
  ORVRemedo item;
  item.SetTitle(UTF8Ref("T"));
  item.SetCustomRelevance(UTF8Ref("true"));
  return item;
}

TEST(ContentItemXML, RepeatedChildrenCountFirstOrLast) {
  const ORVRemedo item = Read(
      "<Title>one</Title><Title>two</Title><Category>first</Category><Category>second</Category>"
      "<Description>old</Description><Description>new</Description>"
      "<DownloadSize>1</DownloadSize><DownloadSize>2</DownloadSize>"
      "<Source>s1</Source><Source>s2</Source><SourceID>i1</SourceID><SourceID>i2</SourceID>"
      "<SourceSeverity>v1</SourceSeverity><SourceSeverity>v2</SourceSeverity>"
      "<CVENames>c1</CVENames><CVENames>c2</CVENames><SANSID>n1</SANSID><SANSID>n2</SANSID>"
      "<SourceReleaseDate>2001-02-03</SourceReleaseDate><SourceReleaseDate>2004-05-06</SourceReleaseDate>"
      "<Domain>ABCD</Domain><Domain>WXYZ</Domain><Delay>PT1S</Delay><Delay>PT2S</Delay>");
  EXPECT_EQ(item.GetTitle().View(), "two");
  EXPECT_EQ(item.GetDescription().GetText().View(), "new");
  EXPECT_EQ(item.Category().Text().View(), "first");
  EXPECT_EQ(item.Source().Text().View(), "s1");
  EXPECT_EQ(item.SourceID().Text().View(), "i1");
  EXPECT_EQ(item.SourceSeverity().Text().View(), "v1");
  EXPECT_EQ(item.CVENames().Text().View(), "c1");
  EXPECT_EQ(item.SANSID().Text().View(), "n1");
  EXPECT_EQ(item.DownloadSize(), std::optional<std::uint64_t>(2));
  EXPECT_EQ(item.SourceReleaseDate(), std::optional<Date>(Date(6, 5, 2004)));
  EXPECT_EQ(item.GetDomain(), 0x5758595Au);
  EXPECT_EQ(item.GetDelay(), std::optional<std::int64_t>(2000000));
}

TEST(ContentItemXML, MissingChildrenClearOptionalFieldsAndKeepOthers) {
  const std::unique_ptr<XMLElement> element = ParseXMLDocumentRapid(UTF8Ref("<Task><Category/></Task>"));
  ORVRemedo item = NewRemedo();
  item.SetDomain(0x41424344);
  item.Source().Assign(UTF8Ref("kept?").AsData());
  item.DownloadSize() = 5;
  item.SetDelay(3000000);
  ReadContentItemFields(item, *element, ContentType::Task);
  EXPECT_EQ(item.GetTitle().View(), "T");
  EXPECT_EQ(item.GetDomain(), 0x41424344u);
  EXPECT_TRUE(item.Category().IsPresent());
  EXPECT_TRUE(item.Category().Text().Empty());
  EXPECT_FALSE(item.Source().IsPresent());
  EXPECT_FALSE(item.DownloadSize());
  EXPECT_FALSE(item.GetDelay());
  EXPECT_FALSE(item.WizardData());

  ORVRemedo written = NewRemedo();
  written.Category().Assign(UTF8Ref("").AsData());
  EXPECT_EQ(Write(written), "<Remedo><Title>T</Title><Description></Description><Relevance>true</Relevance>"
                            "<Category></Category></Remedo>");
}

TEST(ContentItemXML, KindNamesAreReadInAnyCaseAndWrittenAsTheTableHasThem) {
  struct Case {
    const char* name;
    ContentType kind;
    const char* written;
  };
  const std::vector<Case> cases = {{"remedo", ContentType::Remedo, "Remedo"},
                                   {"TASK", ContentType::Task, "Task"},
                                   {"analysis", ContentType::Analysis, "Analysis"}};
  for (const Case& c : cases) {
    ORVRemedo item = ReadElement(std::string("<") + c.name + "><Title>x</Title></" + c.name + ">");
    EXPECT_EQ(item.GetContentType(), c.kind);
    EXPECT_EQ(Write(item).substr(0, std::string(c.written).size() + 2), std::string("<") + c.written + ">");
  }
  EXPECT_THROW(ReadElement("<Remedies/>"), UnknownRemedoType);
}

TEST(ContentItemXML, DomainsAreFourASCIICharacters) {
  struct Case {
    const char* text;
    std::uint32_t code;
  };
  const std::vector<Case> cases = {{"ABCD", 0x41424344},
                                   {"ABCDE", 0},
                                   {"ABC", 0},
                                   {"AB\xC3\xA9", 0},
                                   {"", 0}};
  for (const Case& c : cases) {
    const ORVRemedo item = Read(std::string("<Domain>") + c.text + "</Domain>");
    EXPECT_EQ(item.GetDomain(), c.code) << c.text;
    EXPECT_EQ(Write(item).find("<Domain>") != std::string::npos, c.code != 0) << c.text;
  }

  ORVRemedo wide = NewRemedo();
  wide.SetDomain(0x41C34243);
  const std::string written = Write(wide);
  EXPECT_NE(written.find("<Domain></Domain>"), std::string::npos) << written;
  EXPECT_EQ(ReadElement(written).GetDomain(), 0u);
}

TEST(ContentItemXML, NumbersAndDatesAreCheckedAndPadded) {
  EXPECT_EQ(Read("<DownloadSize>18446744073709551615</DownloadSize>").DownloadSize(),
            std::optional<std::uint64_t>(18446744073709551615u));
  EXPECT_THROW(Read("<DownloadSize>18446744073709551616</DownloadSize>"), NumeralTooLarge);
  EXPECT_THROW(Read("<DownloadSize>12kB</DownloadSize>"), NotANumeral);
  EXPECT_THROW(Read("<DownloadSize></DownloadSize>"), NotANumeral);
  EXPECT_THROW(Read("<SourceReleaseDate>200x-01-01</SourceReleaseDate>"), NotANumeral);
  EXPECT_THROW(Read("<SourceReleaseDate>2001-1-1</SourceReleaseDate>"), InvalidDateTimeString);

  ORVRemedo item = NewRemedo();
  item.SourceReleaseDate() = Date(1, 1, 7);
  item.DownloadSize() = 1024;
  const std::string written = Write(item);
  EXPECT_NE(written.find("<DownloadSize>1024</DownloadSize><SourceReleaseDate>0007-01-01</SourceReleaseDate>"),
            std::string::npos)
      << written;
  EXPECT_EQ(ReadElement(written).SourceReleaseDate(), std::optional<Date>(Date(1, 1, 7)));
}

TEST(ContentItemXML, ComputerGroupsCarryTitleDomainDelayAndTheirRule) {
  const ORVRemedo group = Read(
      "<Title>Servers</Title><Description>ignored</Description><Category>ignored</Category>"
      "<Relevance>ignored</Relevance><Domain>BESC</Domain><JoinByIntersection>false</JoinByIntersection>"
      "<JoinByIntersection>true</JoinByIntersection>"
      "<SearchComponentRelevance Comparison=\"IsTrue\"><Relevance>windows of operating system</Relevance>"
      "</SearchComponentRelevance>",
      ContentType::ComputerGroup);
  EXPECT_EQ(group.GetTitle().View(), "Servers");
  EXPECT_TRUE(group.GetDescription().GetText().Empty());
  EXPECT_FALSE(group.Category().IsPresent());
  ASSERT_EQ(group.TargetingMethod(), ByAutoGroup);
  EXPECT_TRUE(group.GetGroupDefinition().joinByIntersection);
  EXPECT_EQ(group.GetGroupDefinition().type, 0u);
  EXPECT_FALSE(group.GetGroupDefinition().domainID);
  ASSERT_EQ(group.GetGroupDefinition().components.size(), 1u);

  const std::string written = Write(group);
  EXPECT_EQ(written.find("Description"), std::string::npos) << written;
  EXPECT_EQ(written.find("Category"), std::string::npos) << written;
  const std::string start =
      "<ComputerGroup><Title>Servers</Title><Domain>BESC</Domain><JoinByIntersection>true</JoinByIntersection>";
  EXPECT_EQ(written.substr(0, start.size()), start);
  const ORVRemedo back = ReadElement(written);
  EXPECT_EQ(back.GetGroupDefinition().components.size(), 1u);
  EXPECT_TRUE(back.GetGroupDefinition().joinByIntersection);

  EXPECT_FALSE(Read("", ContentType::ComputerGroup).GetGroupDefinition().joinByIntersection);
}

TEST(ContentItemXML, AnalysisPropertiesKeepTheirAttributes) {
  struct Case {
    const char* attributes;
    bool keepStatistics;
    std::optional<std::int64_t> period;
  };
  const std::vector<Case> cases = {{"", false, std::nullopt},
                                   {" KeepStatistics=\"FALSE\"", true, std::nullopt},
                                   {" KeepStatistics=\"\"", true, std::nullopt},
                                   {" KeepStatistics=\"false\"", false, std::nullopt},
                                   {" KeepStatistics=\"0\" EvaluationPeriod=\"P1DT1H\"", false, 90000000000}};
  for (const Case& c : cases) {
    const ORVRemedo item = Read(std::string("<Property Name=\"Free\" ID=\"3\"") + c.attributes +
                                    ">free space of drive \"c:\" &lt; 5</Property>",
                                ContentType::Analysis);
    ASSERT_EQ(item.GetAnalysisProperties().size(), 1u);
    const AnalysisProperty& property = item.GetAnalysisProperties()[0];
    EXPECT_EQ(property.ID, 3u);
    EXPECT_EQ(property.Name.View(), "Free");
    EXPECT_EQ(property.Relevance.View(), "free space of drive \"c:\" < 5");
    EXPECT_EQ(property.KeepStatistics, c.keepStatistics) << c.attributes;
    EXPECT_EQ(property.EvaluationPeriod, c.period) << c.attributes;
  }

  ORVRemedo analysis = Read("<Property Name=\"A\" ID=\"1\">true</Property><Property Name=\"B\" ID=\"2\" "
                            "KeepStatistics=\"true\" EvaluationPeriod=\"PT15M\">a &amp; b</Property>",
                            ContentType::Analysis);
  const std::string written = Write(analysis);
  EXPECT_NE(written.find("<Property Name=\"A\" ID=\"1\">true</Property><Property Name=\"B\" ID=\"2\" "
                         "EvaluationPeriod=\"PT15M\" KeepStatistics=\"true\"><![CDATA[a & b]]></Property>"),
            std::string::npos)
      << written;

  EXPECT_THROW(Read("<Property Name=\"A\">true</Property>", ContentType::Analysis), NoSuchAttribute);
  EXPECT_THROW(Read("<Property ID=\"1\">true</Property>", ContentType::Analysis), NoSuchAttribute);
  EXPECT_THROW(Read("<Property Name=\"A\" ID=\"one\">true</Property>", ContentType::Analysis), NotANumeral);
}

TEST(ContentItemXML, RemedosRoundTripInTheWritersOrder) {
  ORVRemedo item = NewRemedo();
  item.SetDescription(CompressedUTF8String(UTF8Ref("<b>Fix</b>")));
  item.Category().Assign(UTF8Ref("Security").AsData());
  item.WizardData() = WizardData{AutoUString<UTF8>(UTF8Ref("store")), AutoUString<UTF8>(UTF8Ref("wizard")),
                                 AutoUString<UTF8>(UTF8Ref("start.html")), true};
  item.DownloadSize() = 10;
  item.Source().Assign(UTF8Ref("Vendor").AsData());
  item.SANSID().Assign(UTF8Ref("S1").AsData());
  item.MIMEFields()["x-extra"] = "1";
  item.SetDomain(0x42455343);
  item.SetDelay(60000000);
  RemedoAction first;
  first.ID.Assign(UTF8Ref("Action1"));
  RemedoAction second;
  second.ID.Assign(UTF8Ref("Action2"));
  item.Actions() = {first, second};
  item.SetDefaultActionID(UTF8Ref("Action2"));

  const std::string written = Write(item);
  const std::vector<std::string> order = {
      "<Title>T</Title>",         "<Description><![CDATA[<b>Fix</b>]]></Description>", "<Relevance>true</Relevance>",
      "<Category>Security</Category>", "<WizardData><Name>wizard</Name><DataStore>store</DataStore>"
                                       "<StartURL>start.html</StartURL><SkipUI>true</SkipUI></WizardData>",
      "<DownloadSize>10</DownloadSize>", "<Source>Vendor</Source>", "<SANSID>S1</SANSID>",
      "<MIMEField><Name>x-extra</Name><Value>1</Value></MIMEField>", "<Domain>BESC</Domain>",
      "<Delay>PT1M</Delay>", "<DefaultAction ID=\"Action2\">", "<Action ID=\"Action1\">"};
  std::size_t at = 0;
  for (const std::string& piece : order) {
    const std::size_t found = written.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << " in " << written;
    at = found + piece.size();
  }

  const ORVRemedo back = ReadElement(written);
  EXPECT_EQ(back.GetDefaultActionID().View(), "Action2");
  ASSERT_EQ(back.Actions().size(), 2u);
  EXPECT_EQ(back.Actions()[0].ID.View(), "Action2");
  EXPECT_EQ(back.MIMEFields().at("X-EXTRA"), "1");
  ASSERT_TRUE(back.WizardData());
  EXPECT_TRUE(back.WizardData()->SkipUI);
  EXPECT_EQ(back.WizardData()->StartURL.View(), "start.html");
  EXPECT_EQ(Write(back).size(), written.size());
}

TEST(ContentItemXML, BaselinesCarryComponentsAndOptionalSettings) {
  const ORVRemedo baseline = Read(
      "<Title>B</Title><BaselineComponentCollection><BaselineComponentGroup Name=\"G\">"
      "<BaselineComponent Name=\"C\" IncludeInRelevance=\"true\"><Relevance>true</Relevance></BaselineComponent>"
      "</BaselineComponentGroup></BaselineComponentCollection>"
      "<Settings><HasRunningMessage>true</HasRunningMessage></Settings>",
      ContentType::Baseline);
  ASSERT_EQ(baseline.Components().size(), 1u);
  ASSERT_EQ(baseline.Components()[0].Components.size(), 1u);
  ASSERT_TRUE(baseline.BaselineSettings());

  const std::string written = Write(baseline);
  EXPECT_NE(written.find("</BaselineComponentCollection><Settings><HasRunningMessage>true</HasRunningMessage>"
                         "</Settings></Baseline>"),
            std::string::npos)
      << written;
  const ORVRemedo back = ReadElement(written);
  EXPECT_EQ(back.Components(), baseline.Components());
  EXPECT_FALSE(Read("<Title>B</Title>", ContentType::Baseline).BaselineSettings());
}

}  // namespace
