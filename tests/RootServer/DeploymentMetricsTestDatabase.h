// A schema database for the deployment metrics tests: NOT NULL dropped from
// the tables the metrics read (so rows fill only the columns that matter), a
// machine hive of its own, and helpers for the action site's reserved
// properties and the stored results of computers.
#pragma once

#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Store/DatabaseObject.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <memory>
#include <string>
#include <vector>

class DeploymentMetricsTestDatabase : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("DO $$ DECLARE r record; BEGIN FOR r IN SELECT table_name, column_name FROM information_schema.columns "
        "WHERE table_schema = 'dbo' AND table_name IN ('sitenamemap', 'userinfo', 'sites', 'computers', "
        "'webui_certificates', 'action_defs', 'replication_servers', 'ldap_settings', 'saml_settings', "
        "'computer_sites', 'questionresults') AND is_nullable = 'NO' LOOP BEGIN EXECUTE format('ALTER TABLE "
        "dbo.%I ALTER COLUMN %I DROP NOT NULL', r.table_name, r.column_name); EXCEPTION WHEN others THEN NULL; "
        "END; END LOOP; END $$");
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(sql); }

  std::string Scalar(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(sql);
    return statement.Fetch() ? statement.GetStringColumn(1).ToStdString() : std::string("<none>");
  }

  void AddSite(int siteID, const std::string& name, const std::string& url) {
    Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, SubscriptionMode, "
        "SubscribeSMIME, UnsubscribeSMIME, ModificationTime, IsDeleted, EULAAccepted, HasEULA, IsUpgraded, "
        "ManyVersion) VALUES (" + std::to_string(siteID) + ", '" + url + "', '" + name + "', '" + name +
        "', '', 1, '', '', now(), 0, 0, 0, 0, decode('00', 'hex'))");
  }

  // The action site (site 1) with the reserved properties the relay tree
  // reads, reserved number n as analysis 100 + n.
  void AddActionSiteWithReservedProperties() {
    AddSite(1, "ActionSite", "http://root.example:52311/cgi-bin/ovhestral/actionsite.exe");
    for (const std::uint32_t number : {0u, 1u, 7u, 10u, 15u, 16u}) {
      const std::string id = std::to_string(100 + number);
      const std::string name(ORVRetrievedProperties::ReservedMap().at(number).name);
      Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES ('ActionSite', " + id +
          ", 0, decode('01', 'hex'), decode('01', 'hex'))");
      Run("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, "
          "Name, Sitename, Fields) VALUES (" + id + ", 0, decode('01', 'hex'), 0, now(), 'master', 5, '" + name +
          "', 'ActionSite', decode('" + ReservedFieldsHex() + "', 'hex'))");
    }
  }

  // A stored result of reserved property `number` (see above).
  void AddResult(int computerID, std::uint32_t number, const std::string& text) {
    Run("INSERT INTO QUESTIONRESULTS (SiteID, AnalysisID, PropertyID, ComputerID, IsFailure, IsPlural, ResultsCount, "
        "ResultsText, ReportNumber) VALUES (1, " + std::to_string(100 + number) + ", 1, " +
        std::to_string(computerID) + ", 0, 0, 1, " + text + ", 1)");
  }

  std::unique_ptr<DatabaseConnection> connection_;
  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};

private:
  static std::string ReservedFieldsHex() {
    ContentField field;
    field.Number = 0;
    field.Name = AutoUString<UTF8>(UTF8Ref("IsReserved"));
    field.Contents = AutoUString<UTF8>(UTF8Ref("Yes"));
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    const AutoUString<UTF8> document = DatabaseObject::SerializeFieldsXML({field});
    for (const char c : document.Ref().View()) {
      hex += digits[static_cast<unsigned char>(c) >> 4];
      hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
  }
};
