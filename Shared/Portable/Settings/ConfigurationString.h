// A text setting read once, when the object is built; an absent value gives
// the default. Build it where the value is needed anew, or keep it where a
// value fixed for the object's life is wanted.
#pragma once

#include "Shared/Portable/Settings/ConfigurationLocation.h"

class ConfigurationString {
public:
  ConfigurationString(ConfigurationScope scope, UTF8Ref section, UTF8Ref subsection, UTF8Ref valueName,
                      UTF8Ref defaultValue);

  UTF8Ref Value() const noexcept { return value_.Ref(); }
  const ConfigurationLocation& Location() const noexcept { return location_; }

private:
  ConfigurationLocation location_;
  AutoUString<UTF8> value_;
};
