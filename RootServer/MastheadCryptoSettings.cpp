#include "RootServer/MastheadCryptoSettings.h"

#include "Relay/ServerTasks/StartupCryptoMode.h"
#include "RootServer/MastheadCache.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Masthead/MastheadEncryptionCertificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/CipherListSetting.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <atomic>
#include <exception>
#include <string>
#include <vector>

namespace {

std::atomic<bool> restartWarningLogged{false};

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// The names Set would keep, so that a list naming an algorithm the library
// lacks does not count as a change at every pass.
std::vector<std::string> UsableNames(const std::vector<std::string>& names) {
  std::vector<std::string> usable;
  for (const std::string& name : names)
    if (IsUsableHashAlgorithm(UTF8Ref(name))) usable.push_back(name);
  return usable;
}

}  // namespace

void ApplyFIPSModeFromMasthead(bool fips) {
  if (IsOpenSSLInitialized()) {
    const bool running = IsFIPSModeEnabled();
    if (fips == running) {
      SetFIPSChoiceAwaitsConfirmation(false);
      return;
    }
    if (FIPSChoiceAwaitsConfirmation()) {
      MastheadFIPSChoiceMismatch mismatch(running);
      if (IsLogCategoryEnabled("critical")) LogLine("critical") << mismatch.what();
      throw mismatch;
    }
    if (!restartWarningLogged.exchange(true) && IsLogCategoryEnabled("critical"))
      LogLine("critical") << "FIPS mode changed, restart required.";
    return;
  }
  if (IsLogCategoryEnabled("critical"))
    LogLine("critical") << (fips ? "FIPS mode enabled by masthead." : "FIPS mode disabled by masthead.");
  try {
    InitializeOpenSSL(fips);
  } catch (const ORV_FIPS_mode_set_Failed& error) {
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << (fips ? "Cryptographic module failed to initialize required FIPS mode:"
                                   : "Cryptographic module failed to initialize:")
                          << " " << error.what();
    throw;
  }
  if (IsLogCategoryEnabled("critical"))
    LogLine("critical") << (IsFIPSModeEnabled() ? "Entered FIPS Mode" : "Left FIPS Mode");
  LogCryptoLibraryInUse();
}

void ApplyMastheadHashAlgorithms(MastheadCache& cache) {
  std::vector<std::string> download;
  std::vector<std::string> signature;
  try {
    cache.WithMasthead([&](Masthead& masthead) {
      download = masthead.DownloadHashAlgorithms();
      signature = masthead.SignatureHashAlgorithms();
    });
  } catch (const std::exception& error) {
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Failed to acquire masthead: " << error.what();
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Initializing allowable hash algorithms to default.";
    DefaultHashAlgorithms(download);
    DefaultHashAlgorithms(signature);
  }
  HashAlgorithmSettings& settings = HashAlgorithmSettings::Instance();
  if (settings.DownloadAlgorithms().Names() == UsableNames(download) &&
      settings.SignatureAlgorithms().Names() == UsableNames(signature))
    return;
  settings.Set(download, signature);
  LogMastheadCryptoSettings();
}

void ApplyTLSCipherListFromMasthead(MastheadCache& cache) {
  std::string ciphers;
  try {
    ciphers = cache.WithMasthead([](Masthead& masthead) { return masthead.Headers().tlsCiphers; });
  } catch (const std::exception& error) {
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Failed to acquire masthead: " << error.what();
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Initializing TLS ciphers to default.";
    ciphers.clear();
  }
  const UTF8Ref wanted = ciphers.empty() ? DefaultCipherList() : UTF8Ref(ciphers);
  if (CipherListSetting::Get().Ref() == wanted) return;
  CipherListSetting::Set(UTF8Ref(ciphers));
  LogTLSCipherList();
}

void LogMastheadCryptoSettings() {
  const HashAlgorithmSettings& settings = HashAlgorithmSettings::Instance();
  if (IsLogCategoryEnabled("critical"))
    LogLine("critical") << "Signature Algorithms: " << UTF8Ref(Joined(settings.SignatureAlgorithms().Names()));
  if (IsLogCategoryEnabled("critical"))
    LogLine("critical") << "Download Algorithms: " << UTF8Ref(Joined(settings.DownloadAlgorithms().Names()));
}

void LogTLSCipherList() {
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << "TLS Cipher List: " << CipherListSetting::Get().Ref();
}

AutoUString<UTF8> GetTLSCipherListSetting() { return CipherListSetting::Get(); }
