// A text setting read from its hive once, when the object is built: a REG_SZ
// value, up to its first zero byte, in every scope. An absent value and one of
// another type give the default. Write stores a new text at the same place and
// makes it the object's value; other objects for the setting keep what they read.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Settings/ConfigurationLocation.h"

// The hive refused a new value (it could not be opened, the key could not be
// made, the value not set) or the scope has no place; the object keeps its
// old value.
class ConfigurationStringWriteError : public DebuggableException {};

class ConfigurationString {
public:
  ConfigurationString(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var, UTF8Ref defaultValue);

  UTF8Ref Value() const noexcept { return value_.Ref(); }
  // Empty for a scope outside 0 to 3.
  const ConfigurationLocation& Location() const noexcept { return location_; }

  // Stores the text as REG_SZ, creating the key when it is missing; not flushed.
  void Write(UTF8Ref text);

private:
  ConfigurationLocation location_;
  bool located_;
  AutoUString<UTF8> value_;
};
