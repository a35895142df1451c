#include "Shared/Store/Actions/ActionReaders.h"

#include "Shared/Database/ODBCException.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Store/Actions/ActionStorage.h"
#include "Shared/Store/Actions/DeleteActions.h"
#include "tests/Shared/Store/Actions/ActionStorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace ActionStorageTest;

std::string Body(std::initializer_list<std::uint32_t> values) {
  std::string body;
  for (const std::uint32_t value : values)
    for (int shift = 0; shift < 32; shift += 8) body += static_cast<char>((value >> shift) & 0xFF);
  return body;
}

TEST(ActionIDSetReading, CountsAndDuplicates) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::uint32_t> ids;
  };
  const Case cases[] = {
      {"empty set", Body({0}), {}},
      {"duplicates collapse", Body({3, 7, 2, 7}), {2, 7}},
      {"all bits", Body({1, 0xFFFFFFFF}), {0xFFFFFFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConstDataReader reader{ConstData(std::string_view(c.body))};
    const ActionIDSet ids = ReadActionIDSet(reader);
    EXPECT_EQ(std::vector<std::uint32_t>(ids.begin(), ids.end()), c.ids);
  }
  for (const std::string& shortBody : {std::string("\x01\x00", 2), Body({2, 5}), Body({0xFFFFFFFF, 1, 2})}) {
    ConstDataReader reader{ConstData(std::string_view(shortBody))};
    EXPECT_THROW(ReadActionIDSet(reader), NoMoreData);
  }
}

class ActionReadersTest : public Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    CreateActionRows(Connection(), 12, MakeActionObject(12, "Patch"), 2, ByComputerID);
    CreateActionRows(Connection(), 13, MakeActionObject(13, "Other"), 3, ByComputerID);
    DatabaseObject group = MakeActionObject(20, "Group");
    group.ContentType = 8;
    CreateActionRows(Connection(), 20, group, 2, ByComputerID);
    for (const std::uint32_t member : {21u, 22u}) {
      DatabaseObject object = MakeActionObject(member, "Member");
      object.ParentID = 20;
      CreateActionRows(Connection(), member, object, 2, ByComputerID);
    }
    DeleteActionRows(Connection(), 13);
  }
};

TEST_F(ActionReadersTest, IdentifierQueries) {
  std::vector<std::uint32_t> open = GetOpenActionIDs(Connection());
  std::sort(open.begin(), open.end());
  EXPECT_EQ(open, (std::vector<std::uint32_t>{12, 20, 21, 22}));
  EXPECT_EQ(GetChildActionIDs(Connection(), 20), (ActionIDSet{21, 22}));
  EXPECT_TRUE(GetChildActionIDs(Connection(), 12).empty());
  EXPECT_EQ(GetActionIssuer(Connection(), 13), 3);
  EXPECT_THROW(GetActionIssuer(Connection(), 99), NothingReturnedFromQuery);
  EXPECT_TRUE(IsMasterOperator(Connection(), 1));
  EXPECT_FALSE(IsMasterOperator(Connection(), 2));
  EXPECT_EQ(GetUserIDByName(Connection(), UTF8Ref("bob")), 3);
  EXPECT_EQ(GetUserIDByName(Connection(), UTF8Ref("nobody")), 0);
}

TEST_F(ActionReadersTest, ObjectsLiveOrNot) {
  const std::optional<DatabaseObject> live = FetchActionObject(Connection(), 12, true);
  ASSERT_TRUE(live);
  EXPECT_EQ(live->Name.View(), "Patch");
  EXPECT_EQ(live->SiteID, -5);
  EXPECT_EQ(live->Sitename.View(), "ActionSite");
  EXPECT_EQ(live->ContentType, 7u);
  EXPECT_EQ(Action(*live, IssueTime).GetRelevanceText().View(), "true");
  EXPECT_FALSE(FetchActionObject(Connection(), 13, true));
  EXPECT_TRUE(FetchActionObject(Connection(), 13, false));
  DatabaseObject object;
  EXPECT_THROW(GetActionObject(Connection(), 13, object, true), NothingReturnedFromQuery);
  EXPECT_THROW(GetActionObject(Connection(), 99, object, false), NothingReturnedFromQuery);
  EXPECT_EQ(GetActionName(Connection(), 20)->View(), "Group");
  EXPECT_FALSE(GetActionName(Connection(), 99));
}

}  // namespace
