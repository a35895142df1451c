// The writers of sites, listings, custom sites, certificates, actions,
// uploads, visibility, registrations, mailboxes and settings, each checked by
// the rows it leaves. The database is server 0, so a fresh version vector is
// 00000001 and each change adds 1 to it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Database/Schema/Writers.h"
#include "tests/Shared/Database/Schema/SessionRoutineTest.h"

namespace {

class Writers : public SessionRoutineTest {
 protected:
  void SetUp() override {
    SessionRoutineTest::SetUp();
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 0, now())");
  }

  std::string Subscribe(int siteID, const std::string& url, const std::string& name, const std::string& lastModified,
                        const std::string& zeroTime = "1900-01-01 00:00:00") {
    return Rows("SELECT * FROM site_subscribe(?, ?, ?, ?, ?, ?, ?, ?, " + Times(lastModified, zeroTime) + ")",
                {Int(siteID), Text(url), Text(name), Text("masthead " + name), Int(2), Text("sub"), Text("unsub"),
                 Bytes("0a0b")});
  }
  // The last two parameters of the site writers, the time the caller saw and
  // its zero time, as literals.
  static std::string Times(const std::string& seen, const std::string& zero) {
    return "timestamp '" + seen + "', timestamp '" + zero + "'";
  }
};

TEST_F(Writers, SubscribingInsertsANewSiteAndRespectsTheOptimisticLock) {
  EXPECT_EQ(Subscribe(5, "http://content/patches", "patches", "2020-01-01 00:00:00"), "1");
  EXPECT_EQ(Subscribe(1, "http://root/actionsite", "ActionSite", "2020-01-01 00:00:00"), "1");
  EXPECT_EQ(
      Rows(
          "SELECT SiteID, Sitename, UndecoratedSitename, Masthead, SubscriptionMode, SubscribeSMIME, UnsubscribeSMIME, "
          "SubscriptionGroup, IsDeleted, IsUpgraded, EULAAccepted, HasEULA, ManyVersion, OriginServerID, "
          "abs(extract(epoch FROM ModificationTime - timezone('UTC', now()))) < 60 FROM SITENAMEMAP ORDER BY 1"),
      "1|ActionSite|ActionSite|masthead ActionSite|2|sub|unsub|0a0b|0|0|0|0|00000001|NULL|1\n"
      "5|patches__0|patches|masthead patches|2|sub|unsub|0a0b|0|0|0|0|00000001|NULL|1");

  Run("UPDATE SITENAMEMAP SET ModificationTime = '2026-06-01 12:00:00.250', IsDeleted = 1, OriginServerID = 3 WHERE "
      "SiteID = 5");
  // A stale time changes nothing and inserts nothing; the caller reads the site's ID.
  EXPECT_EQ(Subscribe(6, "http://content/patches", "patches", "2026-06-01 12:00:01"), "0");
  EXPECT_EQ(Rows(std::string(PostgreSQLSubscribedSiteIDs), {Text("http://content/patches")}), "5");
  EXPECT_EQ(Rows("SELECT count(*), max(IsDeleted) FROM SITENAMEMAP WHERE SiteURL = 'http://content/patches'"), "1|1");
  // Milliseconds do not count; the zero time switches the test off.
  EXPECT_EQ(Subscribe(6, "http://content/patches", "patches", "2026-06-01 12:00:00.900"), "1");
  EXPECT_EQ(Rows("SELECT IsDeleted, ManyVersion, OriginServerID FROM SITENAMEMAP WHERE SiteID = 5"), "0|00000002|NULL");
  EXPECT_EQ(Subscribe(6, "http://content/patches", "patches", "1900-01-01 00:00:00"), "1");
  EXPECT_EQ(Rows("SELECT ManyVersion FROM SITENAMEMAP WHERE SiteID = 5"), "00000003");
}

TEST_F(Writers, UnsubscribingUpdatingAndVersioningASite) {
  Subscribe(5, "http://content/patches", "patches", "2020-01-01 00:00:00");
  Run("UPDATE SITENAMEMAP SET ModificationTime = '2026-06-01 12:00:00', OriginServerID = 2 WHERE SiteID = 5");
  // A masthead update keeps the origin.
  Call("site_update", {Int(5), Text("http://content/patches"), Text("patches"), Text("new masthead"), Text("tag")});
  EXPECT_EQ(Rows("SELECT Masthead, ManyVersion, OriginServerID FROM SITENAMEMAP WHERE SiteID = 5"),
            "new masthead|00000002|2");
  Call("site_update", {Int(7), Text("http://content/other"), Text("other"), Text("m"), Text("tag")});
  EXPECT_EQ(Rows("SELECT Sitename, SubscriptionMode, SubscribeSMIME, UnsubscribeSMIME, IsDeleted, HasEULA, ManyVersion "
                 "FROM SITENAMEMAP WHERE SiteID = 7"),
            "other__0|1|||1|0|00000001");

  const std::string stored = Rows("SELECT ModificationTime FROM SITENAMEMAP WHERE SiteID = 5");
  const std::string updateVersion = "SELECT * FROM site_updateVersion(?, ?, ?, ?, ?, ?, ?, ?, ";
  Rows(updateVersion + Times("2020-01-01 00:00:00", "1900-01-01 00:00:00") + ")",
       {Int(5), Int(12), Text("Patches"), Int(1), Bytes("ff"), Int(3), Text("s2"), Text("u2")});
  EXPECT_EQ(Rows("SELECT Sitename FROM SITENAMEMAP WHERE SiteID = 5"), "patches__0");
  Rows(updateVersion + Times(stored, "1900-01-01 00:00:00") + ")",
       {Int(5), Int(12), Text("Patches"), Int(1), Bytes("ff"), Int(3), Text("s2"), Text("u2")});
  EXPECT_EQ(Rows("SELECT Sitename, DisplayName, HasEULA, SiteData, SubscriptionMode, SubscribeSMIME, UnsubscribeSMIME, "
                 "ManyVersion, OriginServerID FROM SITENAMEMAP WHERE SiteID = 5"),
            "patches__12|Patches|1|ff|3|s2|u2|00000003|NULL");

  // The zero time switches the lock off.
  Rows("SELECT * FROM site_unsubscribe(?, ?, ?, " + Times("2020-01-01 00:00:00", "2020-01-01 00:00:00") + ")",
       {Text("http://content/patches"), Text("bye"), Text("last masthead")});
  EXPECT_EQ(Rows("SELECT IsDeleted, SubscribeSMIME, UnsubscribeSMIME, Masthead, ManyVersion FROM SITENAMEMAP WHERE "
                 "SiteID = 5"),
            "1||bye|last masthead|00000004");
}

TEST_F(Writers, SiteListingsAreNumberedStoredAndPropagatedOnce) {
  EXPECT_EQ(Rows("SELECT sitelisting_nextVersion(?)", {Text("tag")}), "1");
  Call("sitelisting_insert", {Text("tag"), Int(1), Bytes("00000001"), Bytes("AA"), Bytes("BB")});
  EXPECT_EQ(Rows("SELECT sitelisting_nextVersion(?)", {Text("tag")}), "2");
  Call("sitelisting_insert", {Text("tag"), Int(2), Bytes("00000002"), Bytes("AC"), Bytes("BC")});
  // Another server's listing of the same tag is a row of its own.
  Run("INSERT INTO SITE_LISTINGS (SiteTag, Version, ManyVersion, Listing, Fullsite, OriginServerID) VALUES "
      "('tag', 7, decode('0000000000000003', 'hex'), decode('01', 'hex'), decode('02', 'hex'), 1)");
  EXPECT_EQ(Rows("SELECT * FROM sitelisting_fetchNew() ORDER BY 3"),
            "tag|2|0|00000002|ac|bc\ntag|7|1|0000000000000003|01|02");
  Call("sitelisting_setPropagated", {Text("tag"), Int(0), Bytes("00000002")});
  Call("sitelisting_setPropagated", {Text("tag"), Int(1), Bytes("0000000000000002")});
  EXPECT_EQ(Call("sitelisting_fetchNew"), "tag|7|1|0000000000000003|01|02");
  Call("sitelisting_setPropagated", {Text("tag"), Int(1), Bytes("0000000000000003")});
  EXPECT_EQ(Call("sitelisting_fetchNew"), "");
  EXPECT_EQ(Rows("SELECT count(*) FROM SITE_LISTINGS_PROPAGATED"), "2");
}

TEST_F(Writers, CustomSitesAreCreatedRevivedUpdatedAndDeleted) {
  Call("custom_site_create", {BigInt(4294967297), Text("mine"), Text("D1"), Int(2)});
  EXPECT_EQ(
      Rows("SELECT SiteID, CreatorUserID, IsGloballyReadable, SiteDescription, DomainID, SubscriptionMode, IsDeleted, "
           "SubscribeSMIME, ManyVersion FROM CUSTOM_SITES"),
      "4294967297|2|0||D1|1|0|NULL|00000001");
  // A live site of the name stays as it is.
  EXPECT_THROW(Call("custom_site_create", {BigInt(4294967298), Text("mine"), Text("D1"), Int(3)}), ODBCException);

  Call("custom_site_update",
       {Text("mine"), Int(1), Text("about"), Text("D2"), Int(2), Text("s"), Text("u"), Bytes("01")});
  EXPECT_EQ(
      Rows("SELECT IsGloballyReadable, SiteDescription, DomainID, SubscriptionMode, SubscribeSMIME, UnsubscribeSMIME, "
           "SubscriptionGroup, ManyVersion FROM CUSTOM_SITES"),
      "1|about|D2|2|s|u|01|00000002");
  Call("custom_site_delete", {Text("mine"), Text("gone")});
  EXPECT_EQ(Rows("SELECT IsDeleted, SubscribeSMIME, UnsubscribeSMIME, ManyVersion FROM CUSTOM_SITES"),
            "1||gone|00000003");

  Run("UPDATE CUSTOM_SITES SET OriginServerID = 4");
  Call("custom_site_create", {BigInt(4294967299), Text("mine"), Text("D3"), Int(5)});
  EXPECT_EQ(
      Rows("SELECT SiteID, CreatorUserID, IsGloballyReadable, SiteDescription, DomainID, SubscriptionMode, IsDeleted, "
           "SubscribeSMIME, UnsubscribeSMIME, SubscriptionGroup, ManyVersion, OriginServerID FROM CUSTOM_SITES"),
      "4294967299|5|0||D3|1|0|NULL|NULL|NULL|00000004|4");
}

TEST_F(Writers, WebInterfaceSitesAndCertificatesAreUpdatedOrInserted) {
  Call("webui_site_subscribe", {Int(1), Text("http://a"), Text("one"), Text("m1")});
  Run("UPDATE WEBUI_SITES SET IsDeleted = 1, OriginServerID = 2");
  Call("webui_site_subscribe", {Int(1), Text("http://b"), Text("uno"), Text("m2")});
  EXPECT_EQ(Rows("SELECT ID, URL, Name, Masthead, IsDeleted, ManyVersion, OriginServerID FROM WEBUI_SITES"),
            "1|http://b|uno|m2|0|00000002|NULL");

  Call("update_webui_certificate", {Text("host"), Int(1), Bytes("C1")});
  Run("UPDATE WEBUI_CERTIFICATES SET IsRevoked = 1, RevokedTime = now()");
  Call("update_webui_certificate", {Text("host"), Int(2), Bytes("C2")});
  EXPECT_EQ(Rows("SELECT Host, Serial, Certificate, IsRevoked, RevokedTime FROM WEBUI_CERTIFICATES"),
            "host|2|c2|0|NULL");
}

TEST_F(Writers, CertificatesSetAnOperatorsPublisherCertificateOnlyOnce) {
  Run("INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, "
      "UnmanagedAssetPrivilege, "
      "IsMaster, CustomContent, PasswordLastChanged, CanCreateActions, PostActionBehavior, ActionScriptCommands, "
      "CanLock, "
      "CanSendMultipleRefresh, CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin) VALUES "
      "('alice', 'alice', now(), now(), 2, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1), "
      "('bob', 'bob', now(), now(), 3, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1)");
  const std::string first(40, 'A');
  const std::string second(40, 'B');
  Call("certificates_addCertificate", {Bytes(first), Text("CN=a"), Text("CN=ca"), Int(1), Text("alice"), Bytes("30")});
  Call("certificates_addCertificate", {Bytes(second), Text("CN=b"), Text("CN=ca"), Int(2), Text("alice"), Bytes("31")});
  // A stored certificate still becomes the publisher certificate of an operator without one.
  Call("certificates_addCertificate", {Bytes(first), Text("CN=other"), Text("CN=x"), Int(9), Text("bob"), Bytes("32")});
  Call("certificates_addCertificate", {Bytes(second), Text("CN=b"), Text("CN=ca"), Int(2), Null(), Bytes("31")});
  EXPECT_EQ(Rows("SELECT Username, PublisherCertSHA1Hash = decode(repeat('AA', 20), 'hex'), ManyVersion FROM USERINFO "
                 "ORDER BY 1"),
            "alice|1|00000001\nbob|1|00000001");
  EXPECT_EQ(Rows("SELECT Subject, SerialNumber, Certificate, ManyVersion FROM CERTIFICATES ORDER BY 1"),
            "CN=a|1|30|00000001\nCN=b|2|31|00000001");
  Call("certificates_updateRevocations", {Bytes(first), Bytes("0102")});
  EXPECT_EQ(Rows("SELECT Subject, Revocations, ManyVersion FROM CERTIFICATES ORDER BY 1"),
            "CN=a|0102|00000002\nCN=b|NULL|00000001");

  for (int i = 0; i < 2; ++i) Call("certificates_addSupportingCertificate", {Int(1), Text("site"), Bytes(first)});
  Call("certificates_addSupportingCertificate", {Int(2), Text("site"), Bytes(first)});
  EXPECT_EQ(Rows("SELECT SiteType, SiteTag, IsDeleted FROM SITE_SUPPORTING_CERTIFICATES ORDER BY 1"),
            "1|site|0\n2|site|0");
}

TEST_F(Writers, ActionFlagsAreCreatedOnceAndMarkedDeleted) {
  Call("action_create", {Int(201), Int(2), Int(1)});
  EXPECT_EQ(Rows("SELECT ActionID, IssuerID, IsDeleted, TargetingMethod, ManyVersion FROM ACTION_FLAGS"),
            "201|2|0|1|00000001");
  EXPECT_THROW(Call("action_create", {Int(201), Int(3), Int(0)}), ODBCException);
  Run("UPDATE ACTION_FLAGS SET OriginServerID = 1");
  Call("action_delete", {Int(201)});
  EXPECT_EQ(Rows("SELECT IsDeleted, ManyVersion, OriginServerID FROM ACTION_FLAGS"), "1|00000002|NULL");
  Call("undelete_action", {Int(201)});
  EXPECT_EQ(Rows("SELECT IsDeleted, ManyVersion FROM ACTION_FLAGS"), "0|00000003");
}

TEST_F(Writers, UploadsAndTheirAvailabilityOnThisServer) {
  const std::string sha1(40, '1');
  const std::string sha256(64, '2');
  const std::string key(32, '3');
  Call("update_uploads",
       {Int(1), Text("file.bin"), BigInt(5000000000), Bytes(sha1), Bytes(sha256), Int(0), Bytes(key), Bytes(key)});
  EXPECT_EQ(
      Rows("SELECT BaseDirectory, FileName, FileSize, IsDeleted, ManyVersion, LastUpdateTime IS NOT NULL FROM UPLOADS"),
      "1|file.bin|5000000000|0|00000001|1");
  Call("update_uploads", {Int(1), Text("file.bin"), BigInt(7), Bytes(sha1), Null(), Int(1), Bytes(key), Bytes(key)});
  EXPECT_EQ(Rows("SELECT FileSize, SHA256Hash, IsDeleted, ManyVersion FROM UPLOADS"), "7|NULL|1|00000002");

  Run("UPDATE DBINFO SET ServerID = 1");
  // Hashes that match no upload: nothing is written.
  EXPECT_EQ(Rows("SELECT update_uploads_availability(?, ?, ?, ?, ?)",
                 {Int(1), Text("file.bin"), Bytes(std::string(40, '9')), Bytes(sha256), BigInt(10)}),
            "0");
  EXPECT_EQ(Rows("SELECT update_uploads_availability(?, ?, ?, ?, ?)",
                 {Int(1), Text("other.bin"), Bytes(sha1), Bytes(sha256), BigInt(10)}),
            "0");
  EXPECT_EQ(Rows("SELECT count(*) FROM UPLOADS_AVAILABILITY"), "0");
  // Either hash matching is enough; the upload's vector is copied as it is.
  EXPECT_EQ(Rows("SELECT update_uploads_availability(?, ?, ?, ?, ?)",
                 {Int(1), Text("file.bin"), Bytes(sha1), Bytes(sha256), BigInt(10)}),
            "1");
  Run("UPDATE UPLOADS_AVAILABILITY SET OriginServerID = 3");
  EXPECT_EQ(Rows("SELECT update_uploads_availability(?, ?, ?, ?, ?)",
                 {Int(1), Text("file.bin"), Bytes(std::string(40, '9')), Null(), BigInt(11)}),
            "1");
  EXPECT_EQ(Rows("SELECT ServerID, BaseDirectory, FileName, ChangeTime, ManyVersion, OriginServerID FROM "
                 "UPLOADS_AVAILABILITY"),
            "1|1|file.bin|11|00000002|NULL");
}

TEST_F(Writers, VisibilityRowsAreUpdatedOrInsertedWithTheirVersions) {
  const struct {
    const char* routine;
    std::initializer_list<RoutineParameter> hide;
    std::initializer_list<RoutineParameter> show;
    const char* rows;
  } cases[] = {
      {"update_remedo_visibility",
       {Int(2), Int(501), Int(0)},
       {Int(2), Int(501), Int(1)},
       "SELECT SiteID, RemedoID, IsVisible, ManyVersion FROM REMEDO_VISIBILITY"},
      {"update_user_remedo_visibility",
       {Text("alice"), Int(2), Int(501), Int(0)},
       {Text("alice"), Int(2), Int(501), Int(1)},
       "SELECT Username, SiteID, RemedoID, IsVisible, ManyVersion FROM USER_REMEDO_VISIBILITY"},
      {"update_external_site_visibility",
       {Int(2), Null(), Int(1), Int(0)},
       {Int(2), Null(), Int(1), Int(1)},
       "SELECT '[' || Username || ']', SiteID, AllOperators, IsVisible, ManyVersion FROM EXTERNAL_SITE_VISIBILITY"},
  };
  const char* expected[] = {"2|501|1|00000002", "alice|2|501|1|00000002", "[ ]|2|1|1|00000002"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].routine);
    Call(cases[i].routine, cases[i].hide);
    Call(cases[i].routine, cases[i].show);
    EXPECT_EQ(Rows(cases[i].rows), expected[i]);
  }
}

TEST_F(Writers, LiftingAPropertyExclusionRenewsTheStampsOfItsResults) {
  Run("INSERT INTO QUESTIONRESULTS (SiteID, AnalysisID, PropertyID, ComputerID, IsFailure, IsPlural, ResultsCount, "
      "ResultsText, "
      "ReportNumber) VALUES (2, 601, 1, 101, 0, 0, 1, 'a', 1), (2, 601, 2, 101, 0, 0, 1, 'b', 1)");
  Call("update_property_results_exclusions", {Int(2), Int(601), Int(1), Int(1)});
  EXPECT_EQ(Rows("SELECT Exclude, ManyVersion FROM PROPERTY_RESULTS_EXCLUSIONS"), "1|00000001");
  const std::int64_t excluded = Watermark();
  Call("update_property_results_exclusions", {Int(2), Int(601), Int(1), Int(1)});
  EXPECT_EQ(Rows("SELECT count(*) FROM QUESTIONRESULTS WHERE Sequence > ?", {BigInt(excluded)}), "0");
  Call("update_property_results_exclusions", {Int(2), Int(601), Int(1), Int(0)});
  EXPECT_EQ(Rows("SELECT Exclude, ManyVersion FROM PROPERTY_RESULTS_EXCLUSIONS"), "0|00000003");
  EXPECT_EQ(Rows("SELECT PropertyID, ResultsText FROM QUESTIONRESULTS WHERE Sequence > ?", {BigInt(excluded)}), "1|a");
}

TEST_F(Writers, RegistrationsAreNotRolledBackUnlessAllowed) {
  Call("insert_computer_registration",
       {Int(101), Int(0), Int(0), Int(0), Int(0), Int(1), Text("10.0.0.1"), Text("10.0.0.0/8"), Text("aa:bb"),
        Text("11.0"), Null(), Int(5), Text("aa:bb"), Text("hw")});
  EXPECT_EQ(
      Rows("SELECT ComputerID, IsWakeOnLANForwarder, IPAddress, RelayVersion, RegistrationSequence, "
           "ResendReportsRequired, "
           "LastGoodReportSequence, LastBadReportSequence, HardwareInfo, ManyVersion FROM COMPUTER_REGISTRATIONS"),
      "101|1|10.0.0.1|NULL|5|0|0|0|hw|00000001");
  EXPECT_THROW(Call("insert_computer_registration", {Int(101), Int(0), Int(0), Int(0), Int(0), Int(1), Text("10.0.0.1"),
                                                     Null(), Null(), Null(), Null(), Int(5), Null(), Null()}),
               ODBCException);
  const struct {
    int sequence;
    int allowRollback;
    const char* address;
    const char* changed;
    const char* stored;
  } cases[] = {
      {4, 0, "10.0.0.4", "0", "10.0.0.1|5"}, {5, 0, "10.0.0.5", "0", "10.0.0.1|5"},
      {6, 0, "10.0.0.6", "1", "10.0.0.6|6"}, {3, 1, "10.0.0.3", "1", "10.0.0.3|3"},
      {0, 0, "10.0.0.0", "1", "10.0.0.0|0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(Rows("SELECT update_computer_registration(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {Int(101), Int(7), Int(1), Int(0), Int(0), Int(0), Text(c.address), Null(), Null(), Text("11.1"),
                    Text("11.1"), Int(c.sequence), Null(), Null(), Int(c.allowRollback)}),
              c.changed);
    EXPECT_EQ(Rows("SELECT IPAddress, RegistrationSequence FROM COMPUTER_REGISTRATIONS"), c.stored);
  }
  EXPECT_EQ(Rows("SELECT update_computer_registration(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {Int(102), Int(7), Int(1), Int(0), Int(0), Int(0), Text("x"), Null(), Null(), Null(), Null(), Int(1),
                  Null(), Null(), Int(1)}),
            "0");
  EXPECT_EQ(Rows("SELECT ParentID, IsRelay, ManyVersion FROM COMPUTER_REGISTRATIONS"), "7|1|00000004");

  // Registrations of deleted computers must send their reports again.
  Run("INSERT INTO COMPUTERS (ComputerID, IsDeleted, LastReportTime, ReportNumber) VALUES (101, 1, now(), 1)");
  Run("UPDATE COMPUTER_REGISTRATIONS SET LastGoodReportSequence = 8, LastBadReportSequence = 9");
  Call("computer_registration_set_resend_report");
  EXPECT_EQ(Rows("SELECT ResendReportsRequired, LastGoodReportSequence, LastBadReportSequence, ManyVersion FROM "
                 "COMPUTER_REGISTRATIONS"),
            "1|0|0|00000005");
  Call("computer_registration_set_resend_report");
  EXPECT_EQ(Rows("SELECT ManyVersion FROM COMPUTER_REGISTRATIONS"), "00000005");
}

TEST_F(Writers, MailboxVersionsCountUpAndAreHandedOut) {
  EXPECT_EQ(Call("IncrementMailboxVersion", {Int(101)}), "00000001");
  Run("UPDATE MAILBOX_COMPUTERS SET OriginServerID = 2");
  EXPECT_EQ(Call("IncrementMailboxVersion", {Int(101)}), "00000002");
  EXPECT_EQ(Call("IncrementMailboxVersion", {Int(102)}), "00000001");
  EXPECT_EQ(Rows("SELECT ComputerID, Version, OriginServerID, Timestamp IS NOT NULL FROM MAILBOX_COMPUTERS ORDER BY 1"),
            "101|00000002|NULL|1\n102|00000001|NULL|1");
}

TEST_F(Writers, DatabaseIdentitySettingsAndWebData) {
  Call("update_dbinfo", {Text("9.5"), Int(3)});
  EXPECT_EQ(Rows("SELECT Version, ServerID, abs(extract(epoch FROM DatabaseEpoch - localtimestamp)) < 60 FROM DBINFO"),
            "9.5|3|1");
  Run("DELETE FROM DBINFO");
  Call("update_dbinfo", {Text("9.6"), Int(0)});
  EXPECT_EQ(Rows("SELECT Version, ServerID FROM DBINFO"), "9.6|0");

  Call("update_adminfields", {Text("Setting"), Text("one")});
  Run("UPDATE ADMINFIELDS SET IsDeleted = 1, OriginServerID = 2");
  // Setting names match without regard to case.
  Call("update_adminfields", {Text("SETTING"), Text("two")});
  EXPECT_EQ(Rows("SELECT FieldName, FieldContents, IsDeleted, ManyVersion, OriginServerID FROM ADMINFIELDS"),
            "Setting|two|0|00000002|NULL");

  Call("update_webui_data", {Text("app"), Text("key"), Bytes("01")});
  Run("UPDATE WEBUI_DATA SET IsDeleted = 1");
  Call("update_webui_data", {Text("app"), Text("key"), Bytes("02")});
  Call("update_webui_data", {Text("app"), Text("other"), Bytes("03")});
  EXPECT_EQ(Rows("SELECT App, Name, Value, IsDeleted, ManyVersion FROM WEBUI_DATA ORDER BY 2"),
            "app|key|02|0|00000002\napp|other|03|0|00000001");
}

TEST_F(Writers, TheWebInterfaceIsNotifiedOncePerTableUntilItTakesTheRequest) {
  Call("notify_webui_for_datasynch", {Text("ACTIONS"), BigInt(5)});
  Call("notify_webui_for_datasynch", {Text("ACTIONS"), BigInt(6)});
  Call("notify_webui_for_datasynch", {Text("DASHBOARDDATA"), BigInt(7)});
  EXPECT_EQ(Rows("SELECT TableName, Acquired, Sequence FROM webui.WEBUI_REQUEST_QUEUE ORDER BY 3"),
            "ACTIONS|0|5\nDASHBOARDDATA|0|7");
  Run("UPDATE webui.WEBUI_REQUEST_QUEUE SET Acquired = 1 WHERE TableName = 'ACTIONS'");
  Call("notify_webui_for_datasynch", {Text("ACTIONS"), BigInt(8)});
  EXPECT_EQ(Rows("SELECT TableName, Acquired, Sequence FROM webui.WEBUI_REQUEST_QUEUE ORDER BY 3"),
            "ACTIONS|1|5\nDASHBOARDDATA|0|7\nACTIONS|0|8");
}

// Two writers of one new row: the second waits for the first to commit and
// then updates the row it made, instead of failing on its key.
TEST_F(Writers, ConcurrentWritersOfOneNewRowBothSucceed) {
  const struct {
    const char* call;
    const char* row;
  } cases[] = {
      {"SELECT * FROM IncrementMailboxVersion(101)", "SELECT Version FROM MAILBOX_COMPUTERS"},
      {"SELECT * FROM update_adminfields('Setting', 'value')", "SELECT ManyVersion FROM ADMINFIELDS"},
      {"SELECT * FROM update_remedo_visibility(2, 501, 1)", "SELECT ManyVersion FROM REMEDO_VISIBILITY"},
      {"SELECT * FROM update_uploads(1, 'f', 1, NULL, NULL, 0, '\\x00'::bytea, '\\x00'::bytea)",
       "SELECT ManyVersion FROM UPLOADS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const std::unique_ptr<DatabaseConnection> first = Connect();
    const std::unique_ptr<DatabaseConnection> second = Connect();
    const std::string secondProcess = RunRoutineStatement(*second, "SELECT pg_backend_pid()");
    ODBCTransaction transaction(first->GetODBCConnection());
    RunRoutineStatement(*first, c.call);
    std::string secondError;
    std::thread secondWriter([&] {
      try {
        RunRoutineStatement(*second, c.call);
      } catch (const ODBCException& error) {
        secondError = error.what();
      }
    });
    // Commit once the second writer waits for the first's row.
    bool waited = false;
    for (int tries = 0; tries < 1000 && !waited; ++tries) {
      waited = Rows("SELECT count(*) FROM pg_stat_activity WHERE pid = " + secondProcess +
                    " AND wait_event_type = 'Lock'") == "1";
      if (!waited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    transaction.Commit();
    secondWriter.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(secondError, "");
    EXPECT_EQ(Rows(c.row), "00000002");
  }
}

}  // namespace
