#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Codecs/HexDecoder.h"
#include "Shared/Portable/Codecs/HexEncoder.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <cstring>

namespace {

// Precedes the length in the binary form of every value but SHA-1.
constexpr std::uint32_t kAlgorithmMarker = 0xFFFFFFFFu;

int SupportedAlgorithm(int nid) {
  if (!IsSupportedHashAlgorithm(nid)) throw OpenSSLBadHashValueAlgorithm(nid);
  return nid;
}

int AlgorithmOfName(UTF8Ref name) { return SupportedAlgorithm(HashAlgorithmFromMicalg(name)); }

}  // namespace

OpenSSLBadHashValueAlgorithm::OpenSSLBadHashValueAlgorithm(int nid)
    : ExceptionPL(FormatUString("Bad OpenSSLHashValue algorithm NID ({n})", FormatDecimalI32(nid, 1)).Ref()) {}

OpenSSLNoAlgorithm::OpenSSLNoAlgorithm() : ExceptionPL("No algorithm specified in OpenSSLHashValue.") {}

OpenSSLHashValue::OpenSSLHashValue(int nid) : algorithm_(SupportedAlgorithm(nid)) {}

OpenSSLHashValue::OpenSSLHashValue(ConstData bytes, int nid) : algorithm_(SupportedAlgorithm(nid)) {
  if (bytes.Length() > MaximumLength) return;
  if (!bytes.Empty()) std::memcpy(bytes_, bytes.begin, bytes.Length());
  length_ = bytes.Length();
}

OpenSSLHashValue::OpenSSLHashValue(ConstData bytes, UTF8Ref algorithmName)
    : OpenSSLHashValue(bytes, AlgorithmOfName(algorithmName)) {}

OpenSSLHashValue OpenSSLHashValue::FromHex(UTF8Ref hex, int nid) {
  OpenSSLHashValue value(nid);
  ConstData input(hex.View());
  MutableData output(value.bytes_, sizeof value.bytes_);
  HexDecoder decoder;
  decoder.Filter(input, output);
  // The decoder stops when the output is full: digits left over overflow.
  if (!input.Empty()) throw DataOverflow();
  decoder.Finish(output);
  value.length_ = static_cast<std::uint64_t>(output.begin - value.bytes_);
  return value;
}

OpenSSLHashValue OpenSSLHashValue::FromHex(UTF8Ref hex, UTF8Ref algorithmName) {
  return FromHex(hex, AlgorithmOfName(algorithmName));
}

int OpenSSLHashValue::Algorithm() const {
  if (algorithm_ == 0) throw OpenSSLNoAlgorithm();
  return algorithm_;
}

UTF8Ref OpenSSLHashValue::AlgorithmName() const { return HashAlgorithmName(algorithm_); }

AutoUString<UTF8> OpenSSLHashValue::ToHex() const { return HexEncodeText(Bytes()); }

std::string OpenSSLHashValue::ToHexStdString() const { return HexEncodeBytes(Bytes()); }

bool operator==(const OpenSSLHashValue& a, const OpenSSLHashValue& b) noexcept {
  return a.IsSet() && b.IsSet() && a.algorithm_ == b.algorithm_ && ConstData::Equals(a.Bytes(), b.Bytes());
}

std::unique_ptr<OpenSSLHashValue> OptionalHashValueFromHex(UTF8Ref hex, UTF8Ref algorithmName) noexcept {
  try {
    return std::make_unique<OpenSSLHashValue>(OpenSSLHashValue::FromHex(hex, algorithmName));
  } catch (...) {
    return nullptr;
  }
}

void WriteHashValue(DataWriter& writer, const OpenSSLHashValue& value) {
  const int algorithm = value.Algorithm();
  if (algorithm != HashAlgorithms::SHA1) WriteUint32(writer, kAlgorithmMarker);
  WriteSizedData(writer, value.Bytes());
  if (algorithm != HashAlgorithms::SHA1) WriteInt32(writer, algorithm);
}

OpenSSLHashValue ReadHashValue(DataReader& reader) {
  std::uint32_t length = 0;
  ReadUint32(reader, length);
  const bool marked = length == kAlgorithmMarker;
  if (marked) ReadUint32(reader, length);
  if (length > OpenSSLHashValue::MaximumLength) throw FormatError();
  std::uint8_t bytes[OpenSSLHashValue::MaximumLength];
  reader.Read(MutableData(bytes, length));
  std::int32_t algorithm = HashAlgorithms::SHA1;
  if (marked) ReadInt32(reader, algorithm);
  return OpenSSLHashValue(ConstData(bytes, length), algorithm);
}

std::unique_ptr<OpenSSLHashValue> ReadOptionalHashValue(DataReader& reader) {
  bool absent = false;
  ReadBool(reader, absent);
  if (absent) return nullptr;
  return std::make_unique<OpenSSLHashValue>(ReadHashValue(reader));
}

void WriteHashValueJSON(JSONWriter& writer, const OpenSSLHashValue& value) {
  writer.StartObject();
  writer.Key(UTF8Ref("algorithm")).WriteString(value.AlgorithmName());
  writer.Key(UTF8Ref("value")).WriteValue(value.ToHex());
  writer.EndObject();
}

OpenSSLHashValue ReadHashValueJSON(const SharingPtr<JSONValue>& object) {
  AutoUString<UTF8> algorithm;
  AutoUString<UTF8> hex;
  JSONValue::GetMember(object, UTF8Ref("algorithm"), algorithm);
  JSONValue::GetMember(object, UTF8Ref("value"), hex);
  return OpenSSLHashValue::FromHex(hex.Ref(), algorithm.Ref());
}

void WriteHashValueXML(XMLWriter& writer, const OpenSSLHashValue& value) {
  if (value.IsSet()) writer.WriteAttribute("hashAlgorithm", value.AlgorithmName());
  writer.WriteText(value.ToHex().Ref());
}
