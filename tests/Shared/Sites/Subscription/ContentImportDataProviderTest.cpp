#include "Shared/Sites/Subscription/ContentImportDataProvider.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Sites/OperatorStore.h"
#include "Shared/Store/DatabaseObject.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hands out one operator and one writer and counts how often it is asked.
class CountingOperatorStore : public OperatorStore {
public:
  void FetchUserMap(DatabaseConnection&, OperatorsByName& operators) override {
    ++userFetches;
    UserInfo user;
    user.userID = 4;
    user.mastheadUsername.Assign(UTF8Ref("Alice"));
    operators.Add(user);
  }
  void MakeWriterMap(DatabaseConnection&, CustomSiteWritersMap& writers) override {
    ++writerFetches;
    writers.clear();
    const CustomSiteName tools(UTF8Ref("Tools"));
    writers[tools].insert_or_assign(AutoUString<UTF8>(UTF8Ref("Alice")),
                                    CustomSiteWriterEntry{tools, AutoUString<UTF8>(UTF8Ref("Alice")), {}});
  }

  int userFetches = 0;
  int writerFetches = 0;
};

class ContentImportDataProviderTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("DO $$ DECLARE r record; BEGIN FOR r IN SELECT column_name FROM information_schema.columns "
        "WHERE table_schema = 'dbo' AND table_name = 'sitenamemap' AND is_nullable = 'NO' LOOP BEGIN "
        "EXECUTE format('ALTER TABLE dbo.sitenamemap ALTER COLUMN %I DROP NOT NULL', r.column_name); "
        "EXCEPTION WHEN others THEN NULL; END; END LOOP; END $$");
    AddSite(-1, "ActionSite");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  void AddSite(int id, const std::string& name) {
    Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, SubscriptionMode, "
        "ModificationTime, IsDeleted) VALUES (" + std::to_string(id) + ", 'http://root.test/" + name + "', '" +
        name + "', '" + name + "', 1, now(), 0)");
  }

  // An object of the action site whose latest version carries `name`: a
  // content item, or with content type 5 and no IsRemedo flag a property.
  void StoreObject(int id, const std::string& name, int isRemedo = 1, int contentType = 0) {
    const std::string key = std::to_string(id) + ", " + std::to_string(isRemedo);
    Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES ('ActionSite', " + key +
        ", decode('00000002', 'hex'), decode('00000001', 'hex'))");
    Run("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, Name, "
        "Sitename) VALUES (" + key + ", decode('00000002', 'hex'), 0, now(), 'master', " +
        std::to_string(contentType) + ", '" + name + "', 'ActionSite')");
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

}  // namespace

TEST_F(ContentImportDataProviderTest, EachCollectionIsReadOnce) {
  DatabaseContentImportDataProvider provider(*connection_);
  const SiteMap& sites = provider.GetSites();
  const std::size_t count = sites.size();
  AddSite(4, "later");
  EXPECT_EQ(&provider.GetSites(), &sites);
  EXPECT_EQ(provider.GetSites().size(), count);
  // A new provider sees the site added since.
  EXPECT_EQ(DatabaseContentImportDataProvider(*connection_).GetSites().size(), count + 1);

  const AdminFieldMap& fields = provider.GetAdminFields();
  EXPECT_EQ(&provider.GetAdminFields(), &fields);
  const ORVRemedoMap& groups = provider.GetComputerGroups();
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(&provider.GetComputerGroups(), &groups);
  const RetrievedPropertyMap& all = provider.GetRetrievedProperties({});
  EXPECT_EQ(all.Size(), 0u);
  EXPECT_EQ(&provider.GetRetrievedProperties({}), &all);
  EXPECT_EQ(provider.GetRetrievedProperties({"Some Property"}).Size(), 0u);
}

TEST_F(ContentImportDataProviderTest, MissingExternalObjectRaises) {
  DatabaseContentImportDataProvider provider(*connection_);
  DatabaseObject object;
  EXPECT_THROW(provider.GetExternalObject("nowhere", 5, true, object), NothingReturnedFromQuery);
}

TEST_F(ContentImportDataProviderTest, TheSiteIndexIsBuiltOverTheSitesReadOnce) {
  DatabaseContentImportDataProvider provider(*connection_);
  SiteIndex& index = provider.GetQuestionSetIndex();
  AddSite(4, "later");
  // Asking for the index read the sites; they are not read again.
  const SiteMap& sites = provider.GetSites();
  ASSERT_FALSE(sites.empty());
  EXPECT_EQ(&provider.GetQuestionSetIndex(), &index);
  for (const auto& entry : sites) {
    if (entry.second.kind <= 1) {
      EXPECT_TRUE(index.HasSiteID(static_cast<std::uint32_t>(entry.second.siteID)));
    }
  }
  EXPECT_FALSE(index.HasSiteName("later"));
  for (const auto& entry : sites) EXPECT_NE(entry.second.name.Ref().View(), "later");
}

TEST_F(ContentImportDataProviderTest, OperatorsAndWritersAreAskedForOnce) {
  CountingOperatorStore store;
  DatabaseContentImportDataProvider provider(store, *connection_);
  const OperatorsByName& users = provider.GetUsers();
  EXPECT_EQ(&provider.GetUsers(), &users);
  EXPECT_EQ(store.userFetches, 1);
  EXPECT_EQ(users.Get("ALICE").userID, 4u);

  const CustomSiteWritersMap& writers = provider.GetCustomSiteWriters();
  EXPECT_EQ(&provider.GetCustomSiteWriters(), &writers);
  EXPECT_EQ(store.writerFetches, 1);
  EXPECT_EQ(writers.at(CustomSiteName(UTF8Ref("tools"))).count(AutoUString<UTF8>(UTF8Ref("alice"))), 1u);

  // Without an operator store neither can be had.
  DatabaseContentImportDataProvider withoutOperators(*connection_);
  EXPECT_THROW(withoutOperators.GetUsers(), RequirementFailure);
  EXPECT_THROW(withoutOperators.GetCustomSiteWriters(), RequirementFailure);
}

TEST_F(ContentImportDataProviderTest, LocalObjectsAreReadOnEveryCall) {
  DatabaseContentImportDataProvider provider(*connection_);
  StoreObject(12, "first");
  DatabaseObject object;
  provider.GetLocalObject(12, true, object);
  EXPECT_EQ(object.Name.Ref().View(), "first");
  EXPECT_EQ(object.ID, 12u);
  Run("UPDATE LOCAL_OBJECT_DEFS SET Name = 'changed' WHERE ID = 12");
  provider.GetLocalObject(12, true, object);
  EXPECT_EQ(object.Name.Ref().View(), "changed");
  EXPECT_THROW(provider.GetLocalObject(12, false, object), NothingReturnedFromQuery);
  EXPECT_THROW(provider.GetLocalObject(13, true, object), NothingReturnedFromQuery);
}

TEST_F(ContentImportDataProviderTest, PropertiesAreReadAgainOnlyForOtherNames) {
  DatabaseContentImportDataProvider provider(*connection_);
  StoreObject(21, "OS", 0, 5);
  EXPECT_EQ(provider.GetRetrievedProperties({}).Size(), 1u);
  StoreObject(22, "CPU", 0, 5);
  EXPECT_EQ(provider.GetRetrievedProperties({}).Size(), 1u);
  // Names match in any letter case.
  EXPECT_EQ(provider.GetRetrievedProperties({"cpu"}).Size(), 1u);
  EXPECT_EQ(provider.GetRetrievedProperties({}).Size(), 2u);
}
