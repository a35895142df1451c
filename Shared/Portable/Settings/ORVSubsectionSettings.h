// One section of a dated setting store seen as a SubsectionStore. Every value
// is kept as text: numbers as unsigned decimal numerals (a negative one as its
// two's complement), flags as "1" or "0". Plain writes are dated now; a
// tombstone reads as not found. The store is borrowed and must outlive this.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/SubsectionStore.h"

#include <cstdint>

template <class Store>
class ORVSubsectionSettings : public SubsectionStore {
public:
  ORVSubsectionSettings(Store& store, UTF8Ref section) : store_(store), section_(section) {}

  AutoUString<UTF8> GetString(UTF8Ref name, bool& found) override {
    auto setting = store_.FindSetting(section_, name);
    found = !setting.AtEnd() && !setting.IsDeleted();
    return found ? setting.Value() : AutoUString<UTF8>();
  }
  bool SetString(UTF8Ref name, UTF8Ref text) override {
    return store_.SetValue(section_, name, text, GetCurrentUniversalTime(), nullptr);
  }
  bool SetStringValueOnly(UTF8Ref name, UTF8Ref text) override { return store_.SetValueOnly(section_, name, text); }

  // Digits only: no sign, no blanks.
  std::uint32_t GetUInt32(UTF8Ref name, bool& found) override {
    std::uint32_t number = 0;
    const auto text = GetString(name, found);
    found = found && TryParseUnsigned32(text, number) == ParseStatus::Parsed;
    return number;
  }
  bool SetUInt32(UTF8Ref name, std::uint32_t number) override { return SetNumber(name, number); }

  // The flags change nothing here: every number is a numeral of the same form.
  std::uint64_t GetUInt64(UTF8Ref name, bool& found, std::uint32_t /*flags*/) override {
    std::uint64_t number = 0;
    const auto text = GetString(name, found);
    found = found && TryParseUnsigned64(text, number) == ParseStatus::Parsed;
    return number;
  }
  bool SetUInt64(UTF8Ref name, std::uint64_t number) override { return SetNumber(name, number); }

  // A signed numeral; with AcceptUnsigned, also an unsigned one, taken as its
  // two's complement ("18446744073709551615" is -1), which is how SetInt64
  // writes a negative number.
  std::int64_t GetInt64(UTF8Ref name, bool& found, std::uint32_t flags) override {
    const auto text = GetString(name, found);
    if (!found) return 0;
    std::int64_t number = 0;
    if (TryParseSigned64(text, number) == ParseStatus::Parsed) return number;
    std::uint64_t unsignedNumber = 0;
    found = (flags & AcceptUnsigned) != 0 && TryParseUnsigned64(text, unsignedNumber) == ParseStatus::Parsed;
    return found ? static_cast<std::int64_t>(unsignedNumber) : 0;
  }
  bool SetInt64(UTF8Ref name, std::int64_t number) override {
    return SetNumber(name, static_cast<std::uint64_t>(number));
  }

  // Only 0 and 1 are flags; any other number is not found.
  bool GetBool(UTF8Ref name, bool& found) override {
    const std::uint32_t number = GetUInt32(name, found);
    found = found && number <= 1;
    return found && number == 1;
  }
  bool SetBool(UTF8Ref name, bool flag) override { return SetUInt32(name, flag ? 1 : 0); }

  FileLocation GetFileLocation(UTF8Ref name, bool& found) override {
    const auto text = GetString(name, found);
    return found ? FileLocation(text) : FileLocation();
  }
  bool SetFileLocation(UTF8Ref name, const FileLocation& location) override {
    return SetString(name, location.Path());
  }

  bool Flush() override { return store_.FlushSection(section_); }
  bool FlushValue(UTF8Ref name) override { return store_.FlushSetting(section_, name); }
  bool ClearEffectiveDates() override { return store_.ClearSectionEffectiveDates(section_); }

private:
  bool SetNumber(UTF8Ref name, std::uint64_t number) { return SetString(name, FormatDecimalU64(number, 1)); }

  Store& store_;
  AutoUString<UTF8> section_;
};
