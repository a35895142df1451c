// Tells its owner, when polled, whether a registry key (or anything below it)
// has changed, in this program or any other. A new watcher answers true, so
// its owner reads its settings, then calls Rearm and polls HasChanged.
#pragma once

#include "Shared/Portable/Registry/RegistryKey.h"

#include <cstdint>

class RegistryKeyWatcher {
public:
  // An empty watcher: it holds no key and never reports a change.
  RegistryKeyWatcher() noexcept = default;
  // Takes the key over. The filter (REG_NOTIFY_CHANGE_...) is accepted for its
  // callers; every change of the key counts.
  RegistryKeyWatcher(RegistryKey key, bool watchSubtree, std::uint32_t filter);
  RegistryKeyWatcher(RegistryKeyWatcher&& other) noexcept;
  RegistryKeyWatcher& operator=(RegistryKeyWatcher&& other) noexcept;
  RegistryKeyWatcher(const RegistryKeyWatcher&) = delete;
  RegistryKeyWatcher& operator=(const RegistryKeyWatcher&) = delete;
  ~RegistryKeyWatcher() = default;

  // True when a key is held and it has changed since the last Rearm, or has
  // never been armed. A key deleted (or deleted and made anew) has changed.
  // Raises Windows::Error when the hive cannot be read or the key was opened
  // without KEY_NOTIFY.
  bool HasChanged();
  // Watches for the next change after the one HasChanged last reported, so a
  // change made while the owner was reading is not lost. Raises as HasChanged.
  void Rearm();

private:
  // What a key looked like to the watcher: which key lies at its path (0 for
  // none) and its change count.
  struct Stamp {
    std::int64_t keyId = 0;
    std::int64_t changes = 0;
    bool operator==(const Stamp&) const = default;
  };

  Stamp ReadStamp() const;

  RegistryKey key_;
  bool watchSubtree_ = false;
  bool armed_ = false;
  Stamp armedAt_;
  // The stamp that HasChanged last answered true for, which Rearm arms at.
  bool haveReported_ = false;
  Stamp reported_;
};
