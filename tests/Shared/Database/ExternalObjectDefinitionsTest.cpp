#include "Shared/Database/ExternalObjectDefinitions.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ObjectDefinitionRow.h"
#include "Shared/Database/RecordContentType.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Store/ContentType.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ContentField Field(const char* name, std::uint32_t number, const char* contents, std::uint32_t code = 0) {
  ContentField field;
  field.Code = code;
  field.Number = number;
  field.Name.Assign(UTF8Ref(std::string_view(name)));
  field.Contents.Assign(UTF8Ref(std::string_view(contents)));
  return field;
}

std::string Row(const DatabaseObject& object) {
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteObjectDefinitionRow(receiver, object);
  return bytes;
}

TEST(ObjectDefinitionRowTest, VersionsAndFieldsInTheRowForm) {
  DatabaseObject object;
  object.SiteID = 7;
  object.IsRemedo = true;
  object.ContentType = 2;
  object.ParentID = 1;
  object.ID = 0x0a0b;
  object.CreationTime = 1;
  object.LatestVersion = ManyVersion{1, 0, 2};
  const std::string row = Row(object);
  EXPECT_EQ(row, std::string("\x07\0\0\0\x01\x02\x01\0\0\0\x0b\x0a\0\0\x01\0\0\0\0\0\0\0"
                             "\0\0\0\0\0\0\0\0\0\0\0\0"
                             "\x00"
                             "\x03\x01\0\0\0\0\0\0\0\x02\0\0\0"
                             "\0\0\0\0",
                             4 + 1 + 1 + 4 + 4 + 8 + 12 + 1 + 13 + 4));

  object.Fields = {Field("A", 3, "v", 255)};
  std::string fields;
  StringReceiver receiver(fields);
  WriteObjectFieldList(receiver, object.Fields);
  EXPECT_EQ(fields, std::string("\x01\0\0\0\xff\x03\0\0\0\x01\0\0\0A\x01\0\0\0v", 4 + 1 + 4 + 5 + 5));
  std::vector<ContentField> read;
  ConstDataReader reader{ConstData(fields)};
  ReadObjectFieldList(reader, read);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Code, 255u);
  EXPECT_EQ(read[0].Number, 3u);
  EXPECT_EQ(read[0].Contents.ToStdString(), "v");

  object.Fields = {Field("A", 0, "v", 256)};
  EXPECT_THROW(Row(object), ObjectRowValueTooLarge);
  object.Fields.clear();
  object.ContentType = 300;
  EXPECT_THROW(Row(object), ObjectRowValueTooLarge);
}

TEST(ObjectDefinitionRowTest, AFieldCountBeyondTheDataFailsWithoutChangingTheList) {
  const std::string claimsMany("\xff\xff\xff\x7f\x01\0\0\0\0\0\0\0\0\0\0\0\0", 17);
  std::vector<ContentField> fields = {Field("keep", 0, "me")};
  ConstDataReader reader{ConstData(claimsMany)};
  EXPECT_THROW(ReadObjectFieldList(reader, fields), NoMoreData);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].Name.ToStdString(), "keep");
}

TEST(ExternalObjectStatementTest, SQLServerAndReldaRunTheProcedureThenTheInsertInOneTransaction) {
  const std::string insert =
      "INSERT INTO EXTERNAL_OBJECT_DEFS ( Sitename, ID, IsRemedo, Version, ParentID, CreationTime, Username, "
      "ContentType, Name, Fields )                           VALUES ( ?,        ?,  ?,        ?,       ?,        ?,"
      "            ?,        ?,           ?,    ?      ) ";
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    DatabaseObject object;
    object.Sitename.Assign("Site");
    object.CreationTime = 86'400'000'000;
    object.IsRemedo = true;
    object.Fields = {Field("Remedo Type", 0, "Baseline")};
    StoreExternalObjectDefinition(connection.Connection(), object);
    EXPECT_FALSE(FetchExternalObjectDefinitions(connection.Connection(), "Site", 1, true));
    const std::vector<std::string> statements = RecordingConnection::TakeStatements();
    ASSERT_EQ(statements.size(), 4u);
    EXPECT_EQ(statements[0], "{call update_objectManyVersion( ?, ?, ?, ? )}");
    EXPECT_EQ(statements[1], insert);
    EXPECT_EQ(statements[2], std::string(kind == DatabaseKind::Relda ? RecordContentTypeStatement::Relda
                                                                     : RecordContentTypeStatement::SQLServer));
    EXPECT_EQ(statements[3], std::string(ExternalObjectStatements::FetchOne));
  }
}

class ExternalObjectDefinitionsTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    SetServer(1);
    Insert("SITENAMEMAP", {{"SiteID", "42"}, {"Sitename", "'Gathered'"}, {"SiteURL", "'http://x/'"},
                           {"UndecoratedSitename", "'Gathered'"}});
    connection = Connect();
  }

  DatabaseObject Object(std::uint32_t id, std::uint32_t contentType, const char* name) {
    DatabaseObject object;
    object.Sitename.Assign("Gathered");
    object.ID = id;
    object.IsRemedo = contentType == 0;
    object.ContentType = contentType;
    object.Name.Assign(UTF8Ref(std::string_view(name)));
    object.Username.Assign("gatherer");
    object.CreationTime = 1'700'000'000'000'000;
    object.SiteID = 42;
    object.Fields = {Field("Name", 0, name), Field("Relevance", 1, "true & <x>\r\n")};
    if (contentType == 0) object.Fields.push_back(Field("Remedo Type", 0, "Task"));
    return object;
  }

  std::string Versions() { return Rows("SELECT ID, IsRemedo, FirstVersion, LatestVersion FROM VERSIONS ORDER BY ID"); }

  std::unique_ptr<DatabaseConnection> connection;
};

TEST_F(ExternalObjectDefinitionsTest, AStoredDefinitionIsFetchedAsItWasStored) {
  DatabaseObject stored = Object(5, 0, "First");
  stored.ParentID = 3;
  // Objects of gathered sites keep the empty version vector: each gathered
  // version of a site has a site name of its own.
  const ManyVersion version = StoreExternalObjectDefinition(*connection, stored);
  EXPECT_EQ(Versions(), "5|1||");

  const std::optional<DatabaseObject> fetched = FetchExternalObjectDefinitions(*connection, "Gathered", 5, true);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->SiteID, 42);
  EXPECT_TRUE(fetched->IsRemedo);
  EXPECT_EQ(fetched->Name.ToStdString(), "First");
  EXPECT_EQ(fetched->Username.ToStdString(), "gatherer");
  EXPECT_EQ(fetched->Sitename.ToStdString(), "Gathered");
  EXPECT_EQ(fetched->ParentID, 3u);
  EXPECT_EQ(fetched->ContentType, 0u);
  EXPECT_EQ(fetched->CreationTime, stored.CreationTime);
  EXPECT_TRUE(fetched->LatestVersion == version);
  EXPECT_TRUE(fetched->FirstVersion == version);
  ASSERT_EQ(fetched->Fields.size(), 3u);
  EXPECT_EQ(Rows("SELECT ContentID, SiteID, Type, OldSiteID FROM CONTENT_TYPES"), "5|42|1|42");
  EXPECT_EQ(fetched->Fields[0].Name.ToStdString(), "Name");
  EXPECT_EQ(fetched->Fields[1].Number, 1u);
  EXPECT_EQ(fetched->Fields[1].Contents.ToStdString(), "true & <x>\r\n");

  EXPECT_FALSE(FetchExternalObjectDefinitions(*connection, "Gathered", 5, false));
  EXPECT_FALSE(FetchExternalObjectDefinitions(*connection, "Gathered", 6, true));
  DatabaseObject out;
  EXPECT_THROW(GetExternalObjectDefinition(*connection, "Gathered", 6, true, out), NothingReturnedFromQuery);

  std::vector<DatabaseObject> remedos;
  FetchExternalObjectsOfContentType0(*connection, "Gathered", remedos);
  ASSERT_EQ(remedos.size(), 1u);
  EXPECT_TRUE(remedos[0].IsRemedo);

  StoreExternalObjectDefinition(*connection, Object(8, 2, "File"));
  EXPECT_EQ(FetchExternalObjectOfContentType2(*connection, "Gathered", 8).value().Name.ToStdString(), "File");
  std::vector<DatabaseObject> files;
  FetchExternalObjectsOfContentType(*connection, "Gathered", 2, files);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].ContentType, 2u) << "the kind asked for, which the statement does not read";
  EXPECT_EQ(files[0].Name.ToStdString(), "File");
}

TEST_F(ExternalObjectDefinitionsTest, AFailedStoreLeavesTheVersionsAsTheyWere) {
  StoreExternalObjectDefinition(*connection, Object(5, 0, "First"));
  const std::string before = Versions();
  // The same object again: its definition row exists (a duplicate key).
  EXPECT_ANY_THROW(StoreExternalObjectDefinition(*connection, Object(5, 0, "Again")));
  EXPECT_EQ(Versions(), before);
  EXPECT_EQ(FetchExternalObjectDefinitions(*connection, "Gathered", 5, true).value().Name.ToStdString(), "First");
  // A new object whose row is refused: its new VERSIONS row goes too.
  DatabaseObject tooLong = Object(7, 0, "x");
  tooLong.Name.Assign(UTF8Ref(std::string(300, 'n')));
  EXPECT_ANY_THROW(StoreExternalObjectDefinition(*connection, tooLong));
  EXPECT_EQ(Versions(), before);
  DatabaseObject badTime = Object(6, 0, "x");
  badTime.CreationTime = -7'000'000'000'000'000;  // before 1815
  EXPECT_THROW(StoreExternalObjectDefinition(*connection, badTime), InvalidSQLTimeStampError);
  EXPECT_EQ(Versions(), before);
  EXPECT_FALSE(FetchExternalObjectDefinitions(*connection, "Gathered", 6, true));
  DatabaseObject noKind = Object(8, 0, "x");
  noKind.Fields.pop_back();
  EXPECT_THROW(StoreExternalObjectDefinition(*connection, noKind), UnknownRemedoType);
  EXPECT_EQ(Versions(), before);
}

TEST_F(ExternalObjectDefinitionsTest, TheLoadExternalObjectResource) {
  const DatabaseObject stored = Object(5, 0, "First");
  StoreExternalObjectDefinition(*connection, stored);
  const DatabaseObject fetched = FetchExternalObjectDefinitions(*connection, "Gathered", 5, true).value();

  ServerDataTestRequest allowed(*connection, "/data/load-external-object?sitename=Gathered&id=5&isremedo=1");
  allowed.user.readableSites = {42};
  ServeLoadExternalObject(allowed.context);
  EXPECT_EQ(allowed.response.GetStatusCode(), 200);
  EXPECT_EQ(allowed.Body(), Row(fetched));

  ServerDataTestRequest refused(*connection, "/data/load-external-object?sitename=Gathered&id=5&isremedo=1");
  try {
    ServeLoadExternalObject(refused.context);
    ADD_FAILURE() << "a site the caller may not read was sent";
  } catch (const HTTPResponse& response) {
    EXPECT_EQ(response.GetStatusCode(), 403);
    EXPECT_EQ(response.GetBody().ToStdString(), R"({"format":"Access is denied","arguments":[]})");
  }
  for (const char* target : {"/data/load-external-object?sitename=Gathered&isremedo=1",
                             "/data/load-external-object?id=5&isremedo=1", "/data/load-external-object"}) {
    ServerDataTestRequest missing(*connection, target);
    try {
      ServeLoadExternalObject(missing.context);
      ADD_FAILURE() << target;
    } catch (const HTTPResponse& response) {
      EXPECT_EQ(response.GetStatusCode(), 400);
      EXPECT_EQ(response.GetBody().ToStdString(), "Bad Request: Missing required arguments");
    }
  }
  ServerDataTestRequest absent(*connection, "/data/load-external-object?sitename=Gathered&id=9&isremedo=1");
  EXPECT_THROW(ServeLoadExternalObject(absent.context), NothingReturnedFromQuery);
}

}  // namespace
