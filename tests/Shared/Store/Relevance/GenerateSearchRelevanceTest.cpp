#include "Shared/Store/Relevance/GenerateSearchRelevance.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Store/SearchDefinition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const IANANamedTextEncoding UTF8Encoding(UTF8Ref("UTF-8"));

constexpr char ComputerNameClause[] =
    "exists (computer name) whose (it as string as lowercase contains \"ab%22\" as lowercase)";

SearchComponent Component(std::int32_t kind, std::uint32_t comparison, const char* text) {
  return SearchComponent(kind, 0, 0, 0, comparison, UTF8Ref(text, text + std::char_traits<char>::length(text)));
}

SearchComponent PropertyComponent(std::uint32_t site, std::uint32_t analysis, std::uint32_t property,
                                  std::uint32_t comparison, const char* text) {
  SearchComponent component = Component(0, comparison, text);
  component.siteID = site;
  component.analysisID = analysis;
  component.propertyID = property;
  return component;
}

std::string Wrapped(const std::string& clause) { return "exists true whose (if true then (" + clause + ") else false)"; }

ORVRemedo Group(std::uint32_t id, const char* name, bool automatic, const PropagationSite& site) {
  ORVRemedo group;
  group.SetID(ORVRemedoID{1, id});
  group.SetContentType(ContentType::ComputerGroup);
  group.SetTitle(UTF8Ref(name, name + std::char_traits<char>::length(name)));
  if (automatic) group.SetAutoGroup("true", SearchDefinition());
  else group.SetCustomRelevance("false");
  group.SetPropagationSite(site);
  return group;
}

class GenerateSearchRelevanceTest : public ::testing::Test {
protected:
  GenerateSearchRelevanceTest() {
    properties_.GetOrAdd({1, 0, 1}) = RetrievedProperty("Computer Name", "computer name", RetrievedPropertyKind::Reserved);
    properties_.GetOrAdd({1, 0, 17}) =
        RetrievedProperty("Subscribed Sites", "urls of sites whose (name of it does not start with \"opsite\")",
                          RetrievedPropertyKind::Reserved);
    // Only the reserved kind swaps the question.
    properties_.GetOrAdd({1, 0, 18}) =
        RetrievedProperty("Subscribed Sites", "my sites", RetrievedPropertyKind::Ordinary);
    properties_.GetOrAdd({2, 5, 3}) = RetrievedProperty("Version", "version of client", RetrievedPropertyKind::Analysis);
  }

  AutoUString<UTF8> Generate(SearchDefinition& definition, bool requireNewClient = true,
                             const PropagationSite& owner = PropagationSite::MasterActionSite()) {
    return GenerateSearchRelevance(items_, properties_, masthead_, owner, definition, requireNewClient, UTF8Encoding);
  }

  ORVRemedoMap items_;
  RetrievedPropertyMap properties_;
  Masthead masthead_;
};

TEST_F(GenerateSearchRelevanceTest, NoClauseGivesFalse) {
  SearchDefinition empty;
  EXPECT_EQ(Generate(empty).View(), "false");
  SearchDefinition skipped;
  skipped.components = {Component(KindGroupReference, 6, "g"), Component(KindPropertyReference, 0, "p"),
                        Component(KindIgnored, 0, "")};
  EXPECT_EQ(Generate(skipped, false).View(), "false");
}

TEST_F(GenerateSearchRelevanceTest, PropertyComponentUnderTheVersionGuard) {
  SearchDefinition definition;
  definition.components = {PropertyComponent(1, 0, 1, ComparisonContains, "ab\"")};
  EXPECT_EQ(Generate(definition).ToStdString(),
            "(version of client >= \"6.0.0.0\") AND (" + Wrapped(ComputerNameClause) + ")");
  EXPECT_EQ(definition.components[0].relevance.View(), ComputerNameClause);

  SearchDefinition older;
  older.components = {PropertyComponent(1, 0, 1, ComparisonContains, "ab\"")};
  EXPECT_EQ(Generate(older, false).ToStdString(),
            "(version of client < \"6.0.0.0\") OR (" + Wrapped(ComputerNameClause) + ")");
}

TEST_F(GenerateSearchRelevanceTest, JoinsClausesByIntersectionOrUnion) {
  SearchDefinition definition;
  definition.joinByIntersection = true;
  definition.components = {Component(KindRelevance, ComparisonIsTrue, "x"),
                           Component(KindRelevance, ComparisonIsFalse, "y")};
  definition.components[0].relevance.Assign(UTF8Ref("x"));
  definition.components[1].relevance.Assign(UTF8Ref("y"));
  const std::string both = Wrapped("x") + ") AND (not (" + Wrapped("y") + ")";
  EXPECT_EQ(Generate(definition).ToStdString(), "(version of client >= \"6.0.0.0\") AND ((" + both + "))");
  definition.joinByIntersection = false;
  const std::string either = Wrapped("x") + ") OR (not (" + Wrapped("y") + ")";
  EXPECT_EQ(Generate(definition).ToStdString(), "(version of client >= \"6.0.0.0\") AND ((" + either + "))");

  // A relevance of blanks is accepted and yields an empty clause that keeps
  // its place in the list.
  SearchDefinition blanks;
  blanks.joinByIntersection = true;
  blanks.components = {Component(KindRelevance, ComparisonIsTrue, ""), Component(KindRelevance, ComparisonIsTrue, "")};
  blanks.components[0].relevance.Assign(UTF8Ref("  "));
  blanks.components[1].relevance.Assign(UTF8Ref("z"));
  EXPECT_EQ(Generate(blanks).ToStdString(),
            "(version of client >= \"6.0.0.0\") AND (() AND (" + Wrapped("z") + "))");
}

TEST_F(GenerateSearchRelevanceTest, StaleRelevanceGetsItsFormerKindBack) {
  SearchComponent stale = Component(KindStaleRelevance, ComparisonIsTrue, "old text");
  stale.relevance.Assign(UTF8Ref("stored clause"));
  stale.alternativeKind = 0;
  stale.alternativeSiteID = 2;
  stale.alternativeAnalysisID = 5;
  stale.alternativePropertyID = 3;
  stale.alternativeComparison = ComparisonIsFalse;
  SearchDefinition definition;
  definition.components = {stale};
  EXPECT_EQ(Generate(definition).ToStdString(),
            "(version of client >= \"6.0.0.0\") AND (not (" + Wrapped("stored clause") + "))");
  const SearchComponent& restored = definition.components[0];
  EXPECT_EQ(restored.kind, 0);
  EXPECT_EQ(restored.siteID, 2u);
  EXPECT_EQ(restored.analysisID, 5u);
  EXPECT_EQ(restored.propertyID, 3u);
  EXPECT_EQ(restored.comparison, static_cast<std::uint32_t>(ComparisonIsFalse));
  EXPECT_EQ(restored.relevance.View(), "stored clause");
}

TEST_F(GenerateSearchRelevanceTest, SubscribedSitesAreSearchedByName) {
  SearchDefinition definition;
  definition.components = {PropertyComponent(1, 0, 17, ComparisonEquals, "Patches"),
                           PropertyComponent(1, 0, 18, ComparisonEquals, "Patches")};
  Generate(definition);
  EXPECT_EQ(definition.components[0].relevance.View(),
            "exists (names of sites whose (name of it does not start with \"opsite\")) whose (it as string as "
            "lowercase = \"Patches\" as lowercase)");
  EXPECT_EQ(definition.components[1].relevance.View(),
            "exists (my sites) whose (it as string as lowercase = \"Patches\" as lowercase)");
}

TEST_F(GenerateSearchRelevanceTest, GroupsByNameAsTheOwnerSiteMayUseThem) {
  const PropagationSite master = PropagationSite::MasterActionSite();
  const PropagationSite alice = PropagationSite::OperatorSite("alice");
  const PropagationSite bob = PropagationSite::OperatorSite("bob");
  const PropagationSite test = PropagationSite::CustomSite(CustomSiteName("Test"));
  const PropagationSite sameTest = PropagationSite::CustomSite(CustomSiteName("TEST"));
  items_[ORVRemedoID{1, 10}] = Group(10, "Servers", false, bob);
  items_[ORVRemedoID{1, 11}] = Group(11, "Laptops", true, master);
  items_[ORVRemedoID{1, 12}] = Group(12, "Team", true, test);
  ORVRemedo notAGroup = Group(13, "Desktops", false, bob);
  notAGroup.SetContentType(ContentType::Remedo);
  items_[ORVRemedoID{1, 13}] = notAGroup;

  const struct {
    const char* name;
    std::uint32_t comparison;
    const PropagationSite* owner;
    const char* clause;  // null: no usable group of that name
  } cases[] = {
      {"servers", ComparisonIsMember, &alice,
       "exists setting \"__Group_0_Servers\" whose (value of it is \"True\") of client"},
      {"LAPTOPS", ComparisonIsMember, &alice, "member of group 11 of site \"actionsite\""},
      {"team", ComparisonIsNotMember, &sameTest, "member of group 12 of site \"CustomSite_Test\""},
      {"Team", ComparisonIsMember, &master, "member of group 12 of site \"CustomSite_Test\""},
      {"Team", ComparisonIsMember, &alice, nullptr},
      {"Team", ComparisonIsMember, &bob, nullptr},
      {"Desktops", ComparisonIsMember, &alice, nullptr},
      {"Nowhere", ComparisonIsMember, &alice, nullptr},
  };
  for (const auto& c : cases) {
    SearchDefinition definition;
    definition.components = {Component(KindGroupName, c.comparison, c.name)};
    if (c.clause == nullptr) {
      try {
        Generate(definition, true, *c.owner);
        ADD_FAILURE() << c.name;
      } catch (const UnableToGenerateRelevance& e) {
        EXPECT_EQ(std::string(e.what()), std::string("No such group name: ") + c.name);
      }
      continue;
    }
    std::string clause = Wrapped(c.clause);
    if (c.comparison == ComparisonIsNotMember) clause = "not (" + clause + ")";
    EXPECT_EQ(Generate(definition, true, *c.owner).ToStdString(),
              "(version of client >= \"6.0.0.0\") AND (" + clause + ")")
        << c.name;
  }
}

TEST_F(GenerateSearchRelevanceTest, Failures) {
  SearchDefinition blank;
  blank.components = {Component(KindRelevance, ComparisonIsTrue, "")};
  try {
    Generate(blank);
    ADD_FAILURE();
  } catch (const UnableToGenerateRelevance& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot add blank relevance clause.");
  }

  // Components handled before a failure stay changed.
  SearchDefinition missing;
  missing.components = {PropertyComponent(1, 0, 1, ComparisonEquals, "x"),
                        PropertyComponent(9, 9, 9, ComparisonEquals, "x")};
  EXPECT_THROW(Generate(missing), NoSuchRetrievedPropertyID);
  EXPECT_FALSE(missing.components[0].relevance.Empty());

  SearchDefinition badComparison;
  badComparison.components = {PropertyComponent(2, 5, 3, ComparisonIsTrue, "x")};
  EXPECT_THROW(Generate(badComparison), RequirementFailure);
}

}  // namespace
