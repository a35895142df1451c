// A 32-bit setting read from the machine hive once, when the object is built:
// under the company's key a REG_DWORD value, as a client setting a REG_SZ text
// of decimal digits only. An absent value, one of another type and a text that
// is no such numeral all give the default. Build the object where the value is
// needed anew, or keep it where a value fixed for the object's life is wanted.
#pragma once

#include "Shared/Portable/Settings/ConfigurationLocation.h"

#include <cstdint>

class ConfigurationNumber {
public:
  ConfigurationNumber(ConfigurationScope scope, UTF8Ref section, UTF8Ref subsection, UTF8Ref valueName,
                      std::uint32_t defaultValue);

  std::uint32_t Value() const noexcept { return value_; }
  const ConfigurationLocation& Location() const noexcept { return location_; }

private:
  ConfigurationLocation location_;
  std::uint32_t value_;
};
