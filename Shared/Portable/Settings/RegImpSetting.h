// One dated setting, the key K\section\name holding the text "value" and the
// "effective date" from which it counts. A key with a date but no value is a
// tombstone: deleted at that date. The item is a read-through cache: the value
// and the date are each read at most once and every write updates them, so an
// item serves one operation or one walk and then goes. RegImpSetting keeps the dated rules;
// WindowsSetting keeps the setting in the registry.
#pragma once

#include "Shared/Portable/Registry/RegistryTypes.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <limits>

// The time of a setting that has none (microseconds since 1970 UTC otherwise).
inline constexpr std::int64_t NoTime = std::numeric_limits<std::int64_t>::min();

class RegImpSetting {
public:
  RegImpSetting(PredefinedRegistryKey root, UTF8Ref sectionPath, UTF8Ref name);
  RegImpSetting(const RegImpSetting&) = default;
  RegImpSetting& operator=(const RegImpSetting&) = default;
  virtual ~RegImpSetting() = default;

  PredefinedRegistryKey Root() const noexcept { return root_; }
  // "{section path}\{name}".
  const AutoUString<UTF8>& KeyPath() const noexcept { return keyPath_; }
  const AutoUString<UTF8>& Name() const noexcept { return name_; }

  // NoTime when the date is missing or does not read as a zoned date and time.
  std::int64_t GetEffectiveDate();
  // Empty when the value is missing.
  const AutoUString<UTF8>& GetValue();
  // Holds a value or a date (a tombstone exists).
  bool Exists();
  // A date without a value.
  bool IsDeleted();

  // The dated write: ignored when the time is earlier than the stored date
  // (false, `older` set); a time equal to it wins.
  bool SetValue(UTF8Ref value, std::int64_t time, bool* older = nullptr);
  // The dated deletion: removes the value and leaves the time as a tombstone.
  // A time earlier than the stored date changes nothing and answers true,
  // with `older` set.
  bool Delete(std::int64_t time, bool* older = nullptr);
  // Write the value or the date alone, without reading or comparing.
  bool SetValueOnly(UTF8Ref value);
  bool SetEffectiveDate(std::int64_t time);
  // Deletes the date alone; true also when there was none.
  bool RemoveEffectiveDate();
  // Deletes the setting's key; true also when there was none.
  bool Remove();

protected:
  // The storage. The dates pass as their texts. The reads answer whether the
  // value or date is there; the deletions answer true also when it was not.
  virtual bool ReadValue(AutoUString<UTF8>& text) = 0;
  virtual bool ReadEffectiveDate(AutoUString<UTF8>& text) = 0;
  virtual bool WriteValue(UTF8Ref text) = 0;
  virtual bool WriteEffectiveDate(UTF8Ref text) = 0;
  virtual bool DeleteValue() = 0;
  virtual bool DeleteEffectiveDateValue() = 0;
  virtual bool DeleteKey() = 0;

private:
  enum class PartState : std::uint8_t { Unread, Present, Missing };

  // Reads the value and the date unless they were read.
  void Load();
  // Writes the text of the time and caches the time.
  bool WriteDate(std::int64_t time, UTF8Ref text);

  PredefinedRegistryKey root_;
  AutoUString<UTF8> keyPath_;
  AutoUString<UTF8> name_;
  PartState valueState_ = PartState::Unread;
  PartState dateState_ = PartState::Unread;
  AutoUString<UTF8> value_;
  std::int64_t date_ = NoTime;
};

// The registry's side: "value" and "effective date" are REG_SZ values of the
// setting's key. A "value" of another type counts as present and empty.
class WindowsSetting : public RegImpSetting {
public:
  using RegImpSetting::RegImpSetting;

protected:
  bool ReadValue(AutoUString<UTF8>& text) override;
  bool ReadEffectiveDate(AutoUString<UTF8>& text) override;
  bool WriteValue(UTF8Ref text) override;
  bool WriteEffectiveDate(UTF8Ref text) override;
  bool DeleteValue() override;
  bool DeleteEffectiveDateValue() override;
  bool DeleteKey() override;
};
