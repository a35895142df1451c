// The registry's vocabulary: the predefined roots, value types, access rights,
// change-notification filters and result codes, and the records that queries
// and enumerations fill. Numbers are those of the Windows registry, so code
// written against it reads the same here.
#pragma once

#include "Shared/Portable/Dates/FileTime.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <vector>

// HKEY_LOCAL_MACHINE is the machine hive, the file named by ORV_REGISTRY
// (default /var/lib/hestral/registry.db); HKEY_CURRENT_USER is the hive of the
// user the process runs as, ~/.hestral/registry.db.
enum class PredefinedRegistryKey { LocalMachine, CurrentUser };
inline constexpr PredefinedRegistryKey HKEY_LOCAL_MACHINE = PredefinedRegistryKey::LocalMachine;
inline constexpr PredefinedRegistryKey HKEY_CURRENT_USER = PredefinedRegistryKey::CurrentUser;

// Value types. A value keeps the bytes it was given with its type; the typed
// reads accept only their own type. Layouts of the types that carry text:
// REG_SZ and REG_EXPAND_SZ are UTF-8 ended by a zero byte (a reader stops at
// the first zero, or at the end when there is none); REG_MULTI_SZ is a run of
// such texts ended by one more zero byte. REG_DWORD is 4 bytes and REG_QWORD
// 8 bytes, little-endian.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_QWORD = 11;

// Access rights of an opened key. An operation through a key opened without
// the right it needs answers EACCES: reading values needs KEY_QUERY_VALUE,
// writing and deleting them KEY_SET_VALUE, creating a subkey through a parent
// KEY_CREATE_SUB_KEY, listing subkeys KEY_ENUMERATE_SUB_KEYS, watching
// KEY_NOTIFY. The view flags are accepted and change nothing: there is one
// view, and "Software\Wow6432Node\X" is the key "Software\X".
inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_NOTIFY = 0x0010;
inline constexpr std::uint32_t KEY_WOW64_64KEY = 0x0100;
inline constexpr std::uint32_t KEY_WOW64_32KEY = 0x0200;
inline constexpr std::uint32_t KEY_READ = 0x20019;
inline constexpr std::uint32_t KEY_WRITE = 0x20006;
inline constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

// Change-notification filters of a watch. Every change of a watched key
// counts, whatever the filter: a spurious notice only makes a reader read again.
inline constexpr std::uint32_t REG_NOTIFY_CHANGE_NAME = 0x1;
inline constexpr std::uint32_t REG_NOTIFY_CHANGE_LAST_SET = 0x4;

// Result codes of the Try operations and of the Windows::Error they raise.
// The codes that callers test have their Windows numbers: a missing key or
// value is 2 (ENOENT too), the end of an enumeration 259. Every other failure
// is an errno value: EACCES (a right the key was not opened with, a key with
// subkeys to delete, a hive file that may not be opened or written), EBADF
// (an empty RegistryKey), EIDRM (the key behind a handle was deleted), EBUSY
// (the hive stayed locked by another program past the busy time-out), ENOSPC,
// ENOMEM, and EIO for any other failure of the hive file.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_NO_MORE_ITEMS = 259;

// A stored value: its type and its bytes, exactly as written.
struct RegistryValue {
  std::uint32_t type = REG_NONE;
  std::vector<std::uint8_t> data;
};

struct RegistryValueInfo {
  AutoUString<UTF8> name;
  RegistryValue value;
};

struct RegistrySubkeyInfo {
  // As written when the key was created.
  AutoUString<UTF8> name;
  // The last change of the key's values or of the names of its subkeys.
  FileTime lastWriteTime;
};
