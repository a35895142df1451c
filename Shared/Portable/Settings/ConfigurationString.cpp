#include "Shared/Portable/Settings/ConfigurationString.h"

#include "Shared/Portable/Registry/RegistryValues.h"

#include <utility>

ConfigurationString::ConfigurationString(ConfigurationScope scope, UTF8Ref section, UTF8Ref subsection,
                                         UTF8Ref valueName, UTF8Ref defaultValue)
    : location_(LocateConfigurationValue(scope, section, subsection, valueName)), value_(defaultValue) {
  AutoUString<UTF8> text;
  if (ReadRegistryString(HKEY_LOCAL_MACHINE, location_.keyPath, location_.valueName, text)) value_ = std::move(text);
}

void ConfigurationString::Write(UTF8Ref text) {
  AutoUString<UTF8> copy(text);  // made first, so a failed copy changes nothing
  if (!WriteRegistryString(HKEY_LOCAL_MACHINE, location_.keyPath, location_.valueName, text))
    throw ConfigurationStringWriteError();
  value_ = std::move(copy);
}
