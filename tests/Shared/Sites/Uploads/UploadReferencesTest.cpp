#include "Shared/Sites/Uploads/UploadReferences.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Sites/Uploads/UploadRows.h"
#include "tests/Support/RecordingConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr std::int32_t Creator = 5;
constexpr std::int32_t Other = 6;

class UploadReferencesTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch, MaxObjectID) VALUES ('1', 3, now(), 50331748)");
    UpdateUploads(*connection_, 2, UTF8Ref("dir/file"), 10, std::nullopt, std::nullopt, false, ConstData(),
                  ConstData());
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  std::string Value(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref(sql));
    if (!statement.Fetch()) return "(none)";
    return statement.GetStringColumn(1).ToStdString();
  }
  std::int32_t Add(bool isPrivate, std::optional<std::int32_t> creator) {
    return AddUploadReference(*connection_, 2, UTF8Ref("dir/file"), isPrivate, creator);
  }
  bool Is(std::int32_t id, bool unrestricted, std::int32_t operatorID) {
    return IsUploadReference(*connection_, 2, UTF8Ref("dir/file"), id, unrestricted, operatorID);
  }
  std::set<std::int32_t> Visible(bool unrestricted, std::int32_t operatorID) {
    std::set<std::int32_t> ids;
    for (const auto& reference : GetUploadReferences(*connection_, 2, UTF8Ref("dir/file"), unrestricted, operatorID))
      ids.insert(reference.ReferenceID);
    return ids;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(UploadReferencesTest, VisibilityByCreatorAndPrivacy) {
  const std::int32_t privateOwn = Add(true, Creator);
  const std::int32_t publicOwn = Add(false, Creator);
  const std::int32_t privateNobody = Add(true, std::nullopt);
  const std::int32_t publicNobody = Add(false, std::nullopt);
  // IDs come from the action site's counter and carry this server's ID.
  EXPECT_EQ(privateOwn, 3 * 16777216 + 101);
  EXPECT_EQ(publicNobody, 3 * 16777216 + 104);
  EXPECT_EQ(Value("SELECT MaxObjectID FROM DBINFO"), std::to_string(publicNobody));
  EXPECT_EQ(Value("SELECT FileName FROM UPLOAD_REFERENCES LIMIT 1"), "dir\\file");

  const struct {
    std::int32_t id;
    bool creatorSees;
    bool otherSees;
  } cases[] = {{privateOwn, true, false}, {publicOwn, true, true}, {privateNobody, false, false},
               {publicNobody, true, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(Is(c.id, false, Creator), c.creatorSees) << c.id;
    EXPECT_EQ(Is(c.id, false, Other), c.otherSees) << c.id;
    EXPECT_TRUE(Is(c.id, true, Other)) << c.id;
    EXPECT_EQ(GetUploadReference(*connection_, 2, UTF8Ref("dir/file"), c.id, false, Other) != nullptr, c.otherSees);
  }
  EXPECT_EQ(Visible(true, Other), (std::set<std::int32_t>{privateOwn, publicOwn, privateNobody, publicNobody}));
  EXPECT_EQ(Visible(false, Creator), (std::set<std::int32_t>{privateOwn, publicOwn, publicNobody}));
  EXPECT_EQ(Visible(false, Other), (std::set<std::int32_t>{publicOwn, publicNobody}));

  const auto own = GetUploadReference(*connection_, 2, UTF8Ref("dir/file"), privateOwn, false, Creator);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->FileName.ToStdString(), "dir/file");
  EXPECT_EQ(own->BaseDirectory, 2);
  EXPECT_TRUE(own->IsPrivate);
  EXPECT_EQ(own->CreatorID, Creator);
  EXPECT_GE(own->CreationTime.date.year, 2024);
  const auto nobody = GetUploadReference(*connection_, 2, UTF8Ref("dir/file"), publicNobody, true, Other);
  ASSERT_NE(nobody, nullptr);
  EXPECT_FALSE(nobody->CreatorID);
  EXPECT_FALSE(nobody->IsPrivate);
}

TEST_F(UploadReferencesTest, ChangesRespectTheOperatorsView) {
  const std::int32_t id = Add(true, Creator);
  DeleteUploadReference(*connection_, 2, UTF8Ref("dir/file"), id, false, Other);
  UpdateUploadReferenceIsPrivate(*connection_, 2, UTF8Ref("dir/file"), id, false, false, Other);
  EXPECT_TRUE(Is(id, false, Creator));
  EXPECT_FALSE(Is(id, false, Other));
  EXPECT_EQ(Value("SELECT encode(ManyVersion, 'hex') FROM UPLOAD_REFERENCES"), "00000000000000000000000000000001");

  UpdateUploadReferenceIsPrivate(*connection_, 2, UTF8Ref("dir/file"), id, false, false, Creator);
  EXPECT_TRUE(Is(id, false, Other));
  Run("UPDATE UPLOAD_REFERENCES SET OriginServerID = 1, OriginSequence = 7");
  DeleteUploadReference(*connection_, 2, UTF8Ref("dir/file"), id, false, Other);
  EXPECT_FALSE(Is(id, true, Other));
  EXPECT_FALSE(ExistsUploadReference(*connection_, 2, UTF8Ref("dir/file")));
  EXPECT_EQ(Value("SELECT coalesce(OriginServerID, -1) || ',' || encode(ManyVersion, 'hex') FROM UPLOAD_REFERENCES"),
            "-1,00000000000000000000000000000003");
  // An unrestricted delete of a deleted reference still renews its version.
  DeleteUploadReference(*connection_, 2, UTF8Ref("dir/file"), id, true, Other);
  EXPECT_EQ(Value("SELECT encode(ManyVersion, 'hex') FROM UPLOAD_REFERENCES"), "00000000000000000000000000000004");
}

TEST_F(UploadReferencesTest, ReferencesOfADeletedUploadAreHidden) {
  const std::int32_t id = Add(false, Creator);
  EXPECT_TRUE(ExistsUploadReference(*connection_, 2, UTF8Ref("dir/file")));
  DeleteUpload(*connection_, UTF8Ref("dir/file"));
  EXPECT_FALSE(ExistsUploadReference(*connection_, 2, UTF8Ref("dir/file")));
  EXPECT_FALSE(Is(id, true, Creator));
  EXPECT_EQ(GetUploadReference(*connection_, 2, UTF8Ref("dir/file"), id, true, Creator), nullptr);
  EXPECT_TRUE(Visible(true, Creator).empty());
  EXPECT_EQ(Value("SELECT IsDeleted FROM UPLOAD_REFERENCES"), "0");
}

TEST_F(UploadReferencesTest, NoRowWithoutAnID) {
  Run("UPDATE DBINFO SET MaxObjectID = 1627389951");  // the last ID of the last bank
  EXPECT_ANY_THROW(Add(false, Creator));
  EXPECT_EQ(Value("SELECT count(*) FROM UPLOAD_REFERENCES"), "0");
}

TEST(UploadReferenceStatements, TextsOfTheOtherServers) {
  EXPECT_EQ(AddUploadReferenceInsert::SQLServer,
            "insert into UPLOAD_REFERENCES\n(\n  BaseDirectory,\n  FileName,\n  ReferenceID,\n  IsPrivate,\n"
            "  CreatorID,\n  CreationTime,\n  IsDeleted,\n  ManyVersion\n) values (\n  ?,\n  ?,\n  ?,\n  ?,\n  ?,\n"
            "  GetUTCDate(),\n  0,\n  dbo.fn_IncrementManyVersion( 0 )\n)");
  EXPECT_NE(AddUploadReferenceInsert::Relda.find("dbo.fn_IncrementManyVersion( x'00000000' )\n)"),
            std::string_view::npos);

  RecordingConnection recording(DatabaseKind::SQLServer);
  RecordingConnection::TakeStatements();
  DatabaseConnection& connection = recording.Connection();
  IsUploadReference(connection, 2, UTF8Ref("f"), 1, false, Other);
  GetUploadReferences(connection, 2, UTF8Ref("f"), true, Other);
  UpdateUploadReferenceIsPrivate(connection, 2, UTF8Ref("f"), 1, true, false, Other);
  const std::string live =
      "from\n  UPLOAD_REFERENCES\njoin UPLOADS on\n  UPLOADS.BaseDirectory = UPLOAD_REFERENCES.BaseDirectory and\n"
      "  UPLOADS.FileName = UPLOAD_REFERENCES.FileName and\n  UPLOADS.IsDeleted = 0\nwhere\n"
      "  UPLOAD_REFERENCES.BaseDirectory = ? and\n  UPLOAD_REFERENCES.FileName = ? and\n";
  EXPECT_EQ(RecordingConnection::TakeStatements(),
            (std::vector<std::string>{
                "select 1\n" + live +
                    "  UPLOAD_REFERENCES.ReferenceID = ? and\n"
                    "  (UPLOAD_REFERENCES.CreatorID = ? or UPLOAD_REFERENCES.IsPrivate = 0) and\n"
                    "  UPLOAD_REFERENCES.IsDeleted = 0",
                "select\n  UPLOAD_REFERENCES.ReferenceID,\n  UPLOAD_REFERENCES.CreatorID,\n"
                "  UPLOAD_REFERENCES.CreationTime,\n  UPLOAD_REFERENCES.IsPrivate\n" +
                    live + "  UPLOAD_REFERENCES.IsDeleted = 0",
                "update\n  UPLOAD_REFERENCES\nset\n  IsPrivate = ?,\n"
                "  ManyVersion = dbo.fn_IncrementManyVersion( ManyVersion ),\n  OriginServerID = null,\n"
                "  OriginSequence = null\nwhere\n  BaseDirectory = ? and\n  FileName = ? and\n  ReferenceID = ? and\n"
                "  (CreatorID = ? or IsPrivate = 0) and\n  IsDeleted = 0"}));
}

}  // namespace
