#include "Shared/Portable/Settings/RegImpSetting.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Registry/RegistryKey.h"
#include "Shared/Portable/Registry/RegistryValues.h"

namespace {

constexpr UTF8Ref ValueName("value");
constexpr UTF8Ref EffectiveDateName("effective date");

// "Thu, 01 Jan 1970 01:00:00 +0100": the instant in the writer's local zone.
FixedCapacityText<31> EffectiveDateText(std::int64_t time) {
  return FormatDateTimeMicroseconds(time, GetLocalTimeZoneOffset());
}

// A text that does not read as a zoned date and time is no date.
bool ParseEffectiveDate(UTF8Ref text, std::int64_t& time) {
  if (text.Empty()) return false;
  try {
    time = ParseDateTime(text).MicrosecondsSinceEpoch();
    return true;
  } catch (const DebuggableException&) {
    return false;
  }
}

bool DeletedOrMissing(std::uint32_t code) noexcept { return code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND; }

}  // namespace

RegImpSetting::RegImpSetting(PredefinedRegistryKey root, UTF8Ref sectionPath, UTF8Ref name)
    : root_(root), keyPath_(FormatUString("{p}\\{n}", sectionPath, name)), name_(name) {}

std::int64_t RegImpSetting::GetEffectiveDate() {
  if (dateState_ == PartState::Unread) {
    AutoUString<UTF8> text;
    std::int64_t time = NoTime;
    const bool present = ReadEffectiveDate(text) && ParseEffectiveDate(text, time);
    dateState_ = present ? PartState::Present : PartState::Missing;
    date_ = present ? time : NoTime;
  }
  return date_;
}

const AutoUString<UTF8>& RegImpSetting::GetValue() {
  if (valueState_ == PartState::Unread) {
    AutoUString<UTF8> text;
    const bool present = ReadValue(text);
    valueState_ = present ? PartState::Present : PartState::Missing;
    value_ = present ? std::move(text) : AutoUString<UTF8>();
  }
  return value_;
}

void RegImpSetting::Load() {
  GetValue();
  GetEffectiveDate();
}

bool RegImpSetting::Exists() {
  Load();
  return valueState_ == PartState::Present || dateState_ == PartState::Present;
}

bool RegImpSetting::IsDeleted() {
  Load();
  return valueState_ == PartState::Missing && dateState_ == PartState::Present;
}

bool RegImpSetting::SetValue(UTF8Ref value, std::int64_t time, bool* older) {
  GetEffectiveDate();
  const bool isOlder = dateState_ == PartState::Present && time < date_;
  if (older != nullptr) *older = isOlder;
  if (isOlder) return false;
  // Formatted first: a time that has no text fails before anything is written.
  const auto dateText = EffectiveDateText(time);
  if (!SetValueOnly(value)) return false;
  return WriteDate(time, dateText);
}

bool RegImpSetting::Delete(std::int64_t time, bool* older) {
  GetEffectiveDate();
  const bool isOlder = dateState_ == PartState::Present && time < date_;
  if (older != nullptr) *older = isOlder;
  if (isOlder) return true;
  const auto dateText = EffectiveDateText(time);
  if (!DeleteValue()) {
    valueState_ = PartState::Unread;
    return false;
  }
  valueState_ = PartState::Missing;
  value_.Clear();
  return WriteDate(time, dateText);
}

bool RegImpSetting::SetValueOnly(UTF8Ref value) {
  if (!WriteValue(value)) {
    valueState_ = PartState::Unread;
    return false;
  }
  valueState_ = PartState::Present;
  value_.Assign(value);
  return true;
}

bool RegImpSetting::SetEffectiveDate(std::int64_t time) { return WriteDate(time, EffectiveDateText(time)); }

bool RegImpSetting::WriteDate(std::int64_t time, UTF8Ref text) {
  const bool written = WriteEffectiveDate(text);
  dateState_ = written ? PartState::Present : PartState::Unread;
  date_ = written ? time : NoTime;
  return written;
}

bool RegImpSetting::RemoveEffectiveDate() {
  const bool removed = DeleteEffectiveDateValue();
  dateState_ = removed ? PartState::Missing : PartState::Unread;
  date_ = NoTime;
  return removed;
}

bool RegImpSetting::Remove() {
  if (!DeleteKey()) return false;
  valueState_ = PartState::Missing;
  dateState_ = PartState::Missing;
  value_.Clear();
  date_ = NoTime;
  return true;
}

bool WindowsSetting::ReadValue(AutoUString<UTF8>& text) {
  if (ReadRegistryString(Root(), KeyPath(), ValueName, text)) return true;
  text.Clear();
  return RegistryValueExists(Root(), KeyPath(), ValueName, KEY_QUERY_VALUE);
}

bool WindowsSetting::ReadEffectiveDate(AutoUString<UTF8>& text) {
  return ReadRegistryString(Root(), KeyPath(), EffectiveDateName, text);
}

bool WindowsSetting::WriteValue(UTF8Ref text) { return WriteRegistryString(Root(), KeyPath(), ValueName, text); }

bool WindowsSetting::WriteEffectiveDate(UTF8Ref text) {
  return WriteRegistryString(Root(), KeyPath(), EffectiveDateName, text);
}

bool WindowsSetting::DeleteValue() {
  if (!EnsureRegistryKey(Root(), KeyPath())) return false;
  RegistryKey key;
  if (TryOpenRegistryKey(Root(), KeyPath(), key, KEY_SET_VALUE) != ERROR_SUCCESS) return false;
  return DeletedOrMissing(TryDeleteRegistryValue(key, ValueName));
}

bool WindowsSetting::DeleteEffectiveDateValue() {
  RegistryKey key;
  if (TryOpenRegistryKey(Root(), KeyPath(), key, KEY_SET_VALUE) != ERROR_SUCCESS) return false;
  return DeletedOrMissing(TryDeleteRegistryValue(key, EffectiveDateName));
}

bool WindowsSetting::DeleteKey() { return DeletedOrMissing(TryDeleteRegistryKey(Root(), KeyPath())); }
