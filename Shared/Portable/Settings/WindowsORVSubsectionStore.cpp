#include "Shared/Portable/Settings/WindowsORVSubsectionStore.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Registry/RegistryKey.h"
#include "Shared/Portable/Registry/RegistryValues.h"

namespace WindowsPlatform {

WindowsORVSubsectionStore::WindowsORVSubsectionStore(PredefinedRegistryKey root, UTF8Ref basePath, UTF8Ref section)
    : root_(root), keyPath_(FormatUString("{b}\\{sec}", basePath, section)) {}

AutoUString<UTF8> WindowsORVSubsectionStore::GetString(UTF8Ref name, bool& found) {
  AutoUString<UTF8> text;
  found = ReadRegistryString(root_, keyPath_, name, text);
  return text;
}

bool WindowsORVSubsectionStore::SetString(UTF8Ref name, UTF8Ref text) {
  return WriteRegistryString(root_, keyPath_, name, text);
}

bool WindowsORVSubsectionStore::SetStringValueOnly(UTF8Ref name, UTF8Ref text) { return SetString(name, text); }

std::uint32_t WindowsORVSubsectionStore::GetUInt32(UTF8Ref name, bool& found) {
  std::uint32_t number = 0;
  found = ReadRegistryDword(root_, keyPath_, name, number);
  return number;
}

bool WindowsORVSubsectionStore::SetUInt32(UTF8Ref name, std::uint32_t number) {
  return WriteRegistryDword(root_, keyPath_, name, number);
}

std::uint64_t WindowsORVSubsectionStore::GetUInt64(UTF8Ref name, bool& found, std::uint32_t flags) {
  std::uint64_t number = 0;
  found = ReadRegistryUInt64(root_, keyPath_, name, number);
  if (!found && (flags & AcceptDword) != 0) {
    std::uint32_t dword = 0;
    found = ReadRegistryDword(root_, keyPath_, name, dword);
    number = dword;
  }
  return found ? number : 0;
}

bool WindowsORVSubsectionStore::SetUInt64(UTF8Ref name, std::uint64_t number) {
  return WriteRegistryBinary(root_, keyPath_, name, number);
}

std::int64_t WindowsORVSubsectionStore::GetInt64(UTF8Ref name, bool& found, std::uint32_t flags) {
  return static_cast<std::int64_t>(GetUInt64(name, found, flags));
}

bool WindowsORVSubsectionStore::SetInt64(UTF8Ref name, std::int64_t number) {
  return SetUInt64(name, static_cast<std::uint64_t>(number));
}

bool WindowsORVSubsectionStore::GetBool(UTF8Ref name, bool& found) { return GetUInt32(name, found) != 0; }

bool WindowsORVSubsectionStore::SetBool(UTF8Ref name, bool flag) { return SetUInt32(name, flag ? 1 : 0); }

FileLocation WindowsORVSubsectionStore::GetFileLocation(UTF8Ref name, bool& found) {
  const auto text = GetString(name, found);
  return found ? FileLocation(text) : FileLocation();
}

bool WindowsORVSubsectionStore::SetFileLocation(UTF8Ref name, const FileLocation& location) {
  return SetString(name, location.Path());
}

bool WindowsORVSubsectionStore::Flush() {
  RegistryKey key;
  ThrowWindowsErrorIfNonZero(TryOpenRegistryKey(root_, keyPath_, key, KEY_WRITE));
  ThrowWindowsErrorIfNonZero(TryFlushRegistryKey(key));
  return true;
}

bool WindowsORVSubsectionStore::FlushValue(UTF8Ref /*name*/) { return Flush(); }

bool WindowsORVSubsectionStore::ClearEffectiveDates() { return true; }

}  // namespace WindowsPlatform

WindowsPlatform::WindowsORVSubsectionStore& GatherServiceSettings() {
  static WindowsPlatform::WindowsORVSubsectionStore store(HKEY_LOCAL_MACHINE,
                                                          UTF8Ref("Software\\Wow6432Node\\Orvane\\Hestral Server"),
                                                          UTF8Ref("GatherService"));
  return store;
}
