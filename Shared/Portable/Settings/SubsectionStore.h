// The typed view of one subsection of a program's settings: named values read
// and written as text, numbers, flags and file locations, wherever they live.
// A getter tells through `found` whether the value was there; when it was not,
// the returned value means nothing and the caller uses its own default.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class FileLocation;

// Flags of the 64-bit getters.
enum SubsectionStoreFlags : std::uint32_t {
  // A value that is not stored in 64 bits may be read as a 32-bit one.
  AcceptDword = 1,
  // A signed value may be given as an unsigned number above the signed range.
  AcceptUnsigned = 2,
};

class SubsectionStore {
public:
  virtual ~SubsectionStore() = default;

  // Empty when not found.
  virtual AutoUString<UTF8> GetString(UTF8Ref name, bool& found) = 0;
  virtual bool SetString(UTF8Ref name, UTF8Ref text) = 0;
  // Writes the text alone, leaving what the store keeps beside the value (an
  // effective date) as it was.
  virtual bool SetStringValueOnly(UTF8Ref name, UTF8Ref text) = 0;
  virtual std::uint32_t GetUInt32(UTF8Ref name, bool& found) = 0;
  virtual bool SetUInt32(UTF8Ref name, std::uint32_t number) = 0;
  virtual std::uint64_t GetUInt64(UTF8Ref name, bool& found, std::uint32_t flags) = 0;
  virtual bool SetUInt64(UTF8Ref name, std::uint64_t number) = 0;
  virtual std::int64_t GetInt64(UTF8Ref name, bool& found, std::uint32_t flags) = 0;
  virtual bool SetInt64(UTF8Ref name, std::int64_t number) = 0;
  virtual bool GetBool(UTF8Ref name, bool& found) = 0;
  virtual bool SetBool(UTF8Ref name, bool flag) = 0;
  // An empty location when not found.
  virtual FileLocation GetFileLocation(UTF8Ref name, bool& found) = 0;
  virtual bool SetFileLocation(UTF8Ref name, const FileLocation& location) = 0;
  // Make the subsection's values, or one value, durable; writes are not
  // flushed on their own.
  virtual bool Flush() = 0;
  virtual bool FlushValue(UTF8Ref name) = 0;
  // Drops the effective dates kept beside values; a store without dates
  // answers true.
  virtual bool ClearEffectiveDates() = 0;
};
