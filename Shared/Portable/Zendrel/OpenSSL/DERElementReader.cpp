#include "Shared/Portable/Zendrel/OpenSSL/DERElementReader.h"

#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1SetTemplates.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only.
#include <openssl/asn1.h>

namespace {

template <class Value>
using Decoder = Value* (*)(Value**, const unsigned char**, long);

template <class Value>
void DecodeElement(DataReader& reader, Value*& target, Decoder<Value> decode) {
  DERElementBuffer element;
  ReadDERElement(reader, element);
  const ConstData bytes = element.Filled();
  const unsigned char* cursor = bytes.begin;
  Value* decoded = decode(&target, &cursor, static_cast<long>(bytes.Length()));
  if (decoded == nullptr) throw ASN1Decode_Failed();
  target = decoded;
}

template <class Value, class Encoder>
std::vector<std::uint8_t> Encode(const Value* value, Encoder encode) {
  const int length = encode(value, nullptr);
  if (length <= 0) throw ASN1Encode_Failed();
  std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
  unsigned char* cursor = der.data();
  if (encode(value, &cursor) <= 0) throw ASN1Encode_Failed();
  return der;
}

RecipientInfoStack* DecodeRecipientInfoSet(RecipientInfoStack** target, const unsigned char** input, long length) {
  return reinterpret_cast<RecipientInfoStack*>(
      Crypto::ASN1_item_d2i(reinterpret_cast<ASN1_VALUE**>(target), input, length, RecipientInfoSetItem()));
}

int EncodeRecipientInfos(const RecipientInfoStack* recipients, unsigned char** output) {
  return Crypto::ASN1_item_i2d(reinterpret_cast<const ASN1_VALUE*>(recipients), output, RecipientInfoSetItem());
}

}  // namespace

void ReadDERByte(DataReader& reader, FillBuffer& buffer) {
  if (!(buffer.cursor < buffer.end)) throw DataOverflow();
  reader.Read(MutableData(buffer.cursor, 1));
  ++buffer.cursor;
}

void ReadDERTag(DataReader& reader, FillBuffer& buffer) {
  ReadDERByte(reader, buffer);
  if ((buffer.cursor[-1] & 0x1F) != 0x1F) return;
  do ReadDERByte(reader, buffer);
  while ((buffer.cursor[-1] & 0x80) != 0);
}

std::uint32_t ReadDERLength(DataReader& reader, FillBuffer& buffer) {
  ReadDERByte(reader, buffer);
  const std::uint8_t first = buffer.cursor[-1];
  std::uint32_t length = first;
  if (first == 0x80) throw ASN1Decode_Failed();
  if (first > 0x80) {
    const int count = first & 0x7F;
    if (count > 4) throw ASN1Decode_Failed();
    length = 0;
    for (int i = 0; i < count; ++i) {
      ReadDERByte(reader, buffer);
      length = (length << 8) | buffer.cursor[-1];
    }
  }
  if (length > MaximumDERElementLength) throw ASN1Decode_Failed();
  return length;
}

std::uint32_t ReadDERLengthOnly(DataReader& reader) {
  std::uint8_t scratch[5];
  FillBuffer buffer(MutableData(scratch, sizeof scratch));
  return ReadDERLength(reader, buffer);
}

void ReadDERElement(DataReader& reader, DERElementBuffer& element) {
  GrowableBuffer& buffer = element.Buffer();
  ReadDERTag(reader, buffer);
  const std::uint32_t length = ReadDERLength(reader, buffer);
  const std::size_t header = buffer.Filled().Length();
  buffer.Reserve(header + length);
  reader.Read(MutableData(buffer.cursor, length));
  buffer.cursor += length;
}

void ReadAlgorithmIdentifier(DataReader& reader, X509_ALGOR*& target) {
  DecodeElement<X509_ALGOR>(reader, target, &Crypto::d2i_X509_ALGOR);
}

void ReadObjectIdentifier(DataReader& reader, ASN1_OBJECT*& target) {
  DecodeElement<ASN1_OBJECT>(reader, target, &Crypto::d2i_ASN1_OBJECT);
}

void ReadASN1Integer(DataReader& reader, ASN1_INTEGER*& target) {
  DecodeElement<ASN1_INTEGER>(reader, target, &Crypto::d2i_ASN1_INTEGER);
}

void ReadRecipientInfoSet(DataReader& reader, RecipientInfoStack*& target) {
  DecodeElement<RecipientInfoStack>(reader, target, &DecodeRecipientInfoSet);
}

std::vector<std::uint8_t> EncodeAlgorithmIdentifier(const X509_ALGOR* algorithm) {
  return Encode(algorithm, &Crypto::i2d_X509_ALGOR);
}

std::vector<std::uint8_t> EncodeObjectIdentifier(const ASN1_OBJECT* object) {
  return Encode(object, &Crypto::i2d_ASN1_OBJECT);
}

std::vector<std::uint8_t> EncodeASN1Integer(const ASN1_INTEGER* integer) {
  return Encode(integer, &Crypto::i2d_ASN1_INTEGER);
}

std::vector<std::uint8_t> EncodeRecipientInfoSet(const RecipientInfoStack* recipients) {
  return Encode(recipients, &EncodeRecipientInfos);
}
