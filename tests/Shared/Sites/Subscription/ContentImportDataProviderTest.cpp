#include "Shared/Sites/Subscription/ContentImportDataProvider.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Store/DatabaseObject.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
