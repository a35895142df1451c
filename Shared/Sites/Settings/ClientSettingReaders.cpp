#include "Shared/Sites/Settings/ClientSettingReaders.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Settings/ClientSectionSettings.h"

#include <utility>

bool ReadClientSettingText(UTF8Ref name, AutoUString<UTF8>& text) {
  bool found = false;
  AutoUString<UTF8> stored = ClientSectionSettings().GetString(name, found);
  if (found) text = std::move(stored);
  return found;
}

bool ReadClientSettingNumber(UTF8Ref name, std::uint32_t minimum, std::uint32_t maximum, std::uint32_t defaultValue,
                             std::uint32_t& number) {
  number = defaultValue;
  bool found = false;
  const AutoUString<UTF8> text = ClientSectionSettings().GetString(name, found);
  if (!found) return false;

  // 64 bits, so one more digit past any 32-bit maximum cannot overflow.
  std::uint64_t value = 0;
  bool sawDigit = false;
  bool repair = false;
  for (const char c : text.View()) {
    if (c == '\0') break;
    if ((c == ' ' || c == '\t') && !sawDigit) continue;
    if (c >= '0' && c <= '9') {
      sawDigit = true;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (value > maximum) {
        value = maximum;
        repair = true;
        break;
      }
      continue;
    }
    value = defaultValue;
    repair = true;
    break;
  }
  if (!sawDigit && !repair) return true;
  if (value < minimum) {
    value = minimum;
    repair = true;
  }
  number = static_cast<std::uint32_t>(value);
  if (!repair) return true;
  return ClientSectionSettings().SetString(name, FormatDecimalU64(value, 1).Ref());
}

bool ReadClientSettingBool(UTF8Ref name, bool defaultValue, bool& flag) {
  std::uint32_t number = 0;
  if (!ReadClientSettingNumber(name, 0, 1, defaultValue ? 1 : 0, number)) {
    flag = defaultValue;
    return false;
  }
  flag = number == 1;
  return true;
}

bool ReadClientSettingLocation(UTF8Ref name, const FileLocation& defaultValue, FileLocation& location) {
  bool found = false;
  const FileLocation stored = ClientSectionSettings().GetFileLocation(name, found);
  location = found ? stored : defaultValue;
  return found;
}
