// A subsection of the server programs' settings kept as one registry key,
// "{base}\{section}", with one registry value per setting: texts and file
// locations as REG_SZ, 32-bit numbers and flags as REG_DWORD, 64-bit numbers
// as REG_BINARY of 8 bytes. Every operation opens the registry anew, so values
// written elsewhere are seen at once; writes are durable only once flushed.
#pragma once

#include "Shared/Portable/Registry/RegistryTypes.h"
#include "Shared/Portable/Settings/SubsectionStore.h"

namespace WindowsPlatform {

class WindowsORVSubsectionStore : public SubsectionStore {
public:
  WindowsORVSubsectionStore(PredefinedRegistryKey root, UTF8Ref basePath, UTF8Ref section);

  const AutoUString<UTF8>& KeyPath() const noexcept { return keyPath_; }

  AutoUString<UTF8> GetString(UTF8Ref name, bool& found) override;
  // Setters answer false when the key cannot be made or the value not set.
  bool SetString(UTF8Ref name, UTF8Ref text) override;
  // There is nothing beside a value here: the same as SetString.
  bool SetStringValueOnly(UTF8Ref name, UTF8Ref text) override;
  std::uint32_t GetUInt32(UTF8Ref name, bool& found) override;
  bool SetUInt32(UTF8Ref name, std::uint32_t number) override;
  // A value of 8 bytes; with AcceptDword, otherwise a REG_DWORD widened
  // without sign. AcceptUnsigned changes nothing: the 8 bytes are the two's
  // complement of a signed number.
  std::uint64_t GetUInt64(UTF8Ref name, bool& found, std::uint32_t flags) override;
  bool SetUInt64(UTF8Ref name, std::uint64_t number) override;
  std::int64_t GetInt64(UTF8Ref name, bool& found, std::uint32_t flags) override;
  bool SetInt64(UTF8Ref name, std::int64_t number) override;
  // Any non-zero number is true.
  bool GetBool(UTF8Ref name, bool& found) override;
  bool SetBool(UTF8Ref name, bool flag) override;
  // A stored empty text is found, as the empty location.
  FileLocation GetFileLocation(UTF8Ref name, bool& found) override;
  bool SetFileLocation(UTF8Ref name, const FileLocation& location) override;
  // Raise Windows::Error when the key does not open for writing (it was never
  // written, say) or the flush fails. FlushValue flushes the whole key.
  bool Flush() override;
  bool FlushValue(UTF8Ref name) override;
  // No dates are kept: true.
  bool ClearEffectiveDates() override;

private:
  PredefinedRegistryKey root_;
  AutoUString<UTF8> keyPath_;
};

}  // namespace WindowsPlatform

// The process-wide store of the gather service's state, made on first use:
// Software\Wow6432Node\Orvane\Hestral Server\GatherService in the machine hive.
WindowsPlatform::WindowsORVSubsectionStore& GatherServiceSettings();
