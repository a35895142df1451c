// Typed reads and writes of single registry values addressed by root key, key
// path and value name, each opening and closing its own key. They never raise:
// a missing key or value, a value of another type or size, a right not held
// and a failure of the hive all answer false, and a failed read leaves its
// output as it was.
#pragma once

#include "Shared/Portable/Registry/RegistryKey.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// Succeeds only for a value of `type` (REG_SZ, REG_BINARY or REG_DWORD); then
// `byteCount` is its size. With no buffer it only asks the size; a buffer
// smaller than the value answers false with `byteCount` set to the size.
bool QueryRegistryValue(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint32_t type, std::uint8_t* buffer,
                        std::uint32_t& byteCount);

// A REG_SZ value up to its first zero byte. REG_EXPAND_SZ and REG_MULTI_SZ
// values read as absent.
bool ReadRegistryString(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, AutoUString<UTF8>& text);
// A REG_DWORD value of 4 bytes.
bool ReadRegistryDword(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint32_t& number);
// A REG_BINARY value, as QueryRegistryValue fills a buffer.
bool ReadRegistryBinary(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint8_t* buffer,
                        std::uint32_t& byteCount);
// A 64-bit number is kept as a REG_BINARY value of exactly 8 bytes,
// little-endian; any other size, and a REG_QWORD value, reads as absent.
bool ReadRegistryUInt64(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint64_t& number);

// The writes create the key and every missing key on its path. Unless `flush`
// is set the write is not flushed; a failed flush answers false although the
// value was written.
bool WriteRegistryString(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, UTF8Ref text);
bool WriteRegistryDword(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint32_t number, bool flush = false);
bool WriteRegistryBinary(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, ConstData bytes, bool flush = false);
// The 8 bytes of the number as REG_BINARY, without flushing.
bool WriteRegistryBinary(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint64_t number);

// True when the key exists or could be created.
bool EnsureRegistryKey(RegistryKeyRef root, UTF8Ref path);
