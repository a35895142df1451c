#include "Shared/Store/SearchDefinitionXML.h"

#include "Shared/Portable/XML/XMLElement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(UTF8Ref text) { return std::string(text.View()); }
UTF8Ref Ref(const std::string& text) { return UTF8Ref(text.data(), text.data() + text.size()); }

SearchDefinition Parse(const std::string& body, const std::string& attributes = "") {
  return ParseSearchDefinitionXML(Ref("<SearchFilter SearchType=\"Computer\"" + attributes + ">" + body + "</SearchFilter>"));
}

TEST(SearchDefinitionXMLTest, FilterTypeNamesAreExactAndSiteIsReadOnly) {
  EXPECT_EQ(SearchFilterTypeFromName("Computer Group"), 0u);
  EXPECT_EQ(SearchFilterTypeFromName("Role"), 12u);
  EXPECT_EQ(SearchFilterTypeFromName("Site"), 10u);
  EXPECT_THROW(SearchFilterTypeFromName("computer"), InvalidSearchFilterType);
  EXPECT_EQ(Str(SearchFilterTypeName(11)), "Wizard");
  EXPECT_THROW(SearchFilterTypeName(10), InvalidSearchFilterType);
  EXPECT_THROW(SearchFilterTypeName(13), InvalidSearchFilterType);

  const SearchDefinition site = ParseSearchDefinitionXML("<SearchFilter SearchType=\"Site\"/>");
  EXPECT_EQ(site.type, 10u);
  EXPECT_THROW(SearchDefinitionToXML(site), InvalidSearchFilterType);
}

TEST(SearchDefinitionXMLTest, DocumentErrors) {
  EXPECT_THROW(ParseSearchDefinitionXML("<Other SearchType=\"Computer\"/>"), InvalidSearchDefinitionXML);
  EXPECT_THROW(ParseSearchDefinitionXML("<SearchFilter SearchType=\"Nope\"/>"), InvalidSearchFilterType);
  EXPECT_ANY_THROW(ParseSearchDefinitionXML("<SearchFilter/>"));
  EXPECT_ANY_THROW(ParseSearchDefinitionXML("<SearchFilter"));
}

TEST(SearchDefinitionXMLTest, JoinFlagAndDomain) {
  struct Case {
    std::string attributes;
    bool join;
  };
  for (const Case& c : {Case{" JoinByIntersection=\"true\"", true}, Case{" JoinByIntersection=\"True\"", false},
                        Case{" JoinByIntersection=\"1\"", false}, Case{"", false}})
    EXPECT_EQ(Parse("", c.attributes).joinByIntersection, c.join) << c.attributes;

  SearchDefinition abcd = Parse("", " DomainID=\"ABCD\"");
  EXPECT_EQ(abcd.domainID, std::optional<std::uint32_t>(0x41424344));
  abcd.type = 2;
  EXPECT_NE(Str(SearchDefinitionToXML(abcd).Ref()).find("DomainID=\"ABCD\""), std::string::npos);

  SearchDefinition seven = Parse("", " DomainID=\"ABCDEFG\"");
  EXPECT_EQ(seven.domainID, std::optional<std::uint32_t>(0));
  EXPECT_NE(Str(SearchDefinitionToXML(seven).Ref()).find("DomainID=\"\""), std::string::npos);

  const SearchDefinition empty = Parse("", " JoinByIntersection=\"true\"");
  EXPECT_TRUE(empty.components.empty());
  EXPECT_EQ(Str(SearchDefinitionToXML(empty).Ref()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SearchFilter SearchType=\"Computer\" JoinByIntersection=\"true\"></SearchFilter>\n");
}

TEST(SearchDefinitionXMLTest, CapabilityIDChoosesTheKind) {
  struct Case {
    std::string capabilityID;
    std::int32_t kind;
    std::uint32_t analysisID;
  };
  for (const Case& c : {Case{"7", KindAnalysisID, 7}, Case{"4294967291", KindGroupName, 0},
                        Case{"abc", KindAnalysisID, 0}}) {
    const SearchDefinition d =
        Parse("<SearchComponent CapabilityID=\"" + c.capabilityID + "\" ComparisonID=\"2\"><SearchText>12</SearchText></SearchComponent>");
    ASSERT_EQ(d.components.size(), 1u);
    EXPECT_EQ(d.components[0].kind, c.kind) << c.capabilityID;
    EXPECT_EQ(d.components[0].analysisID, c.analysisID);
    EXPECT_EQ(d.components[0].comparison, 2u);
    EXPECT_EQ(d.components[0].searchNumber, 12u);
  }
}

TEST(SearchDefinitionXMLTest, ComponentsRoundTripInTheirOwnElements) {
  SearchDefinition d;
  d.type = 0;
  SearchComponent property(KindPropertyID, 1, 2, 3, ComparisonDoesNotEqual, "x<y");
  property.propertyName.Assign(UTF8Ref("OS"));
  property.relevance.Assign(UTF8Ref("a < b"));
  property.capabilityName.Assign(UTF8Ref("lost"));
  d.components.push_back(property);
  d.components.emplace_back(KindGroupReference, 0, 0, 0, ComparisonIsNotMember, "Group A");
  SearchComponent relevance(KindRelevance, 0, 0, 0, ComparisonIsFalse, "");
  relevance.relevance.Assign(UTF8Ref("true"));
  d.components.push_back(relevance);
  SearchComponent reference(KindPropertyReference, 0, 0, 0, ComparisonContains, "v");
  reference.propertyName.Assign(UTF8Ref("Name"));
  d.components.push_back(reference);

  const std::string xml = Str(SearchDefinitionToXML(d).Ref());
  EXPECT_NE(xml.find("<SearchComponentGroupReference GroupName=\"Group A\" Comparison=\"IsNotMember\"></SearchComponentGroupReference>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<![CDATA[a < b]]>"), std::string::npos) << xml;
  const SearchDefinition back = ParseSearchDefinitionXML(Ref(xml));
  ASSERT_EQ(back.components.size(), 4u);
  const SearchComponent& p = back.components[0];
  EXPECT_EQ(std::tie(p.kind, p.siteID, p.analysisID, p.propertyID, p.comparison),
            std::make_tuple(std::int32_t{KindPropertyID}, 1u, 2u, 3u, 3u));
  EXPECT_EQ(Str(p.propertyName.Ref()) + "|" + Str(p.searchText.Ref()) + "|" + Str(p.relevance.Ref()) + "|" +
                Str(p.capabilityName.Ref()),
            "OS|x<y|a < b|");
  EXPECT_EQ(back.components[1].kind, KindGroupReference);
  EXPECT_EQ(back.components[1].comparison, 7u);
  EXPECT_EQ(Str(back.components[1].searchText.Ref()), "Group A");
  EXPECT_EQ(back.components[2].kind, KindRelevance);
  EXPECT_EQ(back.components[2].comparison, 5u);
  EXPECT_EQ(Str(back.components[2].relevance.Ref()), "true");
  EXPECT_EQ(back.components[3].kind, KindPropertyReference);
  EXPECT_EQ(Str(back.components[3].propertyName.Ref()), "Name");
}

TEST(SearchDefinitionXMLTest, ByReferenceNamesGroupsAndProperties) {
  SearchDefinition d;
  d.components.emplace_back(KindGroupName, 0, 0, 0, ComparisonIsMember, "G");
  d.components.emplace_back(KindPropertyID, 1, 2, 3, ComparisonEquals, "v");
  d.components.emplace_back(KindAnalysisID, 0, 9, 0, ComparisonContains, "w");
  d.components.emplace_back(KindRelevance, 0, 0, 0, ComparisonIsTrue, "");
  d.domainID = 5;
  const SearchDefinition r = MakeSearchDefinitionByReference(d);
  EXPECT_EQ(r.components[0].kind, KindGroupReference);
  EXPECT_EQ(r.components[1].kind, KindPropertyReference);
  EXPECT_EQ(r.components[1].analysisID + r.components[1].siteID + r.components[1].propertyID, 0u);
  EXPECT_EQ(r.components[1].comparison, 2u);
  EXPECT_EQ(r.components[2].kind, KindPropertyReference);
  EXPECT_EQ(r.components[3].kind, KindRelevance);
  EXPECT_EQ(r.domainID, d.domainID);
  EXPECT_EQ(d.components[1].analysisID, 2u);
}

}  // namespace
