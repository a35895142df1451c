#include "Shared/Server/Operators/DatabaseOperatorStore.h"

#include "Shared/Sites/Subscription/ContentImportDataProvider.h"
#include "tests/Shared/Server/SignedRowDatabaseTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DatabaseOperatorStoreTest : public SignedRowDatabaseTest {
protected:
  void AddWriter(const std::string& site, int userID) {
    Run("INSERT INTO CUSTOM_SITE_WRITERS (Sitename, UserID, IsOwner, ServerID) VALUES ('" + site + "', " +
        std::to_string(userID) + ", 0, 1)");
  }
};

}  // namespace

TEST_F(DatabaseOperatorStoreTest, TheProviderReadsOperatorsAndWritersOnce) {
  AddOperator(1, "alice");
  AddOperator(2, "gone", 1);
  AddWriter("Tools", 1);
  DatabaseOperatorStore store(*loader_, false);
  DatabaseContentImportDataProvider provider(store, *connection_);

  const OperatorsByName& users = provider.GetUsers();
  EXPECT_EQ(users.Operators().size(), 1u);
  EXPECT_EQ(users.Find("gone"), nullptr);
  const CustomSiteWritersMap& writers = provider.GetCustomSiteWriters();
  EXPECT_EQ(writers.at(CustomSiteName(UTF8Ref("tools"))).size(), 1u);

  AddOperator(3, "bob");
  AddWriter("Tools", 3);
  EXPECT_EQ(&provider.GetUsers(), &users);
  EXPECT_EQ(provider.GetUsers().Operators().size(), 1u);
  EXPECT_EQ(&provider.GetCustomSiteWriters(), &writers);
  EXPECT_EQ(provider.GetCustomSiteWriters().at(CustomSiteName(UTF8Ref("Tools"))).size(), 1u);

  // A provider made for the next piece of work sees both.
  DatabaseContentImportDataProvider next(store, *connection_);
  EXPECT_EQ(next.GetUsers().Operators().size(), 2u);
  EXPECT_EQ(next.GetCustomSiteWriters().at(CustomSiteName(UTF8Ref("Tools"))).size(), 2u);
}

TEST_F(DatabaseOperatorStoreTest, TheOtherServersRunTheSameTexts) {
  const std::string operators =
      "select UserID, MastheadUsername, Username, IsMaster, CustomContent, UserCreationTime, LastLoginTime, "
      "ShowOtherUsersActions, StopOtherUsersActions, UnmanagedAssetPrivilege, ApproverRoleID, LdapID, LdapDN, GUID, "
      "CanCreateActions, PostActionBehavior, ActionScriptCommands, CanLock, CanSendMultipleRefresh, CanSubmitQueries, "
      "ConsoleLogin, APILogin, WebUILogin, IsDeleted, LoginPermission, SignedData from USERINFO where IsDeleted = 0";
  const std::string writers =
      "select  CSW.Sitename,  \n        U.MastheadUsername,  \n        CSW.UserID, \n        CSW.IsOwner,  \n"
      "        CSW.AuthorizingMasterOperatorID,  \n        CSW.AuthorizingOwnerID, \n        CSW.ServerID, \n"
      "        CSW.Certificate, \n        CSW.SupportingCerts, \n        CSW.SignedData \nfrom    "
      "CUSTOM_SITE_WRITERS CSW  \n        INNER JOIN USERINFO U \n        on ( CSW.UserID = U.UserID and "
      "U.IsDeleted = 0 ) \nwhere   CSW.IsDeleted = 0 \n";
  DatabaseOperatorStore store(*loader_, true);
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    SCOPED_TRACE(static_cast<int>(kind));
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    OperatorsByName users;
    store.FetchUserMap(connection.Connection(), users);
    CustomSiteWritersMap siteWriters;
    store.MakeWriterMap(connection.Connection(), siteWriters);
    EXPECT_TRUE(users.Operators().empty());
    EXPECT_TRUE(siteWriters.empty());
    EXPECT_EQ(RecordingConnection::TakeStatements(), (std::vector<std::string>{operators, writers}));
  }
}
