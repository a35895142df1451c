#include "Shared/Database/Interface/TargetingFields.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/SearchDefinitionXML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Str(UTF8Ref text) { return std::string(text.View()); }

std::string Relevance(const TargetingFields& fields) { return Str(fields.GetTargetRelevance().Ref()); }

std::vector<std::pair<std::string, std::uint32_t>> FieldList(const DatabaseObject& object) {
  std::vector<std::pair<std::string, std::uint32_t>> out;
  for (const ContentField& f : object.Fields) out.emplace_back(Str(f.Name.Ref()), f.Number);
  return out;
}

std::string Field(const DatabaseObject& object, const char* name, std::uint32_t number = 0) {
  return Str(object.FindField(UTF8Ref(name, name + std::char_traits<char>::length(name)), number));
}

TEST(TargetingFieldsTest, IDTargetsSortAndWriteTheirList) {
  TargetingFields fields;
  fields.SetTargetIDs({9, 3});
  EXPECT_EQ(fields.TargetingMethod(), ByComputerID);
  EXPECT_EQ(fields.GetTargetIDs(), (std::vector<std::uint32_t>{3, 9}));
  fields.SetTargetIDs({5});
  EXPECT_EQ(Relevance(fields), "\"|5|\" contains \"|\" & computer id as string & \"|\"");
  DatabaseObject object;
  fields.WriteFields(object);
  EXPECT_EQ(Field(object, "SelectedComputerList"), "\"|5|\"");
  // An empty set has no list to test against and selects nothing.
  fields.SetTargetIDs({});
  EXPECT_EQ(Relevance(fields), "false");
}

TEST(TargetingFieldsTest, NameTargetsKeepCaseInFieldsAndLowerItInRelevance) {
  TargetingFields fields;
  ComputerNameSet names;
  names.insert(AutoUString<UTF8>(UTF8Ref("alpha")));
  names.insert(AutoUString<UTF8>(UTF8Ref("Beta")));
  fields.SetTargetNames(names);
  EXPECT_EQ(fields.TargetingMethod(), ByComputerName);
  EXPECT_EQ(Relevance(fields), "\"|beta|alpha|\" contains \"|\" & computer name as lowercase & \"|\"");
  DatabaseObject object;
  fields.WriteFields(object);
  EXPECT_EQ(Field(object, "TargetByListText"), "Beta\r\nalpha");
}

TEST(TargetingFieldsTest, GroupTargetsWriteOneEscapedFieldPerGroupInNameOrder) {
  ComputerGroupMap groups;
  groups.emplace(AutoUString<UTF8>(UTF8Ref("b&<")), AutoUString<UTF8>(UTF8Ref("Line\nTwo")));
  groups.emplace(AutoUString<UTF8>(UTF8Ref("a")), AutoUString<UTF8>(UTF8Ref("S")));
  TargetingFields fields;
  fields.SetTargetGroups(groups);
  EXPECT_EQ(fields.TargetingMethod(), ByGroupSet);
  EXPECT_EQ(Relevance(fields), "");
  DatabaseObject object;
  fields.WriteFields(object);
  EXPECT_EQ(FieldList(object), (std::vector<std::pair<std::string, std::uint32_t>>{{"ComputerGroup", 1}, {"ComputerGroup", 2}}));
  EXPECT_EQ(Field(object, "ComputerGroup", 1), "<ComputerGroup><Name>a</Name><SiteName>S</SiteName></ComputerGroup>");
  EXPECT_EQ(Field(object, "ComputerGroup", 2),
            "<ComputerGroup><Name>b&amp;&lt;</Name><SiteName>Line&#xa;Two</SiteName></ComputerGroup>");
}

TEST(TargetingFieldsTest, RelevanceTargetsFoldEveryClause) {
  TargetingFields fields;
  fields.SetCustomRelevance("x");
  EXPECT_EQ(fields.TargetingMethod(), ByRelevance);
  EXPECT_EQ(Relevance(fields), "x");

  auto data = std::make_shared<RelevanceTargetingData>();
  data->parentRelevances = {CompressedUTF8String("P1"), CompressedUTF8String("P2")};
  data->customRelevances = {CompressedUTF8String("C")};
  fields.Install(ByRelevance, data);
  EXPECT_EQ(Relevance(fields), "((P1) AND (P2)) AND (C)");
  DatabaseObject object;
  fields.WriteFields(object);
  EXPECT_EQ(FieldList(object), (std::vector<std::pair<std::string, std::uint32_t>>{
                                   {"Parent Relevance", 1}, {"Parent Relevance", 2}, {"CustomRelevance", 1}}));

  data = std::make_shared<RelevanceTargetingData>();
  data->parentRelevances = {CompressedUTF8String("true")};
  data->customRelevances = {CompressedUTF8String("y")};
  fields.Install(ByRelevance, data);
  EXPECT_EQ(Relevance(fields), "y");
  fields.Install(ByRelevance, std::make_shared<RelevanceTargetingData>());
  EXPECT_EQ(Relevance(fields), "");
}

TEST(TargetingFieldsTest, AllComputersIsAnExactPropertyTarget) {
  TargetingFields fields;
  fields.SetAllComputers();
  EXPECT_TRUE(fields.IsAllComputers());
  EXPECT_EQ(fields.TargetingMethod(), ByProperty);
  DatabaseObject object;
  fields.WriteFields(object);
  EXPECT_EQ(Field(object, "TargetRelevance"), "true");
  EXPECT_EQ(Field(object, "SelectedGroups"), "All Computers\n\n");

  struct Case {
    const char* relevance;
    const char* paths;
  };
  for (const Case& c : {Case{"TRUE", "All Computers\n\n"}, Case{"true", "All Computers\n"}, Case{"true", "Other\n\n"}}) {
    fields.SetTargetByProperty(UTF8Ref(c.relevance, c.relevance + std::strlen(c.relevance)),
                               UTF8Ref(c.paths, c.paths + std::strlen(c.paths)));
    EXPECT_EQ(fields.TargetingMethod(), ByProperty);
    EXPECT_FALSE(fields.IsAllComputers()) << c.relevance;
  }
  fields.SetCustomRelevance("true");
  EXPECT_FALSE(fields.IsAllComputers());
}

TEST(TargetingFieldsTest, CustomRelevancePathsMakeARelevanceTarget) {
  TargetingFields fields;
  fields.SetTargetByProperty("R", "Custom VAZAVO relevance\n\n");
  ASSERT_EQ(fields.TargetingMethod(), ByRelevance);
  ASSERT_EQ(fields.GetCustomRelevances().size(), 1u);
  EXPECT_EQ(Str(fields.GetCustomRelevances()[0].GetText().Ref()), "R");
  EXPECT_TRUE(fields.GetParentRelevances().empty());

  fields.SetTargetByProperty("R", "Custom VAZAVO relevance\n");
  EXPECT_EQ(fields.TargetingMethod(), ByProperty);
  EXPECT_EQ(Str(fields.GetTargetPaths().Ref()), "Custom VAZAVO relevance\n");
}

TEST(TargetingFieldsTest, PropertyTargetsRefuseToStoreEmptyTexts) {
  DatabaseObject object;
  TargetingFields fields;
  fields.SetTargetByProperty("", "paths");
  EXPECT_THROW(fields.WriteFields(object), RequirementFailure);
  fields.SetTargetByProperty("rel", "");
  EXPECT_THROW(fields.WriteFields(object), RequirementFailure);
  EXPECT_TRUE(object.Fields.empty());
}

TEST(TargetingFieldsTest, AutoGroupsStoreRelevanceAndDefinition) {
  SearchDefinition definition;
  definition.joinByIntersection = true;
  definition.components.emplace_back(KindGroupName, 0, 0, 0, ComparisonIsMember, "Servers");
  TargetingFields fields;
  fields.SetAutoGroup("group rel", definition);
  EXPECT_EQ(fields.TargetingMethod(), ByAutoGroup);
  EXPECT_EQ(Relevance(fields), "group rel");
  EXPECT_EQ(fields.GetGroupDefinition().components.size(), 1u);
  DatabaseObject object;
  fields.WriteFields(object);
  EXPECT_EQ(Field(object, "GroupRelevance"), "group rel");
  const SearchDefinition back = ParseSearchDefinitionXML(object.FindField("GroupSpecificationXML", 0));
  EXPECT_TRUE(back.joinByIntersection);
  ASSERT_EQ(back.components.size(), 1u);
  EXPECT_EQ(Str(back.components[0].searchText.Ref()), "Servers");
}

TEST(TargetingFieldsTest, CopiesShareUntilRetargeted) {
  TargetingFields first;
  first.SetTargetIDs({1});
  TargetingFields second = first;
  EXPECT_EQ(second.GetTargetingData(), first.GetTargetingData());
  second.SetCustomRelevance("z");
  EXPECT_EQ(first.TargetingMethod(), ByComputerID);
  EXPECT_EQ(first.GetTargetIDs(), (std::vector<std::uint32_t>{1}));
}

TEST(TargetingFieldsTest, UntargetedWritesNothingAndAccessorsCheckTheMethod) {
  DatabaseObject object;
  object.SetField("Keep", "me");
  TargetingFields fields;
  fields.WriteFields(object);
  EXPECT_EQ(object.Fields.size(), 1u);
  EXPECT_THROW(fields.GetTargetRelevance(), RequirementFailure);
  fields.SetAllComputers();
  EXPECT_THROW(fields.GetTargetIDs(), RequirementFailure);
}

TEST(TargetingFieldsTest, PendingTextIsEmptyAfterFlush) {
  TargetingFields fields;
  fields.SetCustomRelevance(UTF8Ref(std::string(200, 'r')));
  PendingFieldText text = fields.GetTargetRelevance();
  EXPECT_EQ(text.Ref().Length(), 200u);
  text.Flush();
  EXPECT_TRUE(text.Ref().Empty());
  EXPECT_EQ(text.Text().Capacity(), AutoUString<UTF8>::InlineCapacity);
}

TEST(TargetingFieldsTest, MemorySizesFollowTheAccountingConstants) {
  IDSetTargetingData ids;
  ids.ids.reserve(4);
  EXPECT_EQ(ids.GetMemorySize(), 24u + 4 * ids.ids.capacity());
  NameSetTargetingData names;
  names.names.insert(AutoUString<UTF8>(UTF8Ref("abc")));
  EXPECT_EQ(names.GetMemorySize(), 16u + 96 + 3);
  GroupSetTargetingData groups;
  groups.groups.emplace(AutoUString<UTF8>(UTF8Ref("g")), AutoUString<UTF8>(UTF8Ref("site")));
  EXPECT_EQ(groups.GetMemorySize(), 192u + 1 + 4);
  PropertyTargetingData property;
  property.m_relevance = CompressedUTF8String("true");
  EXPECT_EQ(property.GetMemorySize(), 16u + (8 + 4) + 8);
  AutoGroupTargetingData autoGroup;
  autoGroup.definition.domainID = 1;
  autoGroup.definition.components.emplace_back(KindGroupName, 0, 0, 0, 0, "ab");
  EXPECT_EQ(autoGroup.GetMemorySize(), 32u + 4 + 432 + 2);
}

}  // namespace
