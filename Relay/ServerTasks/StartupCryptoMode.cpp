#include "Relay/ServerTasks/StartupCryptoMode.h"

#include "Shared/Portable/Charsets/CodePageTable.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Masthead/MastheadEncryptionCertificate.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/RESTAPI/MastheadCharsetHeaders.h"
#include "Shared/Sites/MastheadLoader.h"

#include <atomic>
#include <exception>
#include <string>

namespace {

std::atomic<bool> fipsChoiceAwaitsConfirmation{false};

bool FileExists(const FileLocation& location) {
  FileItem item;
  return item.Probe(location);
}

// "libcrypto.so.3" is named "libcrypto".
std::string LibraryBaseName(std::string name) {
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

void ConfirmChoice(const FileLocation& mastheadFile, bool fips) {
  try {
    ConfirmMastheadFIPSChoice(mastheadFile, fips);
    SetFIPSChoiceAwaitsConfirmation(false);
  } catch (const MastheadFIPSChoiceMismatch& error) {
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << error.what();
    throw;
  } catch (const std::exception& error) {
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "The masthead file could not be verified: " << error.what()
                          << " The cryptographic mode stays unconfirmed until a verified masthead is read.";
  }
}

}  // namespace

void LogCryptoLibraryInUse() {
  if (IsLogCategoryEnabled("critical"))
    LogLine("critical") << "Using OpenSSL crypto library " << LibraryBaseName(GetOpenSSLLibraryName()).c_str() << " - "
                        << GetOpenSSLVersion().c_str();
}

bool FIPSChoiceAwaitsConfirmation() noexcept { return fipsChoiceAwaitsConfirmation.load(); }
void SetFIPSChoiceAwaitsConfirmation(bool awaits) noexcept { fipsChoiceAwaitsConfirmation.store(awaits); }

void LogCryptoLibraryInitialized(const FileLocation& mastheadFile) {
  const bool present = FileExists(mastheadFile);
  bool fips = false;
  bool readable = true;
  try {
    fips = present && MastheadFileRequiresFIPS(mastheadFile);
  } catch (const std::exception& error) {
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Failed to load masthead from disk: " << error.what();
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "Initializing OpenSSL in FIPS mode until a new masthead is collected from the database.";
    fips = true;
    readable = false;
  }
  SetFIPSChoiceAwaitsConfirmation(true);
  InitializeOpenSSL(fips);
  if (IsLogCategoryEnabled("critical"))
    LogLine("critical") << "OpenSSL Initialized (" << (IsFIPSModeEnabled() ? "FIPS Mode)" : "Non-FIPS Mode)");
  LogCryptoLibraryInUse();
  if (present && readable) ConfirmChoice(mastheadFile, fips);
}

AutoUString<UTF8> GetContentCharacterSetName(const FileLocation& mastheadFile) {
  AutoUString<UTF8> name;
  try {
    if (IsOpenSSLInitialized()) {
      Masthead masthead;
      Masthead::ReadFile(masthead, mastheadFile, ActionSiteMastheadSignerKinds);
      name.Assign(masthead.Headers().qdxCharset.Text());
    } else {
      name.Assign(ReadMastheadCharsetHeaders(mastheadFile).qdxCharset.Text());
    }
  } catch (const std::exception&) {
    name.Clear();
  }
  if (name.Empty()) {
    const ConfigurationString deployment(ConfigurationScope::ClientSetting, UTF8Ref("ORVClient"),
                                         UTF8Ref("DeploymentEncoding"), UTF8Ref("IANAName"), UTF8Ref(""));
    const ConfigurationString qdx(ConfigurationScope::ClientSetting, UTF8Ref("ORVClient"), UTF8Ref("QdxEncoding"),
                                  UTF8Ref("IANAName"), deployment.Value());
    name.Assign(qdx.Value());
  }
  if (name.Empty()) {
    try {
      name.Assign(ANSICodePageEncoding().Name());
    } catch (const std::exception&) {
    }
    if (name.Empty()) name.Assign(UTF8Ref("US-ASCII"));
  }
  return name;
}
