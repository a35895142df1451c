#include "Shared/Sites/AnalysisStore.h"

#include "Shared/Sites/IssuingFields.h"
#include "Shared/Sites/SiteIndex.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/Permissions/EffectivePermissionStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char PatchesURL[] = "http://sync.example/cgi-bin/bfgather.exe/Patches";
// The analysis every activation below activates unless it says otherwise.
const ORVRemedoID analysis{5, 300};

AutoUString<UTF8> Text(const std::string& text) { return AutoUString<UTF8>(UTF8Ref(text)); }

UserInfo Operator(const char* name, bool master) {
  UserInfo user;
  user.userID = master ? 1 : 2;
  user.mastheadUsername = Text(name);
  user.permissions.isMaster = master;
  return user;
}

const UserInfo alice = Operator("alice", false);
const UserInfo root = Operator("root", true);

enum class Site { Master, OperatorSite };

// A stored activation of the analysis; an empty issuer means a master-site one.
DatabaseObject Activation(std::uint32_t id, bool active, const char* issuer, Site site = Site::OperatorSite,
                          std::uint32_t contentID = analysis.ID) {
  DatabaseObject object;
  object.ID = id;
  object.ContentType = 0;
  object.ParentID = active ? 0 : 1;
  object.SetField("Name", "Activation");
  object.SetField("Issuer", UTF8Ref(std::string(issuer)));
  if (site == Site::OperatorSite) object.SetField("IsOperatorSite", "Yes");
  object.SetField("SourceRemedoID", UTF8Ref(std::to_string(contentID)));
  object.SetField("SourceSiteURL", PatchesURL);
  return object;
}

IssuingFields AnalysisIssuedBy(const char* issuer, Site site) {
  DatabaseObject object;
  object.ContentType = 0;
  object.SetField("Issuer", UTF8Ref(std::string(issuer)));
  if (site == Site::OperatorSite) object.SetField("IsOperatorSite", "Yes");
  return IssuingFields(object);
}

class AnalysisStoreTest : public testing::Test {
protected:
  AnalysisStoreTest() {
    sites_.Build({SiteIndexRow{0, 5, 105, Text("Patches"), Text(PatchesURL)}});
  }

  // The objects in one update, keyed by ID.
  static AnalysisActivationObjects Objects(std::initializer_list<DatabaseObject> objects) {
    AnalysisActivationObjects map;
    for (const DatabaseObject& object : objects) map.emplace(std::make_pair(object.ID, false), object);
    return map;
  }

  SiteIndex sites_;
};

}  // namespace

TEST_F(AnalysisStoreTest, OneInactiveActivationIsCurrentButNotActive) {
  AnalysisStore store(sites_, false, &alice);
  int changes = 0;
  store.ConnectChanged([&] { ++changes; });
  store.UpdateAnalysisActivationMap(Objects({Activation(4, false, "alice")}));

  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(store.HasCurrentActivation(analysis));
  EXPECT_EQ(store.GetCurrentActivation(analysis).ActivationID(), 4u);
  EXPECT_TRUE(store.GetActiveActivationIDs(analysis).empty());
  EXPECT_TRUE(store.GetVisibleActiveActivationIDs(analysis).empty());
}

TEST_F(AnalysisStoreTest, CurrentActivationPrefersMasterSiteThenFirstOperatorSite) {
  struct Case {
    const char* name;
    std::vector<DatabaseObject> objects;
    std::uint32_t current;
  };
  const std::vector<Case> cases = {
      {"own operator site and master site", {Activation(5, true, "alice"), Activation(7, true, "root", Site::Master)},
       7},
      {"master site first", {Activation(3, true, "root", Site::Master), Activation(5, true, "alice")}, 3},
      {"last of two master-site ones",
       {Activation(3, true, "root", Site::Master), Activation(8, true, "root", Site::Master)}, 8},
      {"first of two operator-site ones", {Activation(5, true, "alice"), Activation(9, true, "ALICE")}, 5},
      {"active beats inactive", {Activation(5, true, "alice"), Activation(9, false, "root", Site::Master)}, 5},
      {"last inactive", {Activation(5, false, "alice"), Activation(9, false, "root", Site::Master)}, 9},
      {"another operator's site is not seen", {Activation(5, true, "bob")}, 0},
      {"another operator's site is passed over", {Activation(5, true, "bob"), Activation(6, false, "alice")}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisStore store(sites_, false, &alice);
    AnalysisActivationObjects objects;
    for (const DatabaseObject& object : c.objects) objects.emplace(std::make_pair(object.ID, false), object);
    store.UpdateAnalysisActivationMap(objects);
    EXPECT_EQ(store.GetCurrentActivationID(analysis), c.current);
    EXPECT_EQ(store.HasCurrentActivation(analysis), c.current != 0);
  }
}

TEST_F(AnalysisStoreTest, VisibilityFollowsTheOperatorAskedFor) {
  AnalysisStore store(sites_, false, &alice);
  store.UpdateAnalysisActivationMap(Objects({Activation(5, true, "bob"), Activation(6, true, "alice")}));

  EXPECT_EQ(store.GetCurrentActivationID(analysis), 6u);
  // A master sees every operator site.
  EXPECT_EQ(store.GetCurrentActivationID(analysis, &root), 5u);
  const UserInfo bob = Operator("Bob", false);
  EXPECT_EQ(store.GetCurrentActivationID(analysis, &bob), 5u);

  EXPECT_EQ(store.GetActiveActivationIDs(analysis), (std::set<std::uint32_t>{5, 6}));
  EXPECT_EQ(store.GetVisibleActiveActivationIDs(analysis), (std::set<std::uint32_t>{6}));
  EXPECT_EQ(store.GetCurrentActivationID(ORVRemedoID{5, 301}), 0u);
  EXPECT_THROW(store.GetCurrentActivation(ORVRemedoID{5, 301}), NoSuchORVRemedoID);
  EXPECT_THROW(store.GetActivation(99), NoSuchAnalysisActivationID);

  AnalysisStore withoutOperator(sites_, false, nullptr);
  withoutOperator.UpdateAnalysisActivationMap(Objects({Activation(5, true, "bob")}));
  EXPECT_EQ(withoutOperator.GetCurrentActivationID(analysis), 5u);
  EXPECT_TRUE(withoutOperator.GetVisibleActiveActivationIDs(analysis).empty());
}

TEST_F(AnalysisStoreTest, MasterComesFromThePermissionStoreWhenThereIsOne) {
  AnalysisStore store(sites_, true, &alice);
  store.UpdateAnalysisActivationMap(Objects({Activation(5, true, "bob")}));
  // Without a permission store the constructor's flag decides.
  EXPECT_EQ(store.GetCurrentActivationID(analysis), 5u);
  EXPECT_EQ(store.GetVisibleActiveActivationIDs(analysis), (std::set<std::uint32_t>{5}));

  OperatorsByName operators;
  operators.Add(alice);
  EffectivePermissionStore permissions(operators, {});
  store.SetPermissionStore(&permissions);
  EXPECT_EQ(store.GetCurrentActivationID(analysis), 0u);

  Permissions master;
  master.isMaster = true;
  UserRole masters;
  masters.explicitUsers = {alice.userID};
  masters.permissions = master;
  EffectivePermissionStore withRole(operators, {{1, masters}});
  store.SetPermissionStore(&withRole);
  EXPECT_EQ(store.GetCurrentActivationID(analysis), 5u);

  EffectivePermissionStore withoutAlice(OperatorsByName(), {});
  store.SetPermissionStore(&withoutAlice);
  EXPECT_THROW(store.GetCurrentActivationID(analysis), NoSuchUserID);
  EXPECT_THROW(store.GetCurrentActivationID(ORVRemedoID{5, 301}), NoSuchUserID);
}

TEST_F(AnalysisStoreTest, ActivationsWithoutAKnownSourceAreIgnoredExceptTheHeartbeat) {
  AnalysisStore store(sites_, false, nullptr);
  DatabaseObject unknownSite = Activation(5, true, "alice");
  unknownSite.SetField("SourceSiteURL", "http://elsewhere.example/cgi-bin/bfgather.exe/Other");
  DatabaseObject oldSiteID = Activation(6, true, "alice");
  oldSiteID.SetField("SourceSiteURL", "http://elsewhere.example/cgi-bin/bfgather.exe/Other");
  oldSiteID.SetField("SourceSiteID", "105");
  DatabaseObject heartbeat;
  heartbeat.ID = 7;
  heartbeat.SetField("Name", "Heartbeat Analysis");
  DatabaseObject secondHeartbeat = heartbeat;
  secondHeartbeat.ID = 8;
  DatabaseObject misnamed = heartbeat;
  misnamed.ID = 9;
  misnamed.SetField("Name", "heartbeat analysis");

  store.UpdateAnalysisActivationMap(Objects({unknownSite, oldSiteID, heartbeat, secondHeartbeat, misnamed}));
  EXPECT_THROW(store.GetActivation(5), NoSuchAnalysisActivationID);
  EXPECT_EQ(store.GetActiveActivationIDs(analysis), (std::set<std::uint32_t>{6}));
  EXPECT_EQ(store.GetHeartbeatActivation().ActivationID(), 8u);
  EXPECT_THROW(store.GetActivation(9), NoSuchAnalysisActivationID);
}

TEST_F(AnalysisStoreTest, UpdatesAddAndReplaceAndAFailureStopsWithoutNotice) {
  AnalysisStore store(sites_, false, nullptr);
  int changes = 0;
  store.ConnectChanged([&] { ++changes; });
  store.UpdateAnalysisActivationMap(Objects({Activation(5, true, "alice")}));
  store.UpdateAnalysisActivationMap(Objects({Activation(5, false, "alice"), Activation(6, true, "alice", Site::Master, 301)}));
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(store.GetActivation(5).IsActive());
  EXPECT_EQ(store.GetActiveActivationIDs(ORVRemedoID{5, 301}), (std::set<std::uint32_t>{6}));

  DatabaseObject broken = Activation(8, true, "alice");
  broken.SetField("SourceRemedoID", "twelve");
  EXPECT_ANY_THROW(store.UpdateAnalysisActivationMap(Objects({Activation(7, true, "alice"), broken})));
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(store.GetActivation(7).IsActive());
}

TEST_F(AnalysisStoreTest, ActivationRequests) {
  const IssuingFields masterAnalysis = AnalysisIssuedBy("root", Site::Master);
  const IssuingFields alicesAnalysis = AnalysisIssuedBy("Alice", Site::OperatorSite);
  const IssuingFields bobsAnalysis = AnalysisIssuedBy("bob", Site::OperatorSite);
  struct Case {
    const char* name;
    const UserInfo* user;
    std::vector<DatabaseObject> objects;
    const IssuingFields* fields;
    bool ignoreCurrent;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"no operator", nullptr, {}, &masterAnalysis, true, false},
      {"master, master site, ignoring current", &root, {Activation(7, true, "root", Site::Master)}, &masterAnalysis,
       true, true},
      {"master, active master-site activation", &root, {Activation(7, true, "root", Site::Master)},
       &masterAnalysis, false, false},
      {"master, operator-site analysis", &root, {}, &alicesAnalysis, true, false},
      {"operator, another operator's analysis", &alice, {}, &bobsAnalysis, true, false},
      {"operator, own analysis, nothing current", &alice, {}, &alicesAnalysis, false, true},
      {"operator, current activation inactive", &alice, {Activation(7, false, "root", Site::Master)},
       &masterAnalysis, false, true},
      {"operator, own active activation", &alice, {Activation(5, true, "alice")}, &masterAnalysis, false, false},
      {"master, another operator's active activation", &root, {Activation(5, true, "alice")}, &masterAnalysis,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisStore store(sites_, false, c.user);
    AnalysisActivationObjects objects;
    for (const DatabaseObject& object : c.objects) objects.emplace(std::make_pair(object.ID, false), object);
    store.UpdateAnalysisActivationMap(objects);
    // The operator's own record decides whether it is master.
    OperatorsByName operators;
    if (c.user != nullptr) operators.Add(*c.user);
    EffectivePermissionStore permissions(operators, {});
    store.SetPermissionStore(&permissions);
    EXPECT_EQ(store.CheckActivationRequest(analysis, *c.fields, c.ignoreCurrent), c.allowed);
  }
}
