#include "Shared/Portable/Registry/RegistryKeyWatcher.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Registry/RegistryHive.h"

#include <cerrno>
#include <utility>

RegistryKeyWatcher::RegistryKeyWatcher(RegistryKey key, bool watchSubtree, std::uint32_t /*filter*/)
    : key_(std::move(key)), watchSubtree_(watchSubtree) {}

RegistryKeyWatcher::RegistryKeyWatcher(RegistryKeyWatcher&& other) noexcept
    : key_(std::move(other.key_)),
      watchSubtree_(other.watchSubtree_),
      armed_(std::exchange(other.armed_, false)),
      armedAt_(other.armedAt_),
      haveReported_(std::exchange(other.haveReported_, false)),
      reported_(other.reported_) {}

RegistryKeyWatcher& RegistryKeyWatcher::operator=(RegistryKeyWatcher&& other) noexcept {
  if (this != &other) {
    key_ = std::move(other.key_);
    watchSubtree_ = other.watchSubtree_;
    armed_ = std::exchange(other.armed_, false);
    armedAt_ = other.armedAt_;
    haveReported_ = std::exchange(other.haveReported_, false);
    reported_ = other.reported_;
  }
  return *this;
}

RegistryKeyWatcher::Stamp RegistryKeyWatcher::ReadStamp() const {
  if ((key_.Access() & KEY_NOTIFY) != KEY_NOTIFY) ThrowWindowsErrorIfNonZero(EACCES);
  Stamp stamp;
  ThrowWindowsErrorIfNonZero(key_.Hive()->ReadChangeCount(key_.Path(), watchSubtree_, stamp.keyId, stamp.changes));
  return stamp;
}

bool RegistryKeyWatcher::HasChanged() {
  if (!key_.IsOpen()) return false;
  const Stamp now = ReadStamp();
  if (armed_ && now == armedAt_) return false;
  reported_ = now;
  haveReported_ = true;
  return true;
}

void RegistryKeyWatcher::Rearm() {
  if (!key_.IsOpen()) return;
  armedAt_ = haveReported_ ? reported_ : ReadStamp();
  armed_ = true;
  haveReported_ = false;
}
