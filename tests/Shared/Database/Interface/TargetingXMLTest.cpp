#include "Shared/Database/Interface/TargetingXML.h"

#include "Shared/Database/Interface/TargetingFields.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLTreeParser.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::string Str(UTF8Ref text) { return std::string(text.View()); }

std::unique_ptr<XMLElement> Parse(const std::string& text) {
  XMLTreeParser tree;
  ParseXMLRapid(UTF8Ref(text), tree);
  return tree.TakeRoot();
}

TargetingFields ReadQuery(const std::string& children) {
  TargetingFields fields;
  ReadTargetingXML(*Parse("<Query>" + children + "</Query>"), fields);
  return fields;
}

// The children written inside a root element, the root's tags stripped.
std::string Written(const std::function<void(XMLWriter&)>& write) {
  AutoUString<UTF8> text;
  {
    UStringReceiver<AutoUString<UTF8>> receiver(text);
    XMLWriter writer(receiver, XMLLayout::Compact);
    writer.StartDocument(true).StartElement("R").CloseStartTag();
    write(writer);
    writer.Finish(true);
  }
  std::string out = Str(text.Ref());
  const std::size_t start = out.find("<R>") + 3;
  return out.substr(start, out.rfind("</R>") - start);
}

std::vector<std::string> Texts(const std::vector<CompressedUTF8String>& texts) {
  std::vector<std::string> out;
  for (const CompressedUTF8String& text : texts) out.push_back(Str(text.GetText().Ref()));
  return out;
}

TEST(TargetingXMLTest, QueryTargetsReadAndWriteBack) {
  TargetingFields ids = ReadQuery("<ComputerID>7</ComputerID><ComputerID>3</ComputerID>");
  ASSERT_EQ(ids.TargetingMethod(), ByComputerID);
  EXPECT_EQ(ids.GetTargetIDs(), (std::vector<std::uint32_t>{3, 7}));
  EXPECT_EQ(Written([&](XMLWriter& w) { WriteTargetingXML(w, ids); }),
            "<ComputerID>3</ComputerID><ComputerID>7</ComputerID>");

  TargetingFields names = ReadQuery("<ComputerName>b&lt;1</ComputerName><ComputerName>a</ComputerName>");
  ASSERT_EQ(names.TargetingMethod(), ByComputerName);
  EXPECT_EQ(Written([&](XMLWriter& w) { WriteTargetingXML(w, names); }),
            "<ComputerName>a</ComputerName><ComputerName><![CDATA[b<1]]></ComputerName>");

  TargetingFields relevance = ReadQuery("<CustomRelevance>r1</CustomRelevance><CustomRelevance>r2</CustomRelevance>");
  ASSERT_EQ(relevance.TargetingMethod(), ByRelevance);
  EXPECT_EQ(Texts(relevance.GetCustomRelevances()), (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(Written([&](XMLWriter& w) { WriteTargetingXML(w, relevance); }),
            "<CustomRelevance>(r1) AND (r2)</CustomRelevance>");

  TargetingFields groups = ReadQuery(
      "<ComputerGroup><Name>G</Name><SiteName>S1</SiteName></ComputerGroup>"
      "<ComputerGroup><Name>G</Name><SiteName>S2</SiteName></ComputerGroup>"
      "<ComputerGroup><Name>A\nB</Name><SiteName>T</SiteName></ComputerGroup>");
  ASSERT_EQ(groups.TargetingMethod(), ByGroupSet);
  EXPECT_EQ(Written([&](XMLWriter& w) { WriteTargetingXML(w, groups); }),
            "<ComputerGroup><Name>A&#xa;B</Name><SiteName>T</SiteName></ComputerGroup>"
            "<ComputerGroup><Name>G</Name><SiteName>S2</SiteName></ComputerGroup>");

  TargetingFields all = ReadQuery("<ComputerID>1</ComputerID><AllComputers>1</AllComputers><ComputerName>x</ComputerName>");
  EXPECT_TRUE(all.IsAllComputers());
  EXPECT_EQ(Written([&](XMLWriter& w) { WriteTargetingXML(w, all); }), "<AllComputers>1</AllComputers>");
}

TEST(TargetingXMLTest, MixedQueryTargetsAreRefused) {
  for (const char* children :
       {"<ComputerName>a</ComputerName><ComputerID>1</ComputerID>",
        "<ComputerID>1</ComputerID><CustomRelevance>r</CustomRelevance>",
        "<CustomRelevance>r</CustomRelevance><ComputerGroup><Name>G</Name><SiteName>S</SiteName></ComputerGroup>",
        "<ComputerGroup><Name>G</Name><SiteName>S</SiteName></ComputerGroup><ComputerName>a</ComputerName>"}) {
    TargetingFields fields;
    fields.SetTargetIDs({42});
    try {
      ReadTargetingXML(*Parse(std::string("<Q>") + children + "</Q>"), fields);
      ADD_FAILURE() << children;
    } catch (const MixedTargetingMethods& e) {
      EXPECT_EQ(Str(e.GetMessage()), "The imput XML contains more than one targeting method.");
    }
    EXPECT_EQ(fields.GetTargetIDs(), (std::vector<std::uint32_t>{42})) << children;
  }
}

TEST(TargetingXMLTest, IgnoredChildrenLeaveTheTargetAlone) {
  // A group without a site name is no target, so identifiers may follow it.
  EXPECT_EQ(ReadQuery("<ComputerGroup><Name>G</Name></ComputerGroup><ComputerID>5</ComputerID>").GetTargetIDs(),
            (std::vector<std::uint32_t>{5}));
  TargetingFields fields;
  fields.SetTargetIDs({42});
  ReadTargetingXML(*Parse("<Q><AllComputers>true</AllComputers><Other>1</Other></Q>"), fields);
  EXPECT_EQ(fields.GetTargetIDs(), (std::vector<std::uint32_t>{42}));
  EXPECT_THROW(ReadQuery("<ComputerID> 5</ComputerID>"), NotANumeral);
  EXPECT_THROW(ReadQuery("<ComputerID>4294967296</ComputerID>"), NumeralTooLarge);
}

TEST(TargetingXMLTest, RelevanceElementsOfContent) {
  TargetingFields fields;
  fields.ReadRelevanceElements(*Parse("<Remedo><Relevance>R1</Relevance><Title>t</Title><Relevance>a&lt;b</Relevance></Remedo>"));
  ASSERT_EQ(fields.TargetingMethod(), ByRelevance);
  EXPECT_EQ(Texts(fields.GetCustomRelevances()), (std::vector<std::string>{"R1", "a<b"}));
  EXPECT_EQ(Written([&](XMLWriter& w) { fields.WriteRelevanceElements(w); }),
            "<Relevance>R1</Relevance><Relevance><![CDATA[a<b]]></Relevance>");

  TargetingFields none;
  none.ReadRelevanceElements(*Parse("<Remedo><Title>t</Title></Remedo>"));
  ASSERT_EQ(none.TargetingMethod(), ByRelevance);
  EXPECT_TRUE(none.GetCustomRelevances().empty());
  EXPECT_EQ(Str(none.GetTargetRelevance().Ref()), "");

  TargetingFields all;
  all.SetAllComputers();
  EXPECT_EQ(Written([&](XMLWriter& w) { all.WriteRelevanceElements(w); }), "<Relevance>true</Relevance>");

  TargetingFields ids;
  ids.SetTargetIDs({1});
  EXPECT_THROW(Written([&](XMLWriter& w) { ids.WriteRelevanceElements(w); }), RequirementFailure);
}

TEST(TargetingXMLTest, GroupRelevanceRoundTrips) {
  const std::string group =
      "<GroupRelevance JoinByIntersection=\"true\"><SearchComponentRelevance Comparison=\"IsTrue\">"
      "<Relevance>windows of operating system</Relevance></SearchComponentRelevance></GroupRelevance>";
  TargetingFields fields;
  fields.ReadRelevanceElements(*Parse("<ComputerGroup><Relevance>ignored</Relevance>" + group + "</ComputerGroup>"));
  ASSERT_EQ(fields.TargetingMethod(), ByAutoGroup);
  EXPECT_TRUE(fields.GetGroupDefinition().joinByIntersection);
  ASSERT_EQ(fields.GetGroupDefinition().components.size(), 1u);
  TargetingFields again;
  again.ReadRelevanceElements(*Parse("<C>" + Written([&](XMLWriter& w) { fields.WriteRelevanceElements(w); }) + "</C>"));
  ASSERT_EQ(again.TargetingMethod(), ByAutoGroup);
  EXPECT_TRUE(again.GetGroupDefinition().joinByIntersection);
  EXPECT_EQ(again.GetGroupDefinition().components.size(), 1u);
}

}  // namespace
