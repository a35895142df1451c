#include "Shared/Portable/Registry/RegistryValues.h"

#include <algorithm>
#include <array>

namespace {

bool ReadValue(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, RegistryValue& value) {
  RegistryKey key;
  return TryOpenRegistryKey(root, path, key, KEY_QUERY_VALUE) == ERROR_SUCCESS &&
         TryQueryRegistryValue(key, name, value) == ERROR_SUCCESS;
}

bool WriteValue(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint32_t type, ConstData bytes, bool flush) {
  RegistryKey key;
  return TryCreateRegistryKey(root, path, key, KEY_ALL_ACCESS) == ERROR_SUCCESS &&
         TrySetRegistryValue(key, name, type, bytes) == ERROR_SUCCESS &&
         (!flush || TryFlushRegistryKey(key) == ERROR_SUCCESS);
}

template <std::size_t N>
std::array<std::uint8_t, N> LittleEndianBytes(std::uint64_t number) {
  std::array<std::uint8_t, N> bytes;
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>(number >> (8 * i));
  return bytes;
}

template <std::size_t N>
std::uint64_t LittleEndianNumber(const std::array<std::uint8_t, N>& bytes) {
  std::uint64_t number = 0;
  for (std::size_t i = N; i-- > 0;) number = number << 8 | bytes[i];
  return number;
}

// A value of exactly N bytes and the type.
template <std::size_t N>
bool ReadFixedSize(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint32_t type,
                   std::array<std::uint8_t, N>& bytes) {
  std::uint32_t byteCount = N;
  return QueryRegistryValue(root, path, name, type, bytes.data(), byteCount) && byteCount == N;
}

}  // namespace

bool QueryRegistryValue(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint32_t type, std::uint8_t* buffer,
                        std::uint32_t& byteCount) {
  if (type != REG_SZ && type != REG_BINARY && type != REG_DWORD) return false;
  RegistryValue value;
  if (!ReadValue(root, path, name, value) || value.type != type) return false;
  const auto size = static_cast<std::uint32_t>(value.data.size());
  const bool fits = buffer == nullptr || size <= byteCount;
  if (buffer != nullptr && fits) std::copy(value.data.begin(), value.data.end(), buffer);
  byteCount = size;
  return fits;
}

bool ReadRegistryString(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, AutoUString<UTF8>& text) {
  RegistryValue value;
  if (!ReadValue(root, path, name, value) || value.type != REG_SZ) return false;
  const auto* begin = reinterpret_cast<const char*>(value.data.data());
  const auto* end = begin + value.data.size();
  text.Assign(UTF8Ref(begin, std::find(begin, end, '\0')));
  return true;
}

bool ReadRegistryDword(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint32_t& number) {
  std::array<std::uint8_t, 4> bytes;
  if (!ReadFixedSize(root, path, name, REG_DWORD, bytes)) return false;
  number = static_cast<std::uint32_t>(LittleEndianNumber(bytes));
  return true;
}

bool ReadRegistryBinary(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint8_t* buffer,
                        std::uint32_t& byteCount) {
  return QueryRegistryValue(root, path, name, REG_BINARY, buffer, byteCount);
}

bool ReadRegistryUInt64(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint64_t& number) {
  std::array<std::uint8_t, 8> bytes;
  if (!ReadFixedSize(root, path, name, REG_BINARY, bytes)) return false;
  number = LittleEndianNumber(bytes);
  return true;
}

bool WriteRegistryString(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, UTF8Ref text) {
  AutoUString<UTF8> terminated(text);
  terminated.Append('\0');
  return WriteValue(root, path, name, REG_SZ, terminated.Ref().AsData(), false);
}

bool WriteRegistryDword(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint32_t number, bool flush) {
  const auto bytes = LittleEndianBytes<4>(number);
  return WriteValue(root, path, name, REG_DWORD, ConstData(bytes.data(), bytes.size()), flush);
}

bool WriteRegistryBinary(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, ConstData bytes, bool flush) {
  return WriteValue(root, path, name, REG_BINARY, bytes, flush);
}

bool WriteRegistryBinary(RegistryKeyRef root, UTF8Ref path, UTF8Ref name, std::uint64_t number) {
  const auto bytes = LittleEndianBytes<8>(number);
  return WriteValue(root, path, name, REG_BINARY, ConstData(bytes.data(), bytes.size()), false);
}

bool EnsureRegistryKey(RegistryKeyRef root, UTF8Ref path) {
  RegistryKey key;
  return RegistryKeyExists(root, path, KEY_READ) ||
         TryCreateRegistryKey(root, path, key, KEY_ALL_ACCESS) == ERROR_SUCCESS;
}
