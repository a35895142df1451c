#include "Shared/Database/Interface/TargetingFields.h"

#include "Shared/Portable/Formatting/FormatOverrideTable.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/SearchDefinitionXML.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

std::string Str(UTF8Ref text) { return std::string(text.View()); }

struct Field {
  const char* name;
  std::uint32_t number;
  const char* contents;
};

DatabaseObject MakeObject(std::initializer_list<Field> fields, std::uint32_t contentType = 0) {
  DatabaseObject object;
  object.ContentType = contentType;
  object.ID = 12;
  for (const Field& f : fields) object.AppendField(UTF8Ref(std::string_view(f.name)), UTF8Ref(std::string_view(f.contents)), f.number);
  return object;
}

std::vector<std::string> Texts(const std::vector<CompressedUTF8String>& texts) {
  std::vector<std::string> out;
  for (const CompressedUTF8String& text : texts) out.push_back(Str(text.GetText().Ref()));
  return out;
}

const char* const GroupXML =
    "<SearchFilter SearchType=\"Computer\" JoinByIntersection=\"true\"><SearchComponentRelevance "
    "Comparison=\"IsTrue\"><Relevance>windows of operating system</Relevance></SearchComponentRelevance>"
    "</SearchFilter>";

TEST(TargetingFieldsFromObjectTest, ComputerListsNamesAndProperties) {
  TargetingFields ids(MakeObject({{"SelectedComputerList", 0, "\"|4|2|\""}}));
  ASSERT_EQ(ids.TargetingMethod(), ByComputerID);
  EXPECT_EQ(ids.GetTargetIDs(), (std::vector<std::uint32_t>{2, 4}));
  // An empty list is still a target: it selects no computer.
  TargetingFields none(MakeObject({{"SelectedComputerList", 0, "\"||\""}}));
  ASSERT_EQ(none.TargetingMethod(), ByComputerID);
  EXPECT_TRUE(none.GetTargetIDs().empty());

  EXPECT_TRUE(TargetingFields(MakeObject({{"TargetRelevance", 0, "true"}, {"SelectedGroups", 0, "All Computers\n\n"}}))
                  .IsAllComputers());
  TargetingFields property(MakeObject({{"SelectedGroups", 0, "Windows\n\n"}}));
  EXPECT_EQ(property.TargetingMethod(), ByProperty);
  EXPECT_EQ(Str(property.GetTargetRelevance().Ref()), "");
  TargetingFields custom(
      MakeObject({{"SelectedGroups", 0, "Custom VAZAVO relevance\n\n"}, {"TargetRelevance", 0, "exists file \"x\""}}));
  ASSERT_EQ(custom.TargetingMethod(), ByRelevance);
  EXPECT_EQ(Texts(custom.GetCustomRelevances()), (std::vector<std::string>{"exists file \"x\""}));
}

TEST(TargetingFieldsFromObjectTest, LaterTargetingFieldWins) {
  EXPECT_EQ(TargetingFields(MakeObject({{"TargetByListText", 0, "alpha\nbeta"}, {"SelectedComputerList", 0, "\"|1|\""}}))
                .TargetingMethod(),
            ByComputerID);
  EXPECT_EQ(TargetingFields(MakeObject({{"SelectedComputerList", 0, "\"|1|\""}, {"TargetByListText", 0, "alpha\nbeta"}}))
                .TargetingMethod(),
            ByComputerName);
}

TEST(TargetingFieldsFromObjectTest, RelevanceFieldsGoInNumberOrder) {
  TargetingFields fields(MakeObject({{"CustomRelevance", 2, "c2"}, {"Parent Relevance", 0, "p"}, {"CustomRelevance", 1, "c1"}}));
  ASSERT_EQ(fields.TargetingMethod(), ByRelevance);
  EXPECT_EQ(Texts(fields.GetCustomRelevances()), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(Texts(fields.GetParentRelevances()), (std::vector<std::string>{"p"}));
  // Single-valued relevance fields share slot 0: the later counts.
  TargetingFields shared(MakeObject({{"TargetRelevance", 0, "t"}, {"Relevance", 0, "r"}}));
  EXPECT_EQ(Texts(shared.GetCustomRelevances()), (std::vector<std::string>{"r"}));
}

TEST(TargetingFieldsFromObjectTest, RelevanceOfActionsTargetsAllComputers) {
  EXPECT_TRUE(TargetingFields(MakeObject({{"Relevance", 0, "r"}}, DatabaseObject::ActionType)).IsAllComputers());
  TargetingFields item(MakeObject({{"Relevance", 0, "r"}}));
  ASSERT_EQ(item.TargetingMethod(), ByRelevance);
  EXPECT_EQ(Texts(item.GetCustomRelevances()), (std::vector<std::string>{"r"}));
}

TEST(TargetingFieldsFromObjectTest, AutomaticGroupTakesJoinFlagAndGroupRelevance) {
  TargetingFields fields(MakeObject({{"Relevance", 0, "plain"},
                                     {"GroupSpecificationXML", 0, GroupXML},
                                     {"GroupRelevance", 0, "group"},
                                     {"GroupJoinByIntersection", 0, "true"}}));
  ASSERT_EQ(fields.TargetingMethod(), ByAutoGroup);
  EXPECT_FALSE(fields.GetGroupDefinition().joinByIntersection);  // only "True" sets it
  EXPECT_EQ(fields.GetGroupDefinition().components.size(), 1u);
  EXPECT_EQ(Str(static_cast<const AutoGroupTargetingData*>(fields.GetTargetingData())->groupRelevance.GetText().Ref()),
            "group");
  TargetingFields relevanceOnly(MakeObject({{"GroupSpecificationXML", 0, GroupXML}, {"Relevance", 0, "plain"}}));
  EXPECT_TRUE(relevanceOnly.GetGroupDefinition().joinByIntersection);
  EXPECT_EQ(Str(static_cast<const AutoGroupTargetingData*>(relevanceOnly.GetTargetingData())->groupRelevance.GetText().Ref()),
            "plain");
}

TEST(TargetingFieldsFromObjectTest, NothingToTargetFails) {
  const char* const emptyGroup = "<SearchFilter SearchType=\"Computer\" JoinByIntersection=\"true\"></SearchFilter>";
  for (const DatabaseObject& object :
       {MakeObject({{"Name", 0, "x"}}), MakeObject({{"GroupSpecificationXML", 0, emptyGroup}})}) {
    try {
      TargetingFields fields(object);
      ADD_FAILURE() << "no failure";
    } catch (const MissingTargetingInformation& e) {
      EXPECT_EQ(Str(e.GetMessage()), "Missing targeting information");
    }
  }
  FormatOverrideTable table{{"Missing targeting information", "Nothing targeted"}};
  FormatOverrideRegistration registration(table);
  EXPECT_EQ(Str(MissingTargetingInformation().GetMessage()), "Nothing targeted");
  EXPECT_THROW(TargetingFields(MakeObject({{"GroupSpecificationXML", 0, "<Other/>"}})), InvalidSearchDefinitionXML);
}

}  // namespace
