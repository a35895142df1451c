#include "Shared/Portable/Settings/WindowsSettingStore.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Registry/RegistryKey.h"
#include "Shared/Portable/Settings/ObfuscatePasswordText.h"
#include "Shared/Portable/Settings/PasswordSettings.h"
#include "Shared/Portable/Settings/RegImpSetting.h"
#include "Shared/Portable/Settings/WSIInternal.h"

#include <exception>
#include <memory>

namespace WindowsPlatform {

namespace {

// The text to store: a password setting's value only ever in protected form.
AutoUString<UTF8> StoredValue(UTF8Ref name, UTF8Ref value) {
  return IsPasswordSettingName(name) ? ObfuscatePasswordText(value) : AutoUString<UTF8>(value);
}

bool StartsWith(UTF8Ref text, UTF8Ref prefix) noexcept { return text.View().starts_with(prefix.View()); }

}  // namespace

WindowsSettingStore::WindowsSettingStore(PredefinedRegistryKey root, UTF8Ref keyPath)
    : root_(root), keyPath_(keyPath) {}

AutoUString<UTF8> WindowsSettingStore::SectionPath(UTF8Ref section) const {
  return FormatUString("{p}\\{s}", keyPath_, section);
}

WindowsSettingIterator WindowsSettingStore::IterateSection(UTF8Ref section) {
  if (section.Empty()) return WindowsSettingIterator();
  return WindowsSettingIterator(std::make_unique<WSIInternal>(root_, keyPath_, section));
}

WindowsSettingIterator WindowsSettingStore::FindSetting(UTF8Ref section, UTF8Ref name) {
  if (section.Empty() || name.Empty()) return WindowsSettingIterator();
  return WindowsSettingIterator(std::make_unique<WSIInternal>(root_, keyPath_, section, name));
}

bool WindowsSettingStore::SetValue(UTF8Ref section, UTF8Ref name, UTF8Ref value, std::int64_t time, bool* older) {
  if (older != nullptr) *older = false;
  if (section.Empty() || name.Empty()) return false;
  const auto stored = StoredValue(name, value);
  WindowsSetting setting(root_, SectionPath(section), name);
  return setting.SetValue(stored, time, older);
}

bool WindowsSettingStore::SetValueOnly(UTF8Ref section, UTF8Ref name, UTF8Ref value) {
  if (section.Empty() || name.Empty()) return false;
  const auto stored = StoredValue(name, value);
  WindowsSetting setting(root_, SectionPath(section), name);
  return setting.SetValueOnly(stored);
}

bool WindowsSettingStore::SetEffectiveDate(UTF8Ref section, UTF8Ref name, std::int64_t time) {
  if (section.Empty() || name.Empty()) return false;
  WindowsSetting setting(root_, SectionPath(section), name);
  return setting.SetEffectiveDate(time);
}

bool WindowsSettingStore::DeleteSetting(UTF8Ref section, UTF8Ref name, std::int64_t time, bool* older) {
  if (older != nullptr) *older = false;
  if (section.Empty() || name.Empty()) return false;
  WindowsSetting setting(root_, SectionPath(section), name);
  return setting.Delete(time, older);
}

bool WindowsSettingStore::FlushKey(UTF8Ref path) {
  RegistryKey key;
  return TryOpenRegistryKey(root_, path, key, KEY_WRITE) == ERROR_SUCCESS &&
         TryFlushRegistryKey(key) == ERROR_SUCCESS;
}

bool WindowsSettingStore::Flush() { return FlushKey(keyPath_); }

bool WindowsSettingStore::FlushSection(UTF8Ref section) {
  return !section.Empty() && FlushKey(SectionPath(section));
}

bool WindowsSettingStore::FlushSetting(UTF8Ref section, UTF8Ref name) {
  return !section.Empty() && !name.Empty() && FlushKey(FormatUString("{p}\\{n}", SectionPath(section), name));
}

bool WindowsSettingStore::ForEachSetting(UTF8Ref section,
                                         const std::function<bool(WindowsSettingIterator&)>& step) {
  bool all = true;
  for (auto setting = IterateSection(section); !setting.AtEnd(); setting.Next()) {
    if (!step(setting)) all = false;
  }
  return all;
}

bool WindowsSettingStore::ForEachSection(const std::function<bool(UTF8Ref)>& step) {
  try {
    const RegistryKey store = OpenExistingRegistryKey(root_, keyPath_, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE);
    bool all = true;
    RegistrySubkeyInfo section;
    for (std::uint32_t index = 0; EnumerateRegistrySubkey(store, index, section); ++index) {
      if (!step(section.name)) all = false;
    }
    return all;
  } catch (const std::exception&) {
    return false;
  }
}

bool WindowsSettingStore::ClearEffectiveDates() {
  return ForEachSection([this](UTF8Ref section) { return ClearSectionEffectiveDates(section); });
}

bool WindowsSettingStore::ClearSectionEffectiveDates(UTF8Ref section) {
  return ForEachSetting(section, [](WindowsSettingIterator& setting) { return setting.RemoveEffectiveDate(); });
}

bool WindowsSettingStore::RemoveSetting(UTF8Ref section, UTF8Ref name) {
  auto setting = FindSetting(section, name);
  return setting.AtEnd() || setting.Remove();
}

bool WindowsSettingStore::RemoveSettingsWithPrefix(UTF8Ref section, UTF8Ref prefix) {
  return ForEachSetting(section, [prefix](WindowsSettingIterator& setting) {
    return !StartsWith(setting.Name(), prefix) || setting.Remove();
  });
}

bool WindowsSettingStore::RemoveAllSettings() {
  return ForEachSection([this](UTF8Ref section) { return RemoveSectionSettings(section); });
}

bool WindowsSettingStore::RemoveSectionSettings(UTF8Ref section) {
  return ForEachSetting(section, [](WindowsSettingIterator& setting) { return setting.Remove(); });
}

}  // namespace WindowsPlatform

namespace {

constexpr char ClientKeyPath[] = "Software\\Wow6432Node\\Orvane\\HestralClient";

}  // namespace

WindowsPlatform::WindowsSettingStore& ClientSettingStore() {
  static WindowsPlatform::WindowsSettingStore store(HKEY_LOCAL_MACHINE,
                                                    FormatUString("{base}\\Settings", ClientKeyPath));
  return store;
}

WindowsPlatform::WindowsSettingStore& ClientSiteSettingStore() {
  static WindowsPlatform::WindowsSettingStore store(HKEY_LOCAL_MACHINE,
                                                    FormatUString("{base}\\Settings\\Sites", ClientKeyPath));
  return store;
}
