// The dated setting store kept in the registry under one store key K: one key
// per section, one key per setting (RegImpSetting). It holds only its root and
// key path and opens the registry for every operation, so all threads may use
// one store; callers that combine operations hold their own lock.
#pragma once

#include "Shared/Portable/Registry/RegistryTypes.h"
#include "Shared/Portable/Settings/SettingStore.h"
#include "Shared/Portable/Settings/WindowsSettingIterator.h"

#include <functional>

namespace WindowsPlatform {

class WindowsSettingStore : public SettingStore<WindowsSettingIterator> {
public:
  WindowsSettingStore(PredefinedRegistryKey root, UTF8Ref keyPath);

  const AutoUString<UTF8>& KeyPath() const noexcept { return keyPath_; }

  WindowsSettingIterator IterateSection(UTF8Ref section) override;
  WindowsSettingIterator FindSetting(UTF8Ref section, UTF8Ref name) override;
  // An empty section or name writes nothing and answers false.
  bool SetValue(UTF8Ref section, UTF8Ref name, UTF8Ref value, std::int64_t time, bool* older) override;
  bool SetValueOnly(UTF8Ref section, UTF8Ref name, UTF8Ref value) override;
  bool SetEffectiveDate(UTF8Ref section, UTF8Ref name, std::int64_t time) override;
  bool DeleteSetting(UTF8Ref section, UTF8Ref name, std::int64_t time, bool* older) override;
  // False when the key does not open or the flush fails; never raise.
  bool Flush() override;
  bool FlushSection(UTF8Ref section) override;
  bool FlushSetting(UTF8Ref section, UTF8Ref name) override;
  // False also when the store key is missing.
  bool ClearEffectiveDates() override;
  bool ClearSectionEffectiveDates(UTF8Ref section) override;
  bool RemoveSetting(UTF8Ref section, UTF8Ref name) override;
  bool RemoveSettingsWithPrefix(UTF8Ref section, UTF8Ref prefix) override;
  // False also when the store key is missing.
  bool RemoveAllSettings() override;
  bool RemoveSectionSettings(UTF8Ref section) override;

private:
  AutoUString<UTF8> SectionPath(UTF8Ref section) const;
  bool FlushKey(UTF8Ref path);
  // Applies the step to every setting of the section that the choice takes.
  bool ForEachSetting(UTF8Ref section, const std::function<bool(WindowsSettingIterator&)>& step);
  bool ForEachSection(const std::function<bool(UTF8Ref)>& step);

  PredefinedRegistryKey root_;
  AutoUString<UTF8> keyPath_;
};

}  // namespace WindowsPlatform

// The process-wide stores, made on first use: the client settings
// (Software\Wow6432Node\Orvane\HestralClient\Settings in the machine hive) and
// the per-site settings below them (...\Settings\Sites).
WindowsPlatform::WindowsSettingStore& ClientSettingStore();
WindowsPlatform::WindowsSettingStore& ClientSiteSettingStore();
