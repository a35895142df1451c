// Version vectors, object identifiers and the change-stamp watermark, called
// through ODBC as the programs call them.
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCTransaction.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using VersionVectorRoutines = RoutineTest;

struct VectorCase {
  const char* routine;
  const char* a;
  const char* b;
  const char* expected;
};

TEST_F(VersionVectorRoutines, CompareAndMergeVectors) {
  const VectorCase cases[] = {
      // Equal vectors, and vectors that differ only by trailing zero counters.
      {"fn_ManyVersionLessThan", "00000001", "00000001", "0"},
      {"fn_ManyVersionLessThanOrEqualTo", "00000001", "0000000100000000", "1"},
      {"fn_ManyVersionLessThanOrEqualTo", "0000000100000000", "00000001", "1"},
      {"fn_ManyVersionLessThanOrEqualTo", "", "", "1"},
      // Server 0's counter weighs most.
      {"fn_ManyVersionLessThanOrEqualTo", "0000000100000000", "0000000000000005", "0"},
      {"fn_ManyVersionLessThan", "0000000000000005", "0000000100000000", "1"},
      {"fn_ManyVersionLessThanOrEqualTo", "00000001", "0000000100000001", "1"},
      {"fn_ManyVersionLessThanOrEqualTo", "0000000100000001", "00000001", "0"},
      {"fn_ManyVersionLessThan", "0000000100000001", "00000001", "0"},
      // (1,0) and (0,1) conflict; (1,1) dominates both.
      {"fn_ManyVersionConflicts", "0000000100000000", "0000000000000001", "1"},
      {"fn_ManyVersionConflicts", "0000000100000001", "0000000100000000", "0"},
      {"fn_ManyVersionConflicts", "0000000000000001", "0000000100000001", "0"},
      {"fn_ManyVersionConflicts", "00000001", "000000000000000000000001", "1"},
      {"fn_ManyVersionConflicts", "00000002", "0000000200000007", "0"},
      {"fn_ManyVersionDominates", "0000000100000001", "0000000100000000", "1"},
      {"fn_ManyVersionDominates", "0000000100000001", "0000000000000001", "1"},
      {"fn_ManyVersionDominates", "0000000100000000", "0000000000000001", "0"},
      {"fn_ManyVersionDominates", "00000001", "0000000100000000", "1"},
      {"fn_ManyVersionDominates", "00000001", "0000000100000002", "0"},
      {"fn_ManyVersionDominates", "0000000000000009", "00000001", "0"},
      // The counter-wise maximum, as long as the longer.
      {"fn_ManyVersionMerge", "0000000100000000", "0000000000000001", "0000000100000001"},
      {"fn_ManyVersionMerge", "00000003", "000000010000000200000000", "000000030000000200000000"},
      {"fn_ManyVersionMerge", "000000010000000200000004", "00000005", "000000050000000200000004"},
      {"fn_ManyVersionMerge", "", "00000007", "00000007"},
  };
  for (const VectorCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + "(" + c.a + ", " + c.b + ")");
    EXPECT_EQ(Rows(std::string("SELECT * FROM ") + c.routine + "(?, ?)", {HexBytes{c.a}, HexBytes{c.b}}), c.expected);
  }
}

TEST_F(VersionVectorRoutines, PadAndSpliceBytes) {
  EXPECT_EQ(Rows("SELECT * FROM fn_ZeroPadManyVersion(?, ?)", {HexBytes{"0102"}, 3}), "0102000000");
  EXPECT_EQ(Rows("SELECT * FROM fn_ZeroPadManyVersion(?, ?)", {HexBytes{"0102"}, 0}), "0102");
  EXPECT_EQ(Rows("SELECT * FROM fn_ZeroPadManyVersion(?, ?)", {HexBytes{"0102"}, -4}), "0102");
  EXPECT_EQ(Rows("SELECT * FROM fn_BinaryStuff(?, ?, ?, ?)", {HexBytes{"0102030405"}, 2, 2, HexBytes{"aabbcc"}}),
            "01aabbcc0405");
  EXPECT_EQ(Rows("SELECT * FROM fn_BinaryStuff(?, ?, ?, ?)", {HexBytes{"01020304"}, 5, 4, HexBytes{"ff"}}),
            "01020304ff");
  EXPECT_EQ(Rows("SELECT * FROM fn_BinaryStuff(?, ?, ?, ?)", {HexBytes{"01020304"}, 1, 0, HexBytes{"ff"}}),
            "ff01020304");
}

TEST_F(VersionVectorRoutines, IncrementCountsThisServer) {
  SetServer(2);
  EXPECT_EQ(Rows("SELECT * FROM fn_IncrementManyVersion(?)", {HexBytes{""}}), "000000000000000000000001");
  EXPECT_EQ(Rows("SELECT * FROM fn_IncrementManyVersion(?)", {HexBytes{"00000004"}}), "000000040000000000000001");
  EXPECT_EQ(Rows("SELECT * FROM fn_IncrementManyVersion(?)", {HexBytes{"0000000100000002000000ff00000003"}}),
            "000000010000000200000100" "00000003");
}

TEST_F(VersionVectorRoutines, NewVersionsComeFromTheDatabaseIdentity) {
  SetServer(1, "00000005");
  EXPECT_EQ(Rows("SELECT * FROM create_newManyVersion()"), "0000000500000001");
  EXPECT_EQ(Rows("SELECT * FROM create_newManyVersion()"), "0000000500000002");
  EXPECT_EQ(Rows("SELECT MaxManyVersion FROM DBINFO"), "0000000500000002");

  // A compare-and-set against the vector last read.
  EXPECT_EQ(Rows("SELECT * FROM restore_manyVersion(?, ?)", {HexBytes{"00000009"}, HexBytes{"00000005"}}), "0");
  EXPECT_EQ(Rows("SELECT MaxManyVersion FROM DBINFO"), "0000000500000002");
  EXPECT_EQ(Rows("SELECT * FROM restore_manyVersion(?, ?)", {HexBytes{"00000009"}, HexBytes{"0000000500000002"}}),
            "1");
  EXPECT_EQ(Rows("SELECT MaxManyVersion FROM DBINFO"), "0000000900000001");
}

TEST_F(VersionVectorRoutines, ObjectVersionsOfTheActionSiteAndOfOtherSites) {
  SetServer(0, "00000007");
  // A new object of the action site gets a new version and a row.
  EXPECT_EQ(Rows("SELECT * FROM update_objectManyVersion(?, ?, ?)", {std::string("ActionSite"), 10, 1}), "00000008");
  // Every row of the object takes the next one, whatever its IsRemedo.
  Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES "
      "('ActionSite', 10, 0, '\\x00000001', '\\x00000001')");
  EXPECT_EQ(Rows("SELECT * FROM update_objectManyVersion(?, ?, ?)", {std::string("ActionSite"), 10, 1}), "00000009");
  EXPECT_EQ(Rows("SELECT IsRemedo, FirstVersion, LatestVersion FROM VERSIONS ORDER BY IsRemedo"),
            "0|00000001|00000009\n1|00000008|00000009");

  // Other sites keep the empty vector and leave the identity alone.
  EXPECT_EQ(Rows("SELECT * FROM update_objectManyVersion(?, ?, ?)", {std::string("Other"), 10, 1}), "");
  Run("UPDATE VERSIONS SET LatestVersion = '\\x05' WHERE Sitename = 'Other'");
  EXPECT_EQ(Rows("SELECT * FROM update_objectManyVersion(?, ?, ?)", {std::string("Other"), 10, 1}), "");
  EXPECT_EQ(Rows("SELECT FirstVersion, LatestVersion FROM VERSIONS WHERE Sitename = 'Other'"), "|");
  EXPECT_EQ(Rows("SELECT MaxManyVersion FROM DBINFO"), "00000009");
}

TEST_F(VersionVectorRoutines, NewIdentifiersCarryTheServerAndMoveToTheNextBlock) {
  SetServer(3);
  // Table and column names are found without regard to case.
  EXPECT_EQ(Rows("SELECT * FROM GetNewID(?, ?)", {std::string("ACTIONPRESETS"), std::string("PresetID")}),
            "50331649");
  const auto preset = [this](std::int64_t id) {
    Rows("INSERT INTO ACTIONPRESETS (PresetID, IsPrivate, PresetName, PresetData) VALUES (?, 0, 'p', '\\x')",
         {static_cast<std::int32_t>(id)});
  };
  // Identifiers of other servers do not count.
  preset(4 * 16777216 + 77);
  preset(3 * 16777216 + 41);
  EXPECT_EQ(Rows("SELECT * FROM GetNewID(?, ?)", {std::string("actionpresets"), std::string("presetid")}),
            std::to_string(3 * 16777216 + 42));
  // A full counter starts the next block.
  preset(3 * 16777216 + 0xFFFFFF);
  EXPECT_EQ(Rows("SELECT * FROM GetNewID(?, ?)", {std::string("ACTIONPRESETS"), std::string("PresetID")}),
            std::to_string(0x20000000 + 3 * 16777216));
  // No block after the last.
  preset(0x60000000 + 3 * 16777216 + 0xFFFFFF);
  EXPECT_THROW(Rows("SELECT * FROM GetNewID(?, ?)", {std::string("ACTIONPRESETS"), std::string("PresetID")}),
               ODBCException);
  // Names are looked up, never run as text.
  EXPECT_THROW(Rows("SELECT * FROM GetNewID(?, ?)",
                    {std::string("ACTIONPRESETS"), std::string("PresetID) FROM ACTIONPRESETS; DROP TABLE DBINFO; --")}),
               ODBCException);
  EXPECT_THROW(Rows("SELECT * FROM GetNewID(?, ?)", {std::string("DBINFO; DROP TABLE DBINFO"), std::string("ServerID")}),
               ODBCException);
  EXPECT_THROW(Rows("SELECT * FROM GetNewID(?, ?)", {std::string("NO_SUCH_TABLE"), std::string("ID")}),
               ODBCException);
  EXPECT_EQ(Rows("SELECT count(*) FROM DBINFO"), "1");
}

TEST_F(VersionVectorRoutines, CommentNumbersCountOnOverAllServers) {
  SetServer(2);
  EXPECT_EQ(Rows("SELECT * FROM getNewCommentID(?)", {std::string("ACTION_COMMENTS")}), std::to_string(2 * 16777216 + 1));
  Run("INSERT INTO ACTION_COMMENTS (ActionID, RowID, Comment) VALUES (1, " + std::to_string(5 * 16777216 + 30) +
      ", 'c')");
  EXPECT_EQ(Rows("SELECT * FROM getNewCommentID(?)", {std::string("ACTION_COMMENTS")}), std::to_string(2 * 16777216 + 31));
}

TEST_F(VersionVectorRoutines, PropertyIdentifiersOfTheActionSiteAndOfOtherSites) {
  SetServer(2, "00000000", 2 * 16777216 + 5);
  EXPECT_EQ(Rows("SELECT * FROM create_newPropertyID(?)", {std::string("ActionSite")}), std::to_string(2 * 16777216 + 6));
  EXPECT_EQ(Rows("SELECT * FROM getMaxPropertyID(?)", {std::string("ActionSite")}), std::to_string(2 * 16777216 + 6));
  EXPECT_EQ(Rows("SELECT MaxObjectID FROM DBINFO"), std::to_string(2 * 16777216 + 6));

  // A full counter starts the next block of this server.
  Run("UPDATE DBINFO SET MaxObjectID = " + std::to_string(7 * 16777216 + 0xFFFFFF));
  EXPECT_EQ(Rows("SELECT * FROM create_newPropertyID(?)", {std::string("ActionSite")}),
            std::to_string(0x20000000 + 2 * 16777216));
  // Bit 31 is carried along: the identifier reads as an unsigned number.
  Run("UPDATE DBINFO SET MaxObjectID = " + std::to_string(-2147483648LL + 2 * 16777216 + 9));
  EXPECT_EQ(Rows("SELECT * FROM create_newPropertyID(?)", {std::string("ActionSite")}),
            std::to_string(2147483648LL + 2 * 16777216 + 10));
  EXPECT_EQ(Rows("SELECT * FROM getMaxPropertyID(?)", {std::string("ActionSite")}),
            std::to_string(2147483648LL + 2 * 16777216 + 10));
  // An exhausted space fails and issues nothing.
  const std::string exhausted = std::to_string(0x60000000 + 2 * 16777216 + 0xFFFFFF);
  Run("UPDATE DBINFO SET MaxObjectID = " + exhausted);
  EXPECT_THROW(Rows("SELECT * FROM create_newPropertyID(?)", {std::string("ActionSite")}), ODBCException);
  EXPECT_EQ(Rows("SELECT MaxObjectID FROM DBINFO"), exhausted);

  // Other sites count on from their greatest ID and write nothing.
  EXPECT_EQ(Rows("SELECT * FROM create_newPropertyID(?)", {std::string("Site A")}), "1");
  Run("INSERT INTO EXTERNAL_OBJECT_DEFS (Sitename, ID, IsRemedo, Version, ParentID, CreationTime, Username, "
      "ContentType, Name) VALUES ('Site A', 41, 1, '\\x', 0, localtimestamp, 'u', 1, 'n'), "
      "('Site B', 90, 1, '\\x', 0, localtimestamp, 'u', 1, 'n')");
  EXPECT_EQ(Rows("SELECT * FROM create_newPropertyID(?)", {std::string("Site A")}), "42");
  EXPECT_EQ(Rows("SELECT * FROM getMaxPropertyID(?)", {std::string("Site A")}), "42");
  EXPECT_EQ(Rows("SELECT * FROM getMaxPropertyID(?)", {std::string("Site C")}), "1");
}

TEST_F(VersionVectorRoutines, RestoreRepairRunsOnceAfterARestore) {
  SetServer(1, "0000000400000010", 16777216 + 20);
  // The repair ran after the database was made: nothing to do.
  Rows("SELECT * FROM fixDatabaseIfRestored()");
  EXPECT_EQ(Rows("SELECT MaxManyVersion, MaxObjectID FROM DBINFO"), "0000000400000010|16777236");

  // A repair time before the database was made marks a restore: without
  // objects, identifiers move on by 100 and the version counter by 10 times
  // its value and 100 (16 + 260), before the new version takes one more.
  Run("UPDATE DBINFO SET DatabaseEpoch = '2001-01-01'");
  EXPECT_EQ(Rows("SELECT * FROM create_newManyVersion()"), "0000000400000115");
  EXPECT_EQ(Rows("SELECT MaxObjectID, DatabaseEpoch > localtimestamp - interval '1 hour' FROM DBINFO"),
            "16777336|1");
  // A second call right after does nothing more.
  Rows("SELECT * FROM fixDatabaseIfRestored()");
  EXPECT_EQ(Rows("SELECT MaxManyVersion, MaxObjectID FROM DBINFO"), "0000000400000115|16777336");
}

TEST_F(VersionVectorRoutines, RestoreRepairEstimatesFromTheRateOfNewObjects) {
  SetServer(1, "00000000000003e8", 16777216 + 0xFFFFF0);
  Run("UPDATE DBINFO SET DatabaseEpoch = '2001-01-01'");
  // 20 objects of this server made over 4 days, the last 2 days ago, and one
  // of another server: 21 / 4 = 5 a day, 1000 versions / 4 = 250 a day.
  Run("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, "
      "Sitename) SELECT 16777216 + n, 1, '\\x', 0, (now() AT TIME ZONE 'UTC') - interval '6 days' + "
      "CASE WHEN n = 1 THEN interval '0 days' ELSE interval '4 days' END, 'u', 1, 'ActionSite' "
      "FROM generate_series(1, 20) n");
  Run("INSERT INTO ACTION_DEFS (ID, Version, ParentID, CreationTime, Username, ContentType) VALUES "
      "(2 * 16777216 + 1, '\\x', 0, localtimestamp - interval '900 days', 'u', 1)");
  Rows("SELECT * FROM fixDatabaseIfRestored()");
  // Objects: 10 × 5 × 2 + 100 = 200, of which 15 fill the counter and the
  // rest go into the next block. Versions: 1000 + 10 × 250 × 2 + 100 = 6100.
  EXPECT_EQ(Rows("SELECT MaxManyVersion, MaxObjectID FROM DBINFO"),
            "00000000000017d4|" + std::to_string(0x20000000 + 16777216 + 185));
}

TEST_F(VersionVectorRoutines, PropertyMapWorkTableComesAndGoes) {
  Rows("SELECT * FROM propertyidmapper_create_propertyidmap_table()");
  Rows("SELECT * FROM propertyidmapper_insert_propertyidmap_record(?, ?, ?, ?)", {std::string("Name's"), 1, 2, 3});
  EXPECT_EQ(Rows("SELECT PropertyName, SiteID, AnalysisID, PropertyID FROM PROPERTYIDMAP"), "Name's|1|2|3");
  Rows("SELECT * FROM propertyidmapper_clean_propertyidmap_table()");
  EXPECT_EQ(Rows("SELECT count(*) FROM PROPERTYIDMAP"), "0");
  Rows("SELECT * FROM propertyidmapper_drop_propertyidmap_table()");
  EXPECT_EQ(Rows("SELECT to_regclass('dbo.propertyidmap') IS NULL"), "1");
}

TEST_F(VersionVectorRoutines, AnalysisPropertyMapOfLatestContentInAStampWindow) {
  Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, SubscriptionMode, "
      "SubscribeSMIME, UnsubscribeSMIME, ModificationTime, OldSiteID, IsDeleted, EULAAccepted, HasEULA, IsUpgraded, "
      "ManyVersion) VALUES (1, 'u1', 'ActionSite', 'ActionSite', '', 0, '', '', localtimestamp, 10, 0, 0, 0, 0, '\\x'), "
      "(7, 'u7', 'External', 'External', '', 0, '', '', localtimestamp, 70, 0, 0, 0, 0, '\\x')");
  const auto object = [this](int id, const std::string& version, int contentType, const std::string& fields) {
    Rows("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, "
         "Sitename, Fields) VALUES (?, 0, ?, 0, localtimestamp, 'u', ?, 'ActionSite', ?)",
         {id, HexBytes{version}, contentType, BytesOf("<Object>" + fields + "</Object>")});
  };
  const auto field = [](const std::string& name, const std::string& contents) {
    return "<Fields><Name>" + name + "</Name><Number>0</Number><Contents>" + contents + "</Contents></Fields>";
  };
  Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) SELECT 'ActionSite', n, 0, "
      "'\\x02', '\\x01' FROM generate_series(100, 104) n");
  object(104, "02", 5, "");  // changed before the window
  const std::int64_t start = std::stoll(Rows("SELECT * FROM get_LastUsedSequence()")) + 1;
  // Imported from a site's analysis, and overriding its own property.
  object(100, "02", 5,
         field("SourceSiteID", "70") + field("SourceTemplateID", "5") + field("SourceQuestionID", "3") +
             field("IsPropertyOverride", "Yes"));
  object(101, "02", 5, field("SourceSiteID", "70"));
  object(102, "01", 5, "");  // an older version
  object(102, "02", 5, field("IsPropertyOverride", "Yes"));
  object(103, "02", 1, "");  // not an analysis
  const std::string end = Rows("SELECT * FROM get_LastUsedSequence()");
  EXPECT_EQ(Rows("SELECT * FROM getAnalysisPropertyMap(?, ?) ORDER BY 1, 2", {start, std::stoll(end)}),
            "100|7|5|3\n101|1|101|1");
  EXPECT_EQ(Rows("SELECT count(*) FROM getAnalysisPropertyMap(?, ?)", {std::int64_t{0}, std::stoll(end)}), "3");
}

// Writes a stamped row and returns its stamp.
std::int64_t WriteAdminField(DatabaseConnection& connection, const std::string& name) {
  return std::stoll(RunRoutineStatement(connection,
                                        "INSERT INTO ADMINFIELDS (FieldName, FieldContents) VALUES (?, 'x') "
                                        "RETURNING Sequence",
                                        {name}));
}

std::int64_t Watermark(DatabaseConnection& connection) {
  return std::stoll(RunRoutineStatement(connection, "SELECT * FROM get_LastUsedSequence()"));
}

TEST_F(VersionVectorRoutines, WatermarkRepeatsUntilARowIsWritten) {
  const std::int64_t first = Watermark(*connection_);
  EXPECT_EQ(Watermark(*connection_), first);
  const std::int64_t stamp = WriteAdminField(*connection_, "a");
  EXPECT_GT(stamp, first);
  EXPECT_EQ(Watermark(*connection_), stamp);
  EXPECT_EQ(Watermark(*connection_), stamp);
}

TEST_F(VersionVectorRoutines, WatermarkStaysBelowAnOpenTransactionSoALateCommitIsNotSkipped) {
  const std::unique_ptr<DatabaseConnection> late = Connect();
  const std::unique_ptr<DatabaseConnection> early = Connect();
  const std::int64_t start = Watermark(*connection_);

  // The late writer stamps first and commits last; its stamps lie below the
  // early writer's.
  ODBCTransaction lateTransaction(late->GetODBCConnection());
  const std::int64_t lateStamp = WriteAdminField(*late, "late");
  const std::int64_t lateSecondStamp = WriteAdminField(*late, "late 2");
  const std::int64_t earlyStamp = WriteAdminField(*early, "early");
  EXPECT_LT(lateStamp, earlyStamp);

  // A reader of changes since the start stops below the open transaction.
  const std::int64_t during = Watermark(*connection_);
  EXPECT_LT(during, lateStamp);
  EXPECT_GE(during, start);
  const std::string range = "SELECT FieldName FROM ADMINFIELDS WHERE Sequence > ? AND Sequence <= ? ORDER BY Sequence";
  EXPECT_EQ(Rows(range, {start, during}), "");

  lateTransaction.Commit();
  const std::int64_t after = Watermark(*connection_);
  EXPECT_GE(after, earlyStamp);
  EXPECT_GE(after, lateSecondStamp);
  // The next range, read from where the last one stopped, holds every row.
  EXPECT_EQ(Rows(range, {during, after}), "late\nlate 2\nearly");
}

TEST_F(VersionVectorRoutines, WatermarkIgnoresRolledBackWritersAndKeepsTheirSequenceUnused) {
  const std::unique_ptr<DatabaseConnection> writer = Connect();
  {
    ODBCTransaction transaction(writer->GetODBCConnection());
    WriteAdminField(*writer, "gone");
    EXPECT_LT(Watermark(*connection_), Watermark(*writer) + 1);
    transaction.Rollback();
  }
  const std::int64_t stamp = WriteAdminField(*connection_, "kept");
  EXPECT_EQ(Watermark(*connection_), stamp);
  // A second transaction on the same connection takes the lock again.
  {
    ODBCTransaction transaction(writer->GetODBCConnection());
    const std::int64_t open = WriteAdminField(*writer, "open");
    EXPECT_LT(Watermark(*connection_), open);
    transaction.Commit();
  }
  EXPECT_EQ(Rows("SELECT count(*) FROM ADMINFIELDS"), "2");
}

}  // namespace
