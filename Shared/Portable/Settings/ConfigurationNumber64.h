// An unsigned 64-bit setting read from its hive once, when the object is
// built: in scopes 0 and 1 a REG_BINARY of at most 8 bytes, least significant
// first (a REG_QWORD is not accepted), in scopes 2 and 3 a REG_SZ text of
// decimal digits only. Anything else gives the default.
#pragma once

#include "Shared/Portable/Settings/ConfigurationLocation.h"

#include <cstdint>

class ConfigurationNumber64 {
public:
  ConfigurationNumber64(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var, std::uint64_t defaultValue);

  std::uint64_t Value() const noexcept { return value_; }
  // Empty for a scope outside 0 to 3.
  const ConfigurationLocation& Location() const noexcept { return location_; }

private:
  ConfigurationLocation location_;
  std::uint64_t value_;
};
