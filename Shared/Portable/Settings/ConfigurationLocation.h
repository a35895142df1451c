// Where a typed setting lives in the registry: the key path and the value name
// built from its scope, section, subsection and name. Scope 1 is a value of a
// key under the company's key; scope 2 is a relay-style client setting.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

enum class ConfigurationScope : std::uint32_t {
  // "Software\Wow6432Node\Orvane\{section}\{subsection}", value {name}.
  CompanyKey = 1,
  // "_{section}_{subsection}_{name}" under the client settings key, value "value".
  ClientSetting = 2,
};

// A scope outside ConfigurationScope.
class UnknownConfigurationScope : public DebuggableException {};

struct ConfigurationLocation {
  AutoUString<UTF8> keyPath;
  AutoUString<UTF8> valueName;
};

// The key under which the relay-style client settings lie, one key per setting.
inline constexpr char ClientSettingsKeyPath[] = "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client";

// An empty section or subsection adds no level to a scope-1 key path.
ConfigurationLocation LocateConfigurationValue(ConfigurationScope scope, UTF8Ref section, UTF8Ref subsection,
                                               UTF8Ref valueName);
