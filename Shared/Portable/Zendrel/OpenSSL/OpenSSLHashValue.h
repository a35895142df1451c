// One digest: its algorithm (the library's NID, see HashAlgorithmNames.h) and
// up to 64 digest bytes, a fixed-size value copied freely. A value is set when
// it has both bytes and an algorithm; an unset value equals nothing, itself
// included. Stored forms without an algorithm mean SHA-1.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Platform/SharingPtr.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class DataReader;
class DataWriter;
class JSONValue;
class JSONWriter;
class XMLWriter;

// A value was given an algorithm that is not one of the six.
class OpenSSLBadHashValueAlgorithm : public ExceptionPL {
public:
  explicit OpenSSLBadHashValueAlgorithm(int nid);
};

// The algorithm was asked of a value that has none.
class OpenSSLNoAlgorithm : public ExceptionPL {
public:
  OpenSSLNoAlgorithm();
};

class OpenSSLHashValue {
public:
  static constexpr std::size_t MaximumLength = 64;

  OpenSSLHashValue() noexcept = default;
  // No bytes yet. OpenSSLBadHashValueAlgorithm unless the NID is supported.
  explicit OpenSSLHashValue(int nid);
  // A range longer than 64 bytes gives a value without bytes, never a cut
  // one. OpenSSLBadHashValueAlgorithm for an unsupported NID or unknown name.
  OpenSSLHashValue(ConstData bytes, int nid);
  OpenSSLHashValue(ConstData bytes, UTF8Ref algorithmName);

  // The bytes are the hexadecimal text decoded (either case); InvalidHexDigit
  // for anything but pairs of digits, DataOverflow beyond 64 bytes.
  static OpenSSLHashValue FromHex(UTF8Ref hex, int nid);
  static OpenSSLHashValue FromHex(UTF8Ref hex, UTF8Ref algorithmName);

  bool IsSet() const noexcept { return length_ != 0 && algorithm_ != 0; }
  bool HasAlgorithm() const noexcept { return algorithm_ != 0; }
  // OpenSSLNoAlgorithm when there is none.
  int Algorithm() const;
  // "sha256" and the like.
  UTF8Ref AlgorithmName() const;

  ConstData Bytes() const noexcept { return ConstData(bytes_, bytes_ + length_); }
  std::size_t Length() const noexcept { return static_cast<std::size_t>(length_); }

  // Lower-case digits, two a byte, no separators.
  AutoUString<UTF8> ToHex() const;
  std::string ToHexStdString() const;

  // False when either side is unset; else same algorithm and same bytes.
  friend bool operator==(const OpenSSLHashValue& a, const OpenSSLHashValue& b) noexcept;

private:
  std::uint8_t bytes_[MaximumLength] = {};
  std::uint64_t length_ = 0;
  std::int32_t algorithm_ = 0;
};

// Null when anything goes wrong while building the value.
std::unique_ptr<OpenSSLHashValue> OptionalHashValueFromHex(UTF8Ref hex, UTF8Ref algorithmName) noexcept;

// The binary form, integers 32-bit little-endian. SHA-1: the length, then the
// bytes. Other algorithms: 0xFFFFFFFF, the length, the bytes, then the NID.
// Writing asks for the algorithm first, so a value without one raises
// OpenSSLNoAlgorithm and writes nothing. Reading raises FormatError for a
// length above 64, NoMoreData for a short stream and
// OpenSSLBadHashValueAlgorithm for an unsupported algorithm (0 included).
void WriteHashValue(DataWriter& writer, const OpenSSLHashValue& value);
OpenSSLHashValue ReadHashValue(DataReader& reader);
// A bool (non-zero: absent), then the binary form when present.
std::unique_ptr<OpenSSLHashValue> ReadOptionalHashValue(DataReader& reader);

// {"algorithm":"<name>","value":"<hex>"}.
void WriteHashValueJSON(JSONWriter& writer, const OpenSSLHashValue& value);
// NoSuchJSONValue when a member is missing.
OpenSSLHashValue ReadHashValueJSON(const SharingPtr<JSONValue>& object);

// Into the element open on the writer: the "hashAlgorithm" attribute when the
// value is set, then always the hexadecimal digits as text.
void WriteHashValueXML(XMLWriter& writer, const OpenSSLHashValue& value);
