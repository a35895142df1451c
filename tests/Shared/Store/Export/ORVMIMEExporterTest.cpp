#include "Shared/Store/Export/ORVMIMEExporter.h"

#include "Shared/Database/Certificates/CertificateStoreCollection.h"
#include "Shared/Database/Queries/ActionSiteDocuments.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509CRL.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Store/Export/RowSignatureCheck.h"
#include "tests/Shared/Sites/SigningTestDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

TEST(FormatObjectIDTest, ServerPartPrefixedWhenAskedOrPresent) {
  const struct {
    std::uint32_t id;
    bool prefixed;
    const char* text;
  } cases[] = {
      {1234, false, "1234"},
      {1234, true, "00-1234"},
      {(2u << 24) | 16, false, "02-16"},
      {(2u << 24) | 16, true, "02-16"},
      {(31u << 24) | 5, false, "31-5"},
      // The bank bits above the server part stay in the local part.
      {(3u << 29) | 1, false, "1610612737"},
      {(3u << 29) | 1, true, "00-1610612737"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatObjectID(c.id, c.prefixed).View(), c.text) << c.id;
}

// Refuses the operator rows named; records the signatures it was shown.
class RowSignatures : public RowSignatureCheck {
public:
  bool IsManagementRightsRowSigned(const StoredSiteDocument& row) override {
    shown[row.id] = row.signedData.ToStdString();
    return refused.count(row.id) == 0;
  }
  std::set<std::uint32_t> refused;
  std::map<std::uint32_t, std::string> shown;
};

class ORVMIMEExporterTest : public SigningTestDatabase {
protected:
  void SetUp() override {
    SigningTestDatabase::SetUp();
    masthead = GetDatabaseMasthead(*connection_);
    work_ = FileLocation(UTF8Ref(directory_.Join("work")));
    work_.CreateDirectory();
    Run("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, SubscriptionMode, "
        "SubscribeSMIME, UnsubscribeSMIME, ModificationTime, IsDeleted, EULAAccepted, HasEULA, IsUpgraded, "
        "ManyVersion) VALUES (-1, 'http://site.test:52311/cgi-bin/actionsite', 'ActionSite', 'ActionSite', '', 0, "
        "'', '', now(), 0, 0, 0, 0, '')");
  }

  static std::string Hex(const std::string& bytes) {
    return HashData(ConstData(bytes), DigestByName(UTF8Ref("sha256"))).ToHexStdString();
  }
  // A file object of the custom site, stored in two versions with its body;
  // its signed document states the digest of `signedBody`.
  DatabaseObject AddSiteFile(std::uint32_t id, const std::string& name, const std::string& body,
                             const std::string& signedBody, const std::string& customSite) {
    DatabaseObject object;
    object.ID = id;
    object.ContentType = DatabaseObject::SiteFileType;
    object.Sitename.Assign(UTF8Ref("ActionSite"));
    object.Name.Assign(UTF8Ref(name));
    object.FirstVersion = ManyVersion({0, 0, 0, 3});
    object.LatestVersion = ManyVersion({0, 0, 0, 9});
    object.CreationTime = 1'700'000'000'000'000;
    object.SetField(UTF8Ref("IsCustomFile"), UTF8Ref("Yes"));
    object.SetField(UTF8Ref("IsClientFile"), UTF8Ref("Yes"));
    if (!customSite.empty()) object.SetField(UTF8Ref("CustomSiteName"), UTF8Ref(customSite));
    object.SetField(UTF8Ref("SMIME"),
                    UTF8Ref(MastheadTest::SignBySite("x-orv-file-hash: sha256," + Hex(signedBody) +
                                                     "\r\nContent-Type: text/plain\r\n\r\n" + name)));
    const std::string key = std::to_string(id);
    Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES ('ActionSite', " + key +
        ", 0, decode('00000000000000000000000000000009', 'hex'), decode('00000000000000000000000000000003', 'hex'))");
    Run("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, Name, "
        "Sitename, Fields) VALUES (" + key + ", 0, decode('00000000000000000000000000000009', 'hex'), 0, "
        "'2023-11-14 22:13:20', 'alice', 2, '" + name + "', 'ActionSite', convert_to('" +
        std::string(DatabaseObject::SerializeFieldsXML(object.Fields).View()) + "', 'UTF8'))");
    Run("INSERT INTO BLOBFIELDS (Sitename, ID, IsRemedo, Version, FieldName, FieldNumber, FieldContents) VALUES "
        "('ActionSite', " + key + ", 0, decode('00000000000000000000000000000009', 'hex'), '__BLOB', 0, "
        "convert_to('" + body + "', 'UTF8'))");
    objects_[{static_cast<std::int32_t>(id), false}] = object;
    return object;
  }

  ManyVersion Export(const PropagationSite& site) {
    CertificateStoreCollection stores;
    GetCertificateStoreCollectionFilter keepAll;
    GetCertificateStoreCollection(*connection_, stores, keepAll);
    exporter_ = std::make_unique<ORVMIMEExporter>(masthead, site, *connection_, epoch_, work_, objects_, content_,
                                                  actions_, ManyVersion({0, 0, 0, 5}), stores, signing_,
                                                  rowSignatures_);
    return exporter_->ExportMIME();
  }
  std::set<std::string> Files() {
    std::set<std::string> names;
    for (FileLoop loop(work_); loop.HasCurrent(); loop.Next()) names.insert(std::string(loop.CurrentName().View()));
    return names;
  }
  std::string Read(const std::string& name) { return ReadFileBytes(FileLocation(work_, UTF8Ref(name))); }

  Masthead masthead;
  FileLocation work_;
  ActionSiteObjectMap objects_;
  ActionSiteContentCache content_;
  LiveActionCache actions_;
  ExportSigningContext signing_;
  RowSignatures rowSignatures_;
  DateTime epoch_{1'600'000'000'000'000, TimeZone(0)};
  std::unique_ptr<ORVMIMEExporter> exporter_;
};

TEST_F(ORVMIMEExporterTest, ACustomSiteGetsItsOwnFilesAndCertificates) {
  StoreCertificate("operator");
  Run("INSERT INTO SITE_SUPPORTING_CERTIFICATES (SiteType, SiteTag, SHA1Hash) SELECT 2, 'Patches', SHA1Hash FROM "
      "CERTIFICATES");
  AddSiteFile(0x100, "notes.txt", "note body", "note body", "patches");  // the name's case does not matter
  AddSiteFile(0x101, "other.txt", "other body", "other body", "Other");
  AddSiteFile(0x102, "master.txt", "master body", "master body", "");
  AddSiteFile(0x103, "deleted.txt", "gone", "gone", "Patches");
  objects_[{0x103, false}].ParentID = 1;

  const ManyVersion source = Export(PropagationSite::CustomSite(CustomSiteName(UTF8Ref("Patches"))));

  const std::string certificateFile =
      CertificateSHA1Hash(TestPKI::LoadCertificate("operator").get()).ToHexStdString() + "_crt.dat";
  EXPECT_EQ(Files(), (std::set<std::string>{"notes.txt", certificateFile, "CertStore.dat"}));
  EXPECT_EQ(Read("notes.txt"), "note body");
  EXPECT_EQ(Read(certificateFile), CertificatePEMText(TestPKI::LoadCertificate("operator").get()));
  EXPECT_EQ(X509StackFromDER(ConstData(Read("CertStore.dat"))).Count(), 1);
  EXPECT_EQ(source.ToText().View(), "0,0,0,9");
  const auto& versions = exporter_->FileVersions();
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(versions.at("notes.txt").creationVersions.ToText().View(), "0,0,0,3");
  EXPECT_EQ(versions.at("notes.txt").modified, 1'700'000'000'000'000);
}

TEST_F(ORVMIMEExporterTest, AFileThatNoLongerMatchesItsSignedDigestFailsTheSite) {
  AddSiteFile(0x100, "notes.txt", "changed body", "note body", "Patches");
  try {
    Export(PropagationSite::CustomSite(CustomSiteName(UTF8Ref("Patches"))));
    FAIL() << "no failure";
  } catch (const ExceptionPL& error) {
    EXPECT_NE(std::string(error.what()).find("Encountered at least one error propagating site "), std::string::npos)
        << error.what();
  }
}

TEST_F(ORVMIMEExporterTest, TheMasterActionSiteTakesItsOwnContentAndTheDeploymentDocuments) {
  AddSiteFile(0x100, "custom.txt", "custom", "custom", "Patches");
  AddSiteFile(0x101, "master.txt", "master", "master", "");
  // Operator 9's row does not pass the row signature check.
  for (const auto& [id, rights] : {std::pair{"7", "'rights of seven'"}, {"8", "NULL"}, {"9", "'rights of nine'"}})
    Run(std::string("INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, "
                    "UnmanagedAssetPrivilege, IsMaster, CustomContent, PasswordLastChanged, CanCreateActions, "
                    "PostActionBehavior, ActionScriptCommands, CanLock, CanSendMultipleRefresh, CanSubmitQueries, "
                    "ConsoleLogin, APILogin, WebUILogin, ManagementRightsSMIME, ManagementRightsModified, "
                    "SignedData) VALUES ('op") + id + "', 'op" + id + "', now(), now(), " + id +
        ", 0, 0, 0, now(), 0, 0, 0, 0, 0, 0, 0, 0, 0, " + rights + ", '2021-01-02 03:04:05', 'signature " + id + "')");
  rowSignatures_.refused = {9};
  Export(PropagationSite::MasterActionSite());
  EXPECT_EQ(rowSignatures_.shown, (std::map<std::uint32_t, std::string>{{7, "signature 7"}, {9, "signature 9"}}));
  EXPECT_EQ(Files(), (std::set<std::string>{"master.txt", "ActionSite.aqdm", "Management rights for user 7.qdx",
                                            "ActionSiteEpoch.txt", "CertStore.dat"}));
  EXPECT_EQ(Read("Management rights for user 7.qdx"), "rights of seven");
  const FileVersionRecord& rights = exporter_->FileVersions().at("Management rights for user 7.qdx");
  EXPECT_EQ(rights.creationVersions.ToText().View(), "0,0,0,5");
  EXPECT_EQ(rights.modified, DateTime(Date(2, 1, 2021), TimeOfDay(3, 4, 5), TimeZone(0)).MicrosecondsSinceEpoch());
  EXPECT_EQ(X509StackFromDER(ConstData(Read("CertStore.dat"))).Count(), 0);
  EXPECT_EQ(Read("ActionSiteEpoch.txt"), "13 Sep 2020 12:26:40");
}

TEST_F(ORVMIMEExporterTest, RevokedComputerCertificatesTravelAsAListSignedByTheServer) {
  const AutoX509 certificate = TestPKI::LoadCertificate("operator");
  const AutoEVPKey key = TestPKI::LoadKey("operator");
  signing_ = ExportSigningContext{certificate.get(), nullptr, key.get(), true};
  Export(PropagationSite::MasterActionSite());
  EXPECT_EQ(Files().count("ComputersRevoked.crl"), 0u);  // nothing revoked

  RevokeComputer12();
  work_.DeleteTree();
  work_.CreateDirectory();
  Export(PropagationSite::MasterActionSite());
  const AutoX509CRL crl = ReadCRL(ConstData(Read("ComputersRevoked.crl")));
  EXPECT_EQ(Crypto::X509_NAME_cmp(Crypto::X509_CRL_get_issuer(crl.get()), Crypto::X509_get_subject_name(certificate.get())), 0);
  EXPECT_EQ(exporter_->FileVersions().at("ComputersRevoked.crl").modified,
            DateTime(Date(4, 3, 2022), TimeOfDay(5, 6, 7), TimeZone(0)).MicrosecondsSinceEpoch());
}

}  // namespace
