// The process's copy of the action-site masthead, kept in step with the file
// "ActionSite.aqdm" (re-read when its modification time changes) and, on the
// root server, with the masthead stored in the database, whose copy wins.
// Every read returns a copy. Locks: the settings lock may be held while the
// masthead lock is taken, never the reverse; both are recursive, since the
// cryptographic appliers take the masthead lock again inside a refresh.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Masthead/MastheadSettings.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

class DatabaseConnection;

// The signers a deployment's action-site masthead must come from.
inline constexpr MastheadSignerKinds ActionSiteMastheadCacheSignerKinds = 6;

class MastheadCache {
public:
  explicit MastheadCache(FileLocation mastheadFile);
  MastheadCache(const MastheadCache&) = delete;
  MastheadCache& operator=(const MastheadCache&) = delete;

  const FileLocation& MastheadFile() const noexcept { return mastheadFile_; }

  // Runs the function on the cached masthead under the masthead lock; it
  // must not keep a reference past the call.
  template <class Function>
  decltype(auto) WithMasthead(Function&& function) {
    const std::lock_guard hold(mastheadLock_);
    return function(masthead_);
  }

  // Re-reads the file when its modification time differs from the one last
  // read: verifies it, stores it in the masthead store and applies its FIPS
  // requirement. FileItemError when the file does not exist; a masthead that
  // does not verify raises and leaves the cache as it was.
  void RefreshFromDisk();
  // Refreshes (no file leaves the settings as they are), re-derives the
  // settings when the file changed, and returns a copy.
  MastheadSettings Settings();
  // Brings the file in step with admin field 0 inside a transaction: a file
  // that differs is replaced; then the FIPS requirement, hash algorithms and
  // TLS cipher list are applied and the masthead is stored. Failures
  // propagate; the transaction is rolled back and the temporary file removed.
  void SyncFromDatabase(DatabaseConnection& connection);

private:
  static constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::min();

  const FileLocation mastheadFile_;
  std::recursive_mutex settingsLock_;
  MastheadSettings settings_;
  std::int64_t settingsTime_ = Never;
  std::recursive_mutex mastheadLock_;
  Masthead masthead_;
  std::int64_t fileTime_ = Never;
};

// The storage folder's "ActionSite.aqdm".
FileLocation GetActionSiteMastheadPath();
// The process's cache of that file, made on first use.
MastheadCache& GetMastheadCache();

AutoUString<UTF8> GetMastheadGatherURL(MastheadCache& cache);
Masthead CopyMasthead(MastheadCache& cache);
MastheadSettings GetMastheadSettings(MastheadCache& cache);
bool MastheadRequiresTLS12(MastheadCache& cache);
std::uint32_t GetMastheadSerialNumber(MastheadCache& cache);
void RefreshMastheadFromDisk(MastheadCache& cache);
void SyncActionSiteMastheadFromDatabase(MastheadCache& cache, DatabaseConnection& connection);

// Whether the action-site masthead file asks for FIPS, read without its
// signature: only a choice to be confirmed by a verified masthead. False
// without the file.
bool IsFIPSRequiredByMastheadFile();
// The encryption certificate of the action-site masthead file; null when the
// masthead has none. Other failures propagate.
AutoX509 GetMastheadEncryptionCertificate();
// Empties the list, then "sha256" and "sha1".
void DefaultHashAlgorithms(std::vector<std::string>& list);
