#include "RootServer/MastheadCache.h"

#include "RootServer/MastheadCryptoSettings.h"
#include "RootServer/ServerPaths.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseTransaction.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/RetryFileOperation.h"
#include "Shared/Portable/Files/TemporaryFile.h"
#include "Shared/Portable/Masthead/MastheadEncryptionCertificate.h"
#include "Shared/Portable/Masthead/MastheadStore.h"

namespace {

// The admin field that holds the deployment's action-site masthead.
constexpr AdminFieldID ActionSiteMastheadFieldID = 0;

std::int64_t ModificationTime(const FileLocation& file) { return FileItem(file).ModificationTime(); }

}  // namespace

MastheadCache::MastheadCache(FileLocation mastheadFile) : mastheadFile_(std::move(mastheadFile)) {}

void MastheadCache::RefreshFromDisk() {
  const std::int64_t time = ModificationTime(mastheadFile_);
  const std::lock_guard hold(mastheadLock_);
  if (time == fileTime_) return;
  // Read aside: a failed read leaves a record that must be discarded.
  Masthead fresh;
  Masthead::ReadFile(fresh, mastheadFile_, ActionSiteMastheadCacheSignerKinds);
  masthead_ = fresh;
  MastheadStore::Instance().Add(masthead_);
  ApplyFIPSModeFromMasthead(masthead_.Headers().requireFIPS != 0);
  fileTime_ = ModificationTime(mastheadFile_);
}

MastheadSettings MastheadCache::Settings() {
  const std::lock_guard hold(settingsLock_);
  try {
    RefreshFromDisk();
  } catch (const FileItemError&) {
    return settings_;
  }
  Masthead copy;
  std::int64_t time;
  {
    const std::lock_guard holdMasthead(mastheadLock_);
    if (fileTime_ == settingsTime_) return settings_;
    copy = masthead_;
    time = fileTime_;
  }
  settings_ = MastheadSettings(copy);
  settingsTime_ = time;
  return settings_;
}

void MastheadCache::SyncFromDatabase(DatabaseConnection& connection) {
  DatabaseTransaction transaction(connection);
  const std::lock_guard hold(mastheadLock_);
  const TemporaryFile stored(mastheadFile_.GetParent());
  WriteAdminFieldToFile(connection, ActionSiteMastheadFieldID, stored.Location());
  Masthead fresh;
  Masthead::ReadFile(fresh, stored.Location(), ActionSiteMastheadCacheSignerKinds);
  if (!FilesHaveSameContents(stored.Location(), mastheadFile_)) {
    MastheadStore::Instance().Remove(fresh.Headers().gatherURL.Text());
    ForceMoveFile(stored.Location(), mastheadFile_);
    ApplyFIPSModeFromMasthead(fresh.Headers().requireFIPS != 0);
    Masthead replaced;
    Masthead::ReadFile(replaced, mastheadFile_, ActionSiteMastheadCacheSignerKinds);
    fresh = replaced;
  }
  masthead_ = fresh;
  ApplyMastheadHashAlgorithms(*this);
  ApplyTLSCipherListFromMasthead(*this);
  MastheadStore::Instance().Add(masthead_);
  transaction.Commit();
  fileTime_ = ModificationTime(mastheadFile_);
}

FileLocation GetActionSiteMastheadPath() { return FileLocation(GetStoragePath(), UTF8Ref("ActionSite.aqdm")); }

MastheadCache& GetMastheadCache() {
  static MastheadCache cache(GetActionSiteMastheadPath());
  return cache;
}

AutoUString<UTF8> GetMastheadGatherURL(MastheadCache& cache) {
  return cache.WithMasthead([](Masthead& masthead) { return AutoUString<UTF8>(masthead.Headers().gatherURL.Text()); });
}

Masthead CopyMasthead(MastheadCache& cache) {
  return cache.WithMasthead([](Masthead& masthead) { return masthead; });
}

MastheadSettings GetMastheadSettings(MastheadCache& cache) { return cache.Settings(); }

bool MastheadRequiresTLS12(MastheadCache& cache) {
  return cache.WithMasthead([](Masthead& masthead) { return masthead.Headers().requireTLS12 != 0; });
}

std::uint32_t GetMastheadSerialNumber(MastheadCache& cache) {
  return cache.WithMasthead([](Masthead& masthead) { return masthead.Headers().serialNumber; });
}

void RefreshMastheadFromDisk(MastheadCache& cache) { cache.RefreshFromDisk(); }

void SyncActionSiteMastheadFromDatabase(MastheadCache& cache, DatabaseConnection& connection) {
  cache.SyncFromDatabase(connection);
}

bool IsFIPSRequiredByMastheadFile() {
  const FileLocation file = GetActionSiteMastheadPath();
  FileItem item;
  if (!item.Probe(file)) return false;
  return MastheadFileRequiresFIPS(file);
}

AutoX509 GetMastheadEncryptionCertificate() {
  try {
    return ReadEncryptionCertificate(GetActionSiteMastheadPath());
  } catch (const NoEncryptionCertificateFound&) {
    return AutoX509();
  }
}

void DefaultHashAlgorithms(std::vector<std::string>& list) {
  list.clear();
  list.emplace_back("sha256");
  list.emplace_back("sha1");
}
