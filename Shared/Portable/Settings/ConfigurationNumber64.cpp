#include "Shared/Portable/Settings/ConfigurationNumber64.h"

ConfigurationNumber64::ConfigurationNumber64(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var,
                                             std::uint64_t defaultValue)
    : value_(defaultValue) {
  if (MakeSettingLocation(scope, app, mod, var, location_)) ReadSettingNumber64(location_, value_);
}
