#include "Shared/Portable/Settings/ConfigurationString.h"

ConfigurationString::ConfigurationString(ConfigurationScope scope, UTF8Ref section, UTF8Ref subsection,
                                         UTF8Ref valueName, UTF8Ref defaultValue)
    : location_(LocateConfigurationValue(scope, section, subsection, valueName)), value_(defaultValue) {}
