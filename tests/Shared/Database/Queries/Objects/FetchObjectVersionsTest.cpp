#include "Shared/Database/Queries/Objects/FetchObjectVersions.h"

#include "Shared/Database/ODBCException.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FetchObjectVersionsTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    Insert("SITENAMEMAP", {{"SiteID", "7"}, {"Sitename", "'ActionSite'"}, {"UndecoratedSitename", "'ActionSite'"}});
  }
  // One object stored in two versions, 1 and then `latest` (a big-endian
  // counter in hexadecimal); each version's
  // name says which it is.
  void AddObject(int id, int isRemedo, const std::string& latest, int latestParentID = 0,
                 const std::string& site = "ActionSite") {
    const std::string key = std::to_string(id) + ", " + std::to_string(isRemedo);
    Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES ('ActionSite', " + key +
        ", decode('" + latest + "', 'hex'), decode('00000001', 'hex'))");
    for (const auto& [version, parentID] : {std::pair{std::string("00000001"), 0}, std::pair{latest, latestParentID}})
      Run("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, "
          "Name, Sitename, Fields) VALUES (" + key + ", decode('" + version + "', 'hex'), " +
          std::to_string(parentID) + ", '2024-05-06 07:08:09', 'master', 5, 'object " + std::to_string(id) +
          " version " + version + "', '" + site + "', NULL)");
  }
};

}  // namespace

TEST_F(FetchObjectVersionsTest, ReadsTheLatestVersionOfTheObjectAskedFor) {
  AddObject(20, 1, "00000002");
  AddObject(21, 0, "00000003", 1);

  const std::optional<DatabaseObject> object = ObjectStore::FetchObjectVersions(*connection_, 20, true);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->Name.Ref().View(), "object 20 version 00000002");
  EXPECT_EQ(object->SiteID, 7);
  EXPECT_EQ(object->ID, 20u);
  EXPECT_TRUE(object->IsRemedo);
  EXPECT_EQ(object->Sitename.Ref().View(), "ActionSite");
  EXPECT_EQ(object->Username.Ref().View(), "master");
  EXPECT_EQ(object->ContentType, 5u);
  EXPECT_EQ(object->FirstVersion.ToText().Ref().View(), "1");
  EXPECT_EQ(object->LatestVersion.ToText().Ref().View(), "2");

  // The other flag names another object.
  EXPECT_FALSE(ObjectStore::FetchObjectVersions(*connection_, 20, false));
  EXPECT_FALSE(ObjectStore::FetchObjectVersions(*connection_, 99, true));

  // A deleted object comes back as its deleting version.
  DatabaseObject deleted;
  ObjectStore::FetchObject(*connection_, 21, false, deleted);
  EXPECT_EQ(deleted.ParentID, 1u);
  EXPECT_EQ(deleted.Name.Ref().View(), "object 21 version 00000003");

  DatabaseObject untouched;
  untouched.Name.Assign(UTF8Ref("before"));
  EXPECT_THROW(ObjectStore::FetchObject(*connection_, 99, true, untouched), NothingReturnedFromQuery);
  EXPECT_EQ(untouched.Name.Ref().View(), "before");
}

TEST_F(FetchObjectVersionsTest, ASiteNameLimitsTheObjectToThatSite) {
  AddObject(30, 1, "00000002", 0, "Tools");
  EXPECT_TRUE(ObjectStore::FetchObjectVersions(*connection_, 30, true, UTF8Ref("Tools")));
  EXPECT_FALSE(ObjectStore::FetchObjectVersions(*connection_, 30, true, UTF8Ref("ActionSite")));
  // Without a name the object is found wherever it is stored.
  EXPECT_TRUE(ObjectStore::FetchObjectVersions(*connection_, 30, true));
}

TEST_F(FetchObjectVersionsTest, TheOtherServersRunTheSameText) {
  const std::string text =
      "select S.SiteID, P.ID, V.FirstVersion, V.LatestVersion, P.ParentID, P.CreationTime, P.Username, "
      "P.ContentType, P.Name, P.Fields from VERSIONS V, LOCAL_OBJECT_DEFS P, SITENAMEMAP S where V.Sitename = "
      "'ActionSite' and S.Sitename = 'ActionSite' and P.ID = V.ID and P.IsRemedo = ? and P.Version = "
      "V.LatestVersion and P.ID = ?";
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    SCOPED_TRACE(static_cast<int>(kind));
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    EXPECT_FALSE(ObjectStore::FetchObjectVersions(connection.Connection(), 5, true));
    EXPECT_FALSE(ObjectStore::FetchObjectVersions(connection.Connection(), 5, true, UTF8Ref("Tools")));
    EXPECT_EQ(RecordingConnection::TakeStatements(), (std::vector<std::string>{text, text + " and P.Sitename = ?"}));
  }
}
