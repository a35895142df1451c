#include "Shared/Database/Queries/QueryTargets.h"

#include "Shared/Database/Queries/ComputerGroupMatching.h"
#include "Shared/Database/Queries/ComputerGroupRow.h"
#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Store/DatabaseObject.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(UTF8Ref text) { return std::string(text.View()); }

// A SQL literal of the text, its quotes doubled.
std::string Literal(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

ComputerGroupMap Groups(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  ComputerGroupMap groups;
  for (const auto& [name, site] : pairs)
    groups.emplace(AutoUString<UTF8>(UTF8Ref(std::string_view(name))), AutoUString<UTF8>(UTF8Ref(std::string_view(site))));
  return groups;
}

TEST(QueryTargetsStatementTest, SQLServerAndReldaTexts) {
  const std::string names = "LOWER(LTRIM(RTRIM(REPLACE(REPLACE(REPLACE(ResultsText,";
  const std::string groups =
      "select D.ID, D.Name, D.Sitename, D.Fields from LOCAL_OBJECT_DEFS D inner join VERSIONS V on D.ID = V.ID and "
      "D.IsRemedo = V.IsRemedo and D.Version = V.LatestVersion where D.ParentID != 1 and D.ContentType = 0 and "
      "D.IsRemedo = 1 and ( ( D.Name = ? ) or ( D.Name = ? ) )";
  for (const auto& [kind, chr] : {std::pair{DatabaseKind::SQLServer, std::string("CHAR")},
                                  std::pair{DatabaseKind::Relda, std::string("SYSFUN.CHR")}}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    std::vector<std::uint32_t> ids;
    AutoUString<UTF8> relevance;
    GetComputersByName(connection.Connection(), ReservedPropertyEntry{1, 2, 1},
                       {AutoUString<UTF8>(UTF8Ref("a")), AutoUString<UTF8>(UTF8Ref("b"))}, ids);
    EXPECT_THROW(GetQueryTargetsForGroups(connection.Connection(), Masthead(), Groups({{"A", "s"}, {"B", "t"}}), ids,
                                          relevance),
                 QueryGroupsEmpty);
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{
                  "SELECT ComputerID from QUESTIONRESULTS WHERE SiteID = ? AND AnalysisID = ? AND PropertyID = ? AND " +
                      names + chr + "(10),'')," + chr + "(13),'')," + chr + "(9),'')))) IN (?,?)",
                  groups}));
  }
}

class QueryTargetsTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    MastheadOperator op;
    op.sequence = 7;
    op.databaseName = "MastAlice";
    op.enabled = true;
    masthead_.AddOperator(op);
    Insert("USERINFO", {{"Username", "'alice'"}, {"MastheadUsername", "'MastAlice'"}, {"UserID", "7"}});
  }

  // The latest version of a computer group with these fields.
  void AddGroup(std::uint32_t id, const std::string& name, const std::string& site,
                std::initializer_list<std::pair<const char*, const char*>> fields) {
    std::vector<ContentField> list;
    std::uint32_t number = 0;
    for (const auto& [fieldName, contents] : fields)
      list.push_back(MakeContentField(UTF8Ref(std::string_view(fieldName)), number++, UTF8Ref(std::string_view(contents))));
    const std::string document = Str(DatabaseObject::SerializeFieldsXML(list).Ref());
    const std::string key = std::to_string(id);
    Insert("LOCAL_OBJECT_DEFS", {{"ID", key}, {"IsRemedo", "1"}, {"Version", "'\\x02'"}, {"ContentType", "0"},
                                 {"Name", Literal(name)}, {"Sitename", Literal(site)},
                                 {"Fields", "convert_to(" + Literal(document) + ", 'UTF8')"}});
    Insert("VERSIONS", {{"Sitename", Literal(site)}, {"ID", key}, {"IsRemedo", "1"}, {"LatestVersion", "'\\x02'"}});
  }

  std::string Targets(const ComputerGroupMap& groups, std::vector<std::uint32_t>& ids) {
    AutoUString<UTF8> relevance;
    GetQueryTargetsForGroups(*connection_, masthead_, groups, ids, relevance);
    return Str(relevance.Ref());
  }

  Masthead masthead_;
};

TEST_F(QueryTargetsTest, ComputersByNameIgnoreCaseLineBreaksAndTabs) {
  Run("INSERT INTO QUESTIONRESULTS (SiteID, AnalysisID, PropertyID, ComputerID, IsFailure, IsPlural, ResultsCount, "
      "ResultsText, ReportNumber) VALUES "
      "(1, 30, 1, 100, 0, 0, 1, E'\\t Desk-One \\t\\r\\n', 1), (1, 30, 1, 101, 0, 0, 1, 'other', 1), "
      "(1, 31, 1, 102, 0, 0, 1, 'desk-one', 1), (1, 30, 1, 103, 0, 0, 1, 'x'' or ''1''=''1', 1)");
  const ReservedPropertyEntry computerName{1, 30, 1};
  std::vector<std::uint32_t> ids{5};
  GetComputersByName(*connection_, computerName, {AutoUString<UTF8>(UTF8Ref("DESK-ONE")), AutoUString<UTF8>(UTF8Ref("none"))},
                     ids);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{5, 100}));
  // A name is a bound value: quotes in it match only a stored name with them.
  ids.clear();
  GetComputersByName(*connection_, computerName, {AutoUString<UTF8>(UTF8Ref("x' or '1'='1"))}, ids);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{103}));
  ids.clear();
  GetComputersByName(*connection_, ComputerNameSet{}, ids);
  EXPECT_TRUE(ids.empty());
}

TEST_F(QueryTargetsTest, GroupsGiveIdentifiersOrRelevance) {
  AddGroup(11, "Manual", "ActionSite", {{"SelectedComputerList", "\"|3|1|2|\""}});
  AddGroup(12, "Auto", "Patches", {{"GroupRelevance", "ignored"}});
  AddGroup(13, "Custom", "ActionSite", {{"CustomRelevance", "exists file \"c\""}});
  AddGroup(14, "Empty", "ActionSite", {{"SelectedComputerList", "\"||\""}});

  std::vector<std::uint32_t> ids;
  EXPECT_EQ(Targets(Groups({{"Manual", "ActionSite"}}), ids), "false");
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{3, 1, 2}));

  ids.clear();
  EXPECT_EQ(Targets(Groups({{"Auto", "Patches"}}), ids),
            "(version of client > \"9.5.2\") AND (if exists sites whose ( name of it as lowercase = \"patches\" ) then "
            "relevance of remedo whose( id of it = 12 ) of sites whose ( name of it as lowercase = \"patches\" ) else "
            "false)");
  EXPECT_TRUE(ids.empty());

  ids.clear();
  EXPECT_EQ(Targets(Groups({{"Custom", "ActionSite"}}), ids), "exists file \"c\"");
  EXPECT_TRUE(ids.empty());

  ids.clear();
  EXPECT_EQ(Targets(ComputerGroupMap{}, ids), "false");
  EXPECT_TRUE(ids.empty());

  EXPECT_THROW(Targets(Groups({{"Empty", "ActionSite"}}), ids), QueryGroupsEmpty);
  // Above MaxTargetsForGroups identifiers the query must go by relevance, and
  // a manual group has none to give.
  std::string large = "\"|";
  for (std::uint32_t i = 1; i <= MaxTargetsForGroups() + 1; ++i) large += std::to_string(i) + "|";
  large += "\"";
  AddGroup(15, "Large", "ActionSite", {{"SelectedComputerList", large.c_str()}});
  ids.clear();
  EXPECT_THROW(Targets(Groups({{"Large", "ActionSite"}}), ids), QueryGroupsEmpty);
  EXPECT_TRUE(ids.empty());
  ids.clear();
  try {
    Targets(Groups({{"Manual", "ActionSite"}, {"Missing", "ActionSite"}}), ids);
    ADD_FAILURE() << "no failure";
  } catch (const QueryGroupsMissing& e) {
    EXPECT_EQ(Str(e.GetMessage()), "One or more computer groups used as target do not exist.");
  }
  ids.clear();
  try {
    Targets(Groups({{"Missing", "ActionSite"}}), ids);
    ADD_FAILURE() << "no failure";
  } catch (const QueryGroupsEmpty& e) {
    EXPECT_EQ(Str(e.GetMessage()), "The query cannot be submitted because specified groups are empty or non-existent.");
  }
}

TEST_F(QueryTargetsTest, GroupNamesAreBoundAndSiteNamesQuoted) {
  AddGroup(21, "a' or 'x'='x", "Site\" Q", {{"GroupRelevance", ""}});
  AddGroup(22, "Other", "ActionSite", {{"CustomRelevance", "not fetched"}});
  std::vector<std::uint32_t> ids;
  const std::string relevance = Targets(Groups({{"a' or 'x'='x", "Site\" Q"}}), ids);
  EXPECT_NE(relevance.find("name of it as lowercase = \"site%22 q\""), std::string::npos) << relevance;
  EXPECT_EQ(relevance.find("not fetched"), std::string::npos) << relevance;
}

TEST_F(QueryTargetsTest, OperatorSiteRowsAreRenamedAndMatchedByUserName) {
  const auto rows = [] {
    ComputerGroupRows list;
    list.push_back(std::make_unique<ComputerGroupWithRelevance>(UTF8Ref("G"), 5, UTF8Ref("MastAlice"), false, UTF8Ref()));
    return list;
  };
  ComputerGroupRows byUser = rows();
  EXPECT_EQ(MatchComputerGroupRows(*connection_, masthead_, Groups({{"G", "alice"}}), byUser), 1u);
  EXPECT_EQ(Str(byUser[0]->SiteName().Ref()), "opsite7");
  EXPECT_NE(Str(static_cast<ComputerGroupWithRelevance&>(*byUser[0]).Relevance().Ref()).find("\"opsite7\""),
            std::string::npos);

  ComputerGroupRows otherSite = rows();
  EXPECT_EQ(MatchComputerGroupRows(*connection_, masthead_, Groups({{"G", "bob"}}), otherSite), 0u);
  EXPECT_EQ(Str(otherSite[0]->SiteName().Ref()), "opsite7");

  // Equal site names count as they are, even for an operator's site; the
  // comparison is case-sensitive.
  ComputerGroupRows same = rows();
  EXPECT_EQ(MatchComputerGroupRows(*connection_, masthead_, Groups({{"G", "MastAlice"}}), same), 1u);
  EXPECT_EQ(Str(same[0]->SiteName().Ref()), "MastAlice");

  ComputerGroupRows plain;
  plain.push_back(std::make_unique<ComputerGroupWithAssignments>(UTF8Ref("G"), 6, UTF8Ref("Patches"),
                                                                 std::vector<std::uint32_t>{1}));
  plain.push_back(std::make_unique<ComputerGroupWithAssignments>(UTF8Ref("H"), 7, UTF8Ref("Patches"),
                                                                 std::vector<std::uint32_t>{1}));
  EXPECT_EQ(MatchComputerGroupRows(*connection_, masthead_, Groups({{"G", "patches"}}), plain), 0u);
  EXPECT_EQ(Str(plain[0]->SiteName().Ref()), "Patches");
}

}  // namespace
