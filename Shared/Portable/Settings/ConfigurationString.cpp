#include "Shared/Portable/Settings/ConfigurationString.h"

#include <utility>

ConfigurationString::ConfigurationString(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var,
                                         UTF8Ref defaultValue)
    : located_(MakeSettingLocation(scope, app, mod, var, location_)), value_(defaultValue) {
  AutoUString<UTF8> text;
  if (located_ && ReadSettingText(location_, text)) value_ = std::move(text);
}

void ConfigurationString::Write(UTF8Ref text) {
  AutoUString<UTF8> copy(text);  // made first, so a failed copy changes nothing
  if (!located_ || !WriteSettingText(location_, text)) throw ConfigurationStringWriteError();
  value_ = std::move(copy);
}
