#include "Shared/Portable/Settings/ConfigurationNumber.h"

ConfigurationNumber::ConfigurationNumber(ConfigurationScope scope, UTF8Ref section, UTF8Ref subsection,
                                         UTF8Ref valueName, std::uint32_t defaultValue)
    : location_(LocateConfigurationValue(scope, section, subsection, valueName)), value_(defaultValue) {}
