// A 32-bit setting read from its hive once, when the object is built: in
// scopes 0 and 1 a REG_DWORD value, in scopes 2 and 3 a REG_SZ text of decimal
// digits only, up to 4294967295. An absent value, one of another type and a
// text that is no such numeral all give the default. Build the object where
// the value is needed anew, or keep it where a value fixed for its life is wanted.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Settings/ConfigurationLocation.h"

#include <cstdint>

// The number could not be stored (scope 3, a scope outside 0 to 3, or a hive
// that refused it); the object keeps its old value.
class ConfigurationNumberWriteError : public DebuggableException {};

class ConfigurationNumber {
public:
  ConfigurationNumber(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var, std::uint32_t defaultValue);

  // The 32 bits read, unsigned: what counts, sizes and limits use.
  std::uint32_t Value() const noexcept { return value_; }
  // The same 32 bits as a signed number: "4294967295" reads as -1.
  std::int32_t SignedValue() const noexcept { return static_cast<std::int32_t>(value_); }
  // Empty for a scope outside 0 to 3.
  const ConfigurationLocation& Location() const noexcept { return location_; }

  // Scopes 0 and 1 store a REG_DWORD, scope 2 the unsigned decimal text;
  // scope 3 is refused. On success the number becomes the object's value.
  void Write(std::uint32_t number);

private:
  ConfigurationLocation location_;
  bool located_;
  std::uint32_t value_;
};
