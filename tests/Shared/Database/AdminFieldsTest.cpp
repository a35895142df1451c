#include "Shared/Database/AdminFields.h"
#include "Shared/Database/Queries/DeploymentOptions.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(AdminFieldNamesTest, IdentifiersMapToTheirStoredNames) {
  struct Case {
    AdminFieldID id;
    const char* name;
  };
  for (const Case& c : {Case{0, "Masthead"}, Case{9, "QDXCharacterSet"}, Case{58, "HideFromFieldFromMasthead"},
                        Case{59, "Z:passwordComplexityDescription"}, Case{63, "Z:actionSiteDBQueryTimeoutSecs"},
                        Case{94, "Z:actionSiteDBQueryTimeoutSecs"}, Case{80, "Z:disableNmoSiteManagementDialog"},
                        Case{113, "Z:enableRESTAPIOperatorID"}, Case{114, ""}, Case{-1, ""}}) {
    EXPECT_EQ(GetAdminFieldName(c.id).ToStdString(), c.name) << c.id;
  }
  for (AdminFieldID id = 0; id <= 113; ++id) {
    EXPECT_EQ(IsSystemFieldID(id), id <= 58);
    EXPECT_EQ(IsDeploymentOptionID(id), id >= 59);
    EXPECT_LE(GetAdminFieldName(id).Length(), 32u) << id;
  }
}

TEST(AdminFieldNamesTest, OperatorNamesAreCanonicalised) {
  struct Case {
    const char* given;
    const char* stored;
  };
  for (const Case& c : {Case{"PasswordComplexityRegex", "Z:passwordComplexityRegex"},
                        Case{"passwordcomplexityregex", "Z:passwordComplexityRegex"},
                        Case{"z:passwordcomplexityregex", "z:passwordcomplexityregex"},
                        Case{"Z:passwordComplexityRegex", "Z:passwordComplexityRegex"}, Case{"masthead", "masthead"},
                        Case{"Masthead", "Masthead"}, Case{"SomethingElse", "SomethingElse"}}) {
    EXPECT_EQ(CanonicalAdminFieldName(UTF8Ref(std::string_view(c.given))).ToStdString(), c.stored) << c.given;
  }
  EXPECT_TRUE(IsDeploymentOptionName("z:LOGINWARNINGBANNER"));
  EXPECT_TRUE(IsDeploymentOptionName("loginWarningBanner"));
  EXPECT_FALSE(IsDeploymentOptionName("Masthead"));
  EXPECT_TRUE(HasDeploymentOptionPrefix("z:x"));
  EXPECT_FALSE(HasDeploymentOptionPrefix("Z"));
  EXPECT_TRUE(IsSystemFieldName("Masthead"));
  EXPECT_FALSE(IsSystemFieldName("masthead"));
}

TEST(AdminFieldsStatementTest, SQLServerAndReldaTextsAreTheirOwn) {
  const std::string relda =
      "merge into adminfields as a using table (values (cast(? as varchar(32)),cast(? as clob(2G)))) "
      "v(p_FieldName,p_FieldContents) on a.FieldName=v.p_FieldName when matched then update set (FieldName, "
      "FieldContents, ManyVersion,OriginServerID,OriginSequence,IsDeleted)=(v.p_FieldName,v.p_FieldContents,"
      "dbo.fn_IncrementManyVersion( ManyVersion ),NULL,NULL,0) when not matched then insert(FieldName,"
      "FieldContents,ManyVersion,IsDeleted) values(v.p_FieldName,v.p_FieldContents,dbo.fn_IncrementManyVersion( "
      "x'00000000' ),0) ";
  ASSERT_EQ(relda.size(), 513u);
  const std::string remove =
      "update ADMINFIELDS set IsDeleted = 1, OriginServerID = null, OriginSequence = null, ManyVersion = "
      "dbo.fn_IncrementManyVersion( ManyVersion ) where FieldName = ?";
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    SetAdminField(connection.Connection(), 0, "text");
    DeleteAdminField(connection.Connection(), 0);
    EXPECT_FALSE(FindAdminField(connection.Connection(), 0));
    EXPECT_FALSE(FindAdminFieldByNameIncludingDeleted(connection.Connection(), "Masthead"));
    EXPECT_TRUE(GetAllAdminFields(connection.Connection()).empty());
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{
                  kind == DatabaseKind::Relda ? relda : "{call update_adminfields( ?, ? ) }", remove,
                  "select FieldContents from ADMINFIELDS where FieldName = ? and IsDeleted = 0",
                  "select FieldContents from ADMINFIELDS where FieldName = ?",
                  "select FieldName, FieldContents from ADMINFIELDS where IsDeleted = 0"}));
  }
}

class AdminFieldsTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    SetServer(1);
    connection = Connect();
  }

  std::string Row(const std::string& name) {
    return Rows("SELECT FieldContents, ManyVersion, OriginServerID, OriginSequence, IsDeleted FROM ADMINFIELDS "
                "WHERE FieldName = ?",
                {name});
  }

  std::unique_ptr<DatabaseConnection> connection;
};

TEST_F(AdminFieldsTest, WritesInsertThenUpdateAdvancingTheVersionAndClearingTheOrigin) {
  SetAdminFieldByName(*connection, "Masthead", "first");
  EXPECT_EQ(Row("Masthead"), "first|0000000000000001|NULL|NULL|0");
  Run("UPDATE ADMINFIELDS SET OriginServerID = 3, OriginSequence = 77 WHERE FieldName = 'Masthead'");
  SetAdminFieldByName(*connection, "Masthead", "second");
  EXPECT_EQ(Row("Masthead"), "second|0000000000000002|NULL|NULL|0");
  EXPECT_EQ(GetAdminField(*connection, 0).ToStdString(), "second");

  SetAdminField(*connection, 63, "30");
  EXPECT_EQ(GetAdminField(*connection, 94).ToStdString(), "30");
  SetAdminFieldByName(*connection, "Empty", "");
  EXPECT_EQ(FindAdminFieldByName(*connection, "Empty").value().ToStdString(), "");
  const std::string large(100000, 'x');
  SetAdminField(*connection, 1, UTF8Ref(large));
  EXPECT_EQ(GetAdminField(*connection, 1).ToStdString(), large);
  // PostgreSQL, like Relda, compares names with case.
  EXPECT_FALSE(FindAdminFieldByName(*connection, "masthead"));
}

TEST_F(AdminFieldsTest, DeletedFieldsAreMarkedAndRevivedByTheNextWrite) {
  SetAdminField(*connection, 0, "masthead text");
  DeleteAdminField(*connection, 0);
  EXPECT_EQ(Row("Masthead"), "masthead text|0000000000000002|NULL|NULL|1");
  EXPECT_FALSE(FindAdminField(*connection, 0));
  try {
    GetAdminField(*connection, 0);
    ADD_FAILURE() << "a deleted field was read";
  } catch (const NoSuchAdminFieldException& error) {
    EXPECT_STREQ(error.what(), "The requested AdminField (Masthead) does not exist in the database.");
  }
  EXPECT_EQ(GetAdminFieldIncludingDeleted(*connection, 0).ToStdString(), "masthead text");
  EXPECT_TRUE(GetAllAdminFields(*connection).empty());
  DeleteAdminFieldByName(*connection, "NoSuchField");
  SetAdminField(*connection, 0, "again");
  EXPECT_EQ(Row("Masthead"), "again|0000000000000003|NULL|NULL|0");
  try {
    GetAdminField(*connection, 114);
    ADD_FAILURE() << "a field without a name was read";
  } catch (const NoSuchAdminFieldException& error) {
    EXPECT_STREQ(error.what(), "The requested AdminField () does not exist in the database.");
  }
}

TEST_F(AdminFieldsTest, TypedReadsFallBackToTheDefault) {
  struct BoolCase {
    const char* text;
    bool expected;
  };
  for (const BoolCase& c : {BoolCase{"TRUE", true}, BoolCase{"1", true}, BoolCase{"False", false},
                            BoolCase{"0", false}, BoolCase{"yes", true}, BoolCase{"", true}}) {
    SetAdminField(*connection, 68, UTF8Ref(std::string_view(c.text)));
    EXPECT_EQ(GetAdminFieldBool(*connection, 68, true), c.expected) << c.text;
  }
  struct IntCase {
    const char* text;
    std::uint32_t expected;
  };
  for (const IntCase& c : {IntCase{"42", 42}, IntCase{"4294967295", 4294967295u}, IntCase{" 42", 7},
                           IntCase{"-1", 7}, IntCase{"4294967296", 7}, IntCase{"", 7}}) {
    SetAdminField(*connection, 69, UTF8Ref(std::string_view(c.text)));
    EXPECT_EQ(GetAdminFieldInt(*connection, 69, 7), c.expected) << c.text;
  }
  EXPECT_EQ(GetAccountLockoutDuration(*connection), 30'000'000);
  EXPECT_EQ(GetAccountLockoutThreshold(*connection), 5u);
  EXPECT_FALSE(GetUseFourEyesAuthentication(*connection));  // the empty text: the default
  EXPECT_FALSE(GetUse701ActionSiteFileNames(*connection));
  SetAdminField(*connection, 75, "2");
  EXPECT_EQ(GetAccountLockoutDuration(*connection), 2'000'000);
  EXPECT_FALSE(GetQDXCharacterSet(*connection).Empty());
  SetAdminField(*connection, 9, "UTF-8");
  EXPECT_EQ(GetQDXCharacterSet(*connection).ToStdString(), "UTF-8");
}

TEST_F(AdminFieldsTest, FieldsToAndFromFiles) {
  const std::string path = ::testing::TempDir() + "admin-field-" + DatabaseName() + ".txt";
  const FileLocation file{UTF8Ref(path)};
  EXPECT_THROW(WriteAdminFieldToFile(*connection, 0, file), NoSuchAdminFieldException);
  EXPECT_FALSE(std::filesystem::exists(path)) << "a missing field must not touch the file";
  SetAdminField(*connection, 0, "line one\nline \xc3\xa9");
  WriteAdminFieldToFile(*connection, 0, file);
  SetAdminFieldFromFile(*connection, 1, file);
  EXPECT_EQ(GetAdminField(*connection, 1).ToStdString(), "line one\nline \xc3\xa9");
  std::filesystem::remove(path);
}

TEST_F(AdminFieldsTest, TheOptionListingTakesOnlyUpperCasePrefixedNames) {
  SetAdminFieldByName(*connection, "Masthead", "m");
  SetAdminFieldByName(*connection, "Z:loginWarningBanner", "banner");
  SetAdminFieldByName(*connection, "z:lowercase", "no");
  const AdminFieldMap all = GetAllAdminFields(*connection);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(all.at("MASTHEAD"), "m") << "lookups ignore case";
  const AdminFieldMap options = GetDeploymentOptionFields(*connection);
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options.at("loginWarningBanner"), "banner");
}

TEST_F(AdminFieldsTest, TheDeploymentOptionsResource) {
  {
    ServerDataTestRequest request(*connection, "/data/deployment-options");
    ServeDeploymentOptions(request.context);
    EXPECT_EQ(request.response.GetStatusCode(), 200);
    EXPECT_EQ(request.Body(), std::string(4, '\0'));
  }
  SetAdminFieldByName(*connection, "Z:loginWarningBanner", "hi");
  SetAdminFieldByName(*connection, "Masthead", "m");
  struct Case {
    const char* target;
    std::string body;
  };
  for (const Case& c : {Case{"/data/deployment-options", std::string("\x02\0\0\0"
                                                                      "\x08\0\0\0Masthead\x01\0\0\0m"
                                                                      "\x14\0\0\0Z:loginWarningBanner\x02\0\0\0hi",
                                                                      4 + 4 + 8 + 4 + 1 + 4 + 20 + 4 + 2)},
                        Case{"/data/deployment-options/Z%3AloginWarningBanner", std::string("\0\x02\0\0\0hi", 7)},
                        Case{"/data/deployment-options/Z:loginWarningBanner?x=1", std::string("\0\x02\0\0\0hi", 7)},
                        Case{"/data/deployment-options/NoSuchField", "\x01"},
                        Case{"/data/deployment-options/", "\x01"}}) {
    ServerDataTestRequest request(*connection, c.target);
    ServeDeploymentOptions(request.context);
    EXPECT_EQ(request.Body(), c.body) << c.target;
  }
  ServerDataTestRequest anonymous(*connection, "/data/deployment-options/Masthead");
  anonymous.user.authenticated = false;
  try {
    ServeDeploymentOptions(anonymous.context);
    ADD_FAILURE() << "an unauthenticated caller was answered";
  } catch (const HTTPResponse& response) {
    EXPECT_EQ(response.GetStatusCode(), 403);
  }
  EXPECT_EQ(anonymous.response.GetStatusCode(), 0);
}

}  // namespace
