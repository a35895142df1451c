// A store of dated settings grouped in sections: each setting holds a text
// value and the time from which it counts. A dated write wins only when it is
// at least as new as what is stored, and a deletion stays behind as a dated
// tombstone, so an older write arriving late cannot bring a setting back.
// Times are microseconds since 1970 UTC; `older`, when given, tells whether a
// request lost to a newer stored time. Writes are durable only once flushed.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

template <class Iterator>
class SettingStore {
public:
  virtual ~SettingStore() = default;

  // Every setting of the section, deleted ones included.
  virtual Iterator IterateSection(UTF8Ref section) = 0;
  // The one setting, at its end when absent (a tombstone is present); an
  // iterator without a walk when the section or the name is empty.
  virtual Iterator FindSetting(UTF8Ref section, UTF8Ref name) = 0;

  // False when the write lost to a newer stored time or failed. The values of
  // password settings are stored protected.
  virtual bool SetValue(UTF8Ref section, UTF8Ref name, UTF8Ref value, std::int64_t time, bool* older) = 0;
  // The value alone; the effective date stays as it was.
  virtual bool SetValueOnly(UTF8Ref section, UTF8Ref name, UTF8Ref value) = 0;
  // The effective date alone, without comparing.
  virtual bool SetEffectiveDate(UTF8Ref section, UTF8Ref name, std::int64_t time) = 0;
  // Leaves a tombstone dated with the time. A request older than the stored
  // time changes nothing and still answers true (with `older` set).
  virtual bool DeleteSetting(UTF8Ref section, UTF8Ref name, std::int64_t time, bool* older) = 0;

  virtual bool Flush() = 0;
  virtual bool FlushSection(UTF8Ref section) = 0;
  virtual bool FlushSetting(UTF8Ref section, UTF8Ref name) = 0;

  // The bulk operations go on past a failure and answer whether every step
  // succeeded.
  virtual bool ClearEffectiveDates() = 0;
  virtual bool ClearSectionEffectiveDates(UTF8Ref section) = 0;
  // Removes the setting's key, tombstone and all; true also when it was absent.
  virtual bool RemoveSetting(UTF8Ref section, UTF8Ref name) = 0;
  // Names compare byte by byte, with case; an empty prefix matches every name.
  virtual bool RemoveSettingsWithPrefix(UTF8Ref section, UTF8Ref prefix) = 0;
  virtual bool RemoveAllSettings() = 0;
  // The section's key itself stays.
  virtual bool RemoveSectionSettings(UTF8Ref section) = 0;
};
