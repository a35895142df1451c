#include "RootServer/MastheadCache.h"

#include "Relay/ServerTasks/StartupCryptoMode.h"
#include "RootServer/MastheadCryptoSettings.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Masthead/MastheadEncryptionCertificate.h"
#include "Shared/Portable/Masthead/MastheadStore.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/CipherListSetting.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "tests/Relay/FreshProcess.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using MastheadTest::MastheadEntity;
using MastheadTest::SignBySite;
using MastheadTest::SiteHeaders;

const std::string NamePart = "Content-Type: text/plain\n\nThe Test Site";

std::string SignedMasthead(const std::string& extraHeaders) {
  return SignBySite(MastheadEntity(SiteHeaders + extraHeaders, {NamePart}));
}

class MastheadCacheTest : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    RegistrarIs("action");
  }
  void TearDown() override {
    CipherListSetting::Set(UTF8Ref(""));
    Fixture::TearDown();
  }

  std::string FilePath() const { return directory_.Join("ActionSite.aqdm"); }
  void WriteFile(const std::string& text, long secondsAgo) const {
    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << text;
    // Distinct modification times, whatever the file system's resolution.
    const timespec times[2] = {{time(nullptr) - secondsAgo, 0}, {time(nullptr) - secondsAgo, 0}};
    ::utimensat(AT_FDCWD, FilePath().c_str(), times, 0);
  }
  std::string FileText() const {
    std::ifstream file(FilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  MastheadCache cache_{directory_.Location("ActionSite.aqdm")};
};

TEST_F(MastheadCacheTest, SettingsAreTheDefaultsUntilAFileIsReadAndFollowItsChanges) {
  const MastheadSettings none = GetMastheadSettings(cache_);
  EXPECT_EQ(none.port, 52311u);
  EXPECT_EQ(none.updateFrequencyIndex, 5);
  EXPECT_THROW(RefreshMastheadFromDisk(cache_), FileItemError);

  WriteFile(SignedMasthead("X-Remedo-Site-Update-Frequency: Week\nX-ORV-Require-TLS12: 1\n"), 20);
  EXPECT_EQ(GetMastheadSettings(cache_).updateFrequencyIndex, 7);
  EXPECT_TRUE(MastheadRequiresTLS12(cache_));
  EXPECT_EQ(GetMastheadGatherURL(cache_).Ref().ToStdString(), "http://site.test:52311/cgi-bin/site.pl");
  EXPECT_TRUE(MastheadStore::Instance().Contains(UTF8Ref("http://site.test:52311/cgi-bin/site.pl")));

  WriteFile(SignedMasthead("X-Remedo-Site-Update-Frequency: Hour\nX-Remedo-Site-Serial-Number: 42\n"), 10);
  EXPECT_EQ(GetMastheadSettings(cache_).updateFrequencyIndex, 2);
  EXPECT_EQ(GetMastheadSerialNumber(cache_), 42u);
  EXPECT_FALSE(MastheadRequiresTLS12(cache_));

  // A file that no longer verifies is refused and the cache keeps what it had.
  std::string altered = SignedMasthead("X-Remedo-Site-Update-Frequency: Hour\n");
  altered.replace(altered.find("Hour"), 4, "Week");
  WriteFile(altered, 5);
  EXPECT_ANY_THROW(GetMastheadSettings(cache_));
  EXPECT_EQ(CopyMasthead(cache_).Headers().serialNumber, 42u);
}

TEST_F(MastheadCacheTest, TheActionSiteFileIsFoundInTheStorageFolder) {
  ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("GlobalOptions"),
                      UTF8Ref("StoragePath"), UTF8Ref(""))
      .Write(UTF8Ref(directory_.Path()));
  EXPECT_EQ(GetActionSiteMastheadPath().Path().Ref().ToStdString(), FilePath());
  EXPECT_FALSE(IsFIPSRequiredByMastheadFile());

  WriteFile(SignedMasthead("X-ORV-Require-FIPS-Cryptography: 1\n"), 5);
  EXPECT_TRUE(IsFIPSRequiredByMastheadFile());
  // No encryption-certificate part: no certificate, and no failure.
  EXPECT_EQ(GetMastheadEncryptionCertificate(), nullptr);
}

// The masthead cache with a database of its own.
class MastheadCacheSyncTest : public MastheadCacheTest {
protected:
  void SetUp() override {
    MastheadCacheTest::SetUp();
    database_ = CreateDatabaseFromSchemaTemplate(PostgresTestServer::Shared());
    connection_ = PostgresTestServer::Shared().Connect(database_);
  }
  void TearDown() override {
    connection_.reset();
    PostgresTestServer::Shared().DropDatabase(database_);
    MastheadCacheTest::TearDown();
  }
  void StoreInDatabase(const std::string& text) { SetAdminField(*connection_, 0, UTF8Ref(text)); }

  std::string database_;
  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(MastheadCacheSyncTest, TheDatabaseCopyReplacesAFileThatDiffers) {
  const std::string stored = SignedMasthead("X-Remedo-Site-Serial-Number: 7\n");
  StoreInDatabase(stored);
  SyncActionSiteMastheadFromDatabase(cache_, *connection_);  // no file yet
  EXPECT_EQ(FileText(), stored);
  EXPECT_EQ(GetMastheadSerialNumber(cache_), 7u);

  WriteFile(SignedMasthead("X-Remedo-Site-Serial-Number: 8\n"), 30);
  SyncActionSiteMastheadFromDatabase(cache_, *connection_);
  EXPECT_EQ(FileText(), stored);
  EXPECT_EQ(GetMastheadSerialNumber(cache_), 7u);
  EXPECT_EQ(MastheadStore::Instance().Get(UTF8Ref("http://site.test:52311/cgi-bin/site.pl")).Headers().serialNumber,
            7u);
  // Only the masthead file is left in the folder: the temporary copy is gone.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory_.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(std::count(names.begin(), names.end(), "ActionSite.aqdm"), 1);
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("orv", 0) == 0; }), 0);

  // A stored masthead that does not verify changes nothing on disk.
  std::string altered = SignedMasthead("X-Remedo-Site-Serial-Number: 9\n");
  altered.replace(altered.find("Number: 9"), 9, "Number: 1");
  StoreInDatabase(altered);
  EXPECT_ANY_THROW(SyncActionSiteMastheadFromDatabase(cache_, *connection_));
  EXPECT_EQ(FileText(), stored);
}

TEST_F(MastheadCacheSyncTest, TheCipherListIsLoggedOnlyWhenItChanges) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  const auto cipherLines = [&] {
    std::vector<std::string> lines;
    for (const std::string& line : writer->Formatted())
      if (line.rfind("TLS Cipher List: ", 0) == 0) lines.push_back(line);
    return lines;
  };

  StoreInDatabase(SignedMasthead(""));
  SyncActionSiteMastheadFromDatabase(cache_, *connection_);
  EXPECT_TRUE(cipherLines().empty());  // the default stays

  StoreInDatabase(SignedMasthead("X-ORV-TLS-Ciphers: ECDHE+AESGCM\n"));
  SyncActionSiteMastheadFromDatabase(cache_, *connection_);
  SyncActionSiteMastheadFromDatabase(cache_, *connection_);
  EXPECT_EQ(cipherLines(), std::vector<std::string>{"TLS Cipher List: ECDHE+AESGCM"});
  EXPECT_EQ(GetTLSCipherListSetting().Ref().ToStdString(), "ECDHE+AESGCM");

  StoreInDatabase(SignedMasthead(""));
  SyncActionSiteMastheadFromDatabase(cache_, *connection_);
  EXPECT_EQ(cipherLines().size(), 2u);
  EXPECT_EQ(cipherLines().back(), "TLS Cipher List: " + DefaultCipherList().ToStdString());
}

TEST_F(MastheadCacheTest, HashAlgorithmsAreReplacedAndLoggedOnlyOnAChange) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  ApplyMastheadHashAlgorithms(cache_);  // nothing read: the defaults, as before
  EXPECT_TRUE(writer->Formatted().empty());

  WriteFile(SignedMasthead("X-Remedo-Site-Signature-Hash-Algorithms: sha256\n"), 5);
  RefreshMastheadFromDisk(cache_);
  ApplyMastheadHashAlgorithms(cache_);
  ApplyMastheadHashAlgorithms(cache_);
  EXPECT_EQ(writer->Formatted(),
            (std::vector<std::string>{"Signature Algorithms: sha256", "Download Algorithms: sha256, sha1"}));
  HashAlgorithmSettings::Instance().Set({"sha256", "sha1"}, {"sha256", "sha1"});
}

TEST(ApplyFIPSModeFromMasthead, AChangeAfterStartUpOnlyWarnsOnceAndAnUnconfirmedChoiceStops) {
  InFreshProcess([] {
    auto* writer = new RecordingLogWriter({"critical"});
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    ApplyFIPSModeFromMasthead(false);  // binds the library
    for (int i = 0; i < 3; ++i) ApplyFIPSModeFromMasthead(true);
    ApplyFIPSModeFromMasthead(false);
    std::string failures;
    if (IsFIPSModeEnabled()) failures += "mode changed; ";
    const std::vector<std::string> lines = writer->Formatted();
    if (lines.size() != 4 || lines[0] != "FIPS mode disabled by masthead." || lines[1] != "Left FIPS Mode" ||
        lines[3] != "FIPS mode changed, restart required.")
      for (const std::string& line : lines) failures += line + "\n";
    return failures;
  });
  InFreshProcess([] {
    ApplyFIPSModeFromMasthead(false);
    SetFIPSChoiceAwaitsConfirmation(true);
    try {
      ApplyFIPSModeFromMasthead(true);
      return std::string("an unconfirmed choice was kept");
    } catch (const MastheadFIPSChoiceMismatch&) {
    }
    SetFIPSChoiceAwaitsConfirmation(true);
    ApplyFIPSModeFromMasthead(false);  // agreeing confirms
    if (FIPSChoiceAwaitsConfirmation()) return std::string("not confirmed");
    return std::string();
  });
}

}  // namespace
