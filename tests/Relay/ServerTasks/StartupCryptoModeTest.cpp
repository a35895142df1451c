#include "Relay/ServerTasks/StartupCryptoMode.h"

#include "Shared/Portable/Charsets/CodePageTable.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Relay/FreshProcess.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using MastheadTest::MastheadEntity;
using MastheadTest::SignBySite;
using MastheadTest::SiteHeaders;

const std::string NamePart = "Content-Type: text/plain\n\nThe Test Site";

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool FIPSProviderInstalled() {
  for (const char* directory : {"/usr/lib/x86_64-linux-gnu/ossl-modules", "/usr/lib/aarch64-linux-gnu/ossl-modules",
                                "/usr/lib/ssl/ossl-modules", "/usr/local/lib/ossl-modules"})
    if (std::filesystem::exists(std::string(directory) + "/fips.so")) return true;
  return false;
}

// The library is not bound in these tests' processes until the scenario binds it.
class LogCryptoLibraryInitializedTest : public TemporaryHive {
protected:
  FileLocation MastheadFile() const { return directory_.Location("ActionSite.aqdm"); }
  void WriteMasthead(const std::string& text) const {
    std::ofstream(directory_.Join("ActionSite.aqdm"), std::ios::binary) << text;
  }
};

TEST_F(LogCryptoLibraryInitializedTest, WithoutAMastheadFileTheLibraryRunsNonFIPSUnconfirmed) {
  InFreshProcess([this] {
    auto* writer = new RecordingLogWriter({"critical"});
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    std::string failures;
    if (IsOpenSSLInitialized() || IsFIPSModeEnabled()) failures += "bound before the start; ";
    LogCryptoLibraryInitialized(MastheadFile());
    const std::vector<std::string> lines = writer->Formatted();
    if (!IsOpenSSLInitialized()) failures += "not bound; ";
    if (IsFIPSModeEnabled()) failures += "FIPS mode on; ";
    if (!FIPSChoiceAwaitsConfirmation()) failures += "choice counted as confirmed; ";
    if (lines.size() != 2 || lines[0] != "OpenSSL Initialized (Non-FIPS Mode)" ||
        lines[1].rfind("Using OpenSSL crypto library libcrypto - OpenSSL 3", 0) != 0)
      failures += "lines: " + Joined(lines);
    return failures;
  });
}

TEST_F(LogCryptoLibraryInitializedTest, AnUnreadableMastheadFileAsksForFIPS) {
  WriteMasthead("this is no masthead");
  InFreshProcess([this] {
    auto* writer = new RecordingLogWriter({"critical"});
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    std::string failures;
    try {
      LogCryptoLibraryInitialized(MastheadFile());
      if (!IsFIPSModeEnabled()) failures += "not in FIPS mode; ";
    } catch (const ORV_FIPS_mode_set_Failed&) {
      if (FIPSProviderInstalled()) failures += "FIPS failed with a provider installed; ";
    }
    const std::vector<std::string> lines = writer->Formatted();
    if (lines.size() < 2 || lines[0].rfind("Failed to load masthead from disk: ", 0) != 0 ||
        lines[1] != "Initializing OpenSSL in FIPS mode until a new masthead is collected from the database.")
      failures += "lines: " + Joined(lines);
    return failures;
  });
}

TEST_F(LogCryptoLibraryInitializedTest, AMastheadThatDoesNotVerifyLeavesTheChoiceUnconfirmed) {
  WriteMasthead(MastheadEntity(SiteHeaders + "X-ORV-Require-FIPS-Cryptography: 0\n", {NamePart}));
  InFreshProcess([this] {
    auto* writer = new RecordingLogWriter({"critical"});
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    LogCryptoLibraryInitialized(MastheadFile());
    std::string failures;
    if (IsFIPSModeEnabled()) failures += "FIPS mode on; ";
    if (!FIPSChoiceAwaitsConfirmation()) failures += "choice counted as confirmed; ";
    const std::vector<std::string> lines = writer->Formatted();
    if (lines.size() != 3 || lines[2].rfind("The masthead file could not be verified: ", 0) != 0)
      failures += "lines: " + Joined(lines);
    return failures;
  });
}

class ContentCharacterSetNameTest : public MastheadTest::Fixture {
protected:
  FileLocation Write(const std::string& text) const {
    std::ofstream(directory_.Join("ActionSite.aqdm"), std::ios::binary) << text;
    return directory_.Location("ActionSite.aqdm");
  }
  static void SetEncoding(const char* module, const char* name) {
    ConfigurationString(ConfigurationScope::ClientSetting, UTF8Ref("ORVClient"), UTF8Ref(std::string_view(module)),
                        UTF8Ref("IANAName"), UTF8Ref(""))
        .Write(UTF8Ref(std::string_view(name)));
  }
  static std::string Name(const FileLocation& file) { return GetContentCharacterSetName(file).Ref().ToStdString(); }
};

TEST_F(ContentCharacterSetNameTest, TheVerifiedMastheadThenTheSettingsThenTheLegacyCodePage) {
  const FileLocation missing = directory_.Location("missing.aqdm");
  EXPECT_EQ(Name(missing), ANSICodePageEncoding().Name().ToStdString());

  SetEncoding("DeploymentEncoding", "ISO-8859-2");
  EXPECT_EQ(Name(missing), "ISO-8859-2");
  SetEncoding("QdxEncoding", "Shift_JIS");
  EXPECT_EQ(Name(missing), "Shift_JIS");

  EXPECT_EQ(Name(Write(SignBySite(MastheadEntity(SiteHeaders + "X-ORV-QDX-Charset: windows-1251\n", {NamePart})))),
            "windows-1251");
  // An empty header, an unsigned masthead and a broken file fall back to the settings.
  EXPECT_EQ(Name(Write(SignBySite(MastheadEntity(SiteHeaders + "X-ORV-QDX-Charset: \n", {NamePart})))), "Shift_JIS");
  EXPECT_EQ(Name(Write(MastheadEntity(SiteHeaders + "X-ORV-QDX-Charset: windows-1251\n", {NamePart}))), "Shift_JIS");
  EXPECT_EQ(Name(Write("broken")), "Shift_JIS");
}

}  // namespace
