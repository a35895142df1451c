#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Registry/RegistryValues.h"

ConfigurationNumber::ConfigurationNumber(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var,
                                         std::uint32_t defaultValue)
    : located_(MakeSettingLocation(scope, app, mod, var, location_)), value_(defaultValue) {
  if (located_) ReadSettingNumber(location_, value_);
}

void ConfigurationNumber::Write(std::uint32_t number) {
  if (!located_ || location_.scope == ConfigurationScope::HiddenClientSetting) throw ConfigurationNumberWriteError();
  const bool written = location_.HoldsText()
                           ? WriteSettingText(location_, FormatUnsignedDecimalText(number))
                           : WriteRegistryDword(location_.hive, location_.keyPath, location_.valueName, number);
  if (!written) throw ConfigurationNumberWriteError();
  value_ = number;
}
