#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Store/DatabaseObject.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string FieldsHex(const std::vector<std::pair<std::string, std::uint32_t>>& reservedFields) {
  std::vector<ContentField> fields;
  for (const auto& [contents, number] : reservedFields) {
    ContentField field;
    field.Number = number;
    field.Name = AutoUString<UTF8>(UTF8Ref("IsReserved"));
    field.Contents = AutoUString<UTF8>(UTF8Ref(contents));
    fields.push_back(std::move(field));
  }
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  const AutoUString<UTF8> document = DatabaseObject::SerializeFieldsXML(fields);
  for (const char c : document.Ref().View()) {
    hex += digits[static_cast<unsigned char>(c) >> 4];
    hex += digits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

class GetReservedPropertyMapTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, SubscriptionMode, "
        "SubscribeSMIME, UnsubscribeSMIME, ModificationTime, IsDeleted, EULAAccepted, HasEULA, IsUpgraded, ManyVersion) "
        "VALUES (7, 'http://root/actionsite', 'ActionSite', 'ActionSite', 'm', 1, '', '', now(), 0, 0, 0, 0, "
        "decode('00', 'hex'))");
  }
  // A property object of the action site in its latest version 2; version 1
  // is an older one that must not count.
  void AddProperty(int id, const std::string& name, const std::string& fieldsHex, int contentType = 5,
                   int parentID = 0) {
    Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES ('ActionSite', " +
        std::to_string(id) + ", 0, decode('02', 'hex'), decode('01', 'hex'))");
    for (const char* version : {"01", "02"}) {
      Run("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, Name, "
          "Sitename, Fields) VALUES (" + std::to_string(id) + ", 0, decode('" + version + "', 'hex'), " +
          std::to_string(parentID) + ", now(), 'master', " + std::to_string(contentType) + ", '" + name +
          (std::string(version) == "01" ? " (old)" : "") + "', 'ActionSite', decode('" + fieldsHex + "', 'hex'))");
    }
  }
};

TEST_F(GetReservedPropertyMapTest, KeepsOnlyPropertiesReservedUnderFieldZero) {
  AddProperty(11, "Computer Name", FieldsHex({{"Yes", 0}}));
  AddProperty(12, "OS", FieldsHex({{"Yes", 1}}));       // another field number
  AddProperty(13, "Ignored", FieldsHex({{"yes", 0}}));  // the value compares exactly
  AddProperty(14, "Not a property", FieldsHex({{"Yes", 0}}), 6);
  AddProperty(15, "Child", FieldsHex({{"Yes", 0}}), 5, 11);
  AddProperty(16, "Plain", FieldsHex({}));

  ReservedPropertyMap map;
  map["stale"] = ReservedPropertyEntry{1, 2, 1};
  GetReservedPropertyMap(*connection_, map);
  ASSERT_EQ(map.size(), 1u);
  const ReservedPropertyEntry entry = map.at("Computer Name");
  EXPECT_EQ(entry.siteID, 7);
  EXPECT_EQ(entry.id, 11);
  EXPECT_EQ(entry.found, 1);

  EXPECT_EQ(GetReservedPropertyID(0, map).id, 11);
  EXPECT_THROW(GetReservedPropertyID(99, map), RequirementFailure);
  EXPECT_THROW(GetReservedPropertyID(0, ReservedPropertyMap{}), NoSuchReservedPropertyID);
}

TEST_F(GetReservedPropertyMapTest, ComputerNameIsLoadedOnceAndRetriedAfterAFailure) {
  // The process keeps the first entry it loads; this test is the only one
  // that loads it.
  EXPECT_THROW(GetComputerNamePropertyID(*connection_), NoSuchReservedPropertyID);
  AddProperty(21, "Computer Name", FieldsHex({{"Yes", 0}}));
  EXPECT_EQ(GetComputerNamePropertyID(*connection_).id, 21);
  Run("DELETE FROM LOCAL_OBJECT_DEFS");
  EXPECT_EQ(GetComputerNamePropertyID(*connection_).id, 21);
}

TEST(GetReservedPropertyMapStatementTest, SQLServerFiltersInTheStatementAndReldaInCode) {
  const std::string common(ReservedPropertiesSelect::Common);
  for (DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    ReservedPropertyMap map;
    GetReservedPropertyMap(connection.Connection(), map);
    const std::vector<std::string> statements = RecordingConnection::TakeStatements();
    const std::string expected =
        kind == DatabaseKind::SQLServer ? common + "and dbo.fn_ExtractField( 'IsReserved', 0, P.Fields ) = 'Yes' " : common;
    EXPECT_NE(std::find(statements.begin(), statements.end(), expected), statements.end());
  }
  EXPECT_TRUE(common.ends_with("and S.Sitename = 'ActionSite' and P.ParentID = 0 "));
}

}  // namespace
