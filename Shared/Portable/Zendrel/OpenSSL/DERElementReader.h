// Reads one DER element at a time from a DataReader, so that a structure can be
// decoded while it streams, and encodes the small ASN.1 values the PKCS#7 code
// writes. Lengths must be definite and at most four octets; an element may not
// claim more than MaximumDERElementLength bytes. A source that ends inside an
// element raises NoMoreData.
#pragma once

#include "Shared/Portable/Pipeline/GrowableBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DataReader;
using X509_ALGOR = struct X509_algor_st;
using ASN1_OBJECT = struct asn1_object_st;
using ASN1_INTEGER = struct asn1_string_st;
using RecipientInfoStack = struct stack_st_PKCS7_RECIP_INFO;

// Elements read here come from peers: larger ones are refused rather than
// buffered.
inline constexpr std::uint32_t MaximumDERElementLength = 16 * 1024 * 1024;

// The bytes of one element as read: 512 bytes in place, more on the heap.
class DERElementBuffer {
public:
  DERElementBuffer() noexcept : buffer_(MutableData(inline_, sizeof inline_)) {}
  DERElementBuffer(const DERElementBuffer&) = delete;
  DERElementBuffer& operator=(const DERElementBuffer&) = delete;

  GrowableBuffer& Buffer() noexcept { return buffer_; }
  ConstData Filled() const noexcept { return buffer_.Filled(); }

private:
  std::uint8_t inline_[512];
  GrowableBuffer buffer_;
};

// One byte into the buffer's free room; DataOverflow when there is none.
void ReadDERByte(DataReader& reader, FillBuffer& buffer);
// The identifier octets, the high-tag-number form included.
void ReadDERTag(DataReader& reader, FillBuffer& buffer);
// The length octets; ASN1Decode_Failed for the indefinite form, for more than
// four length octets and for a length above MaximumDERElementLength.
std::uint32_t ReadDERLength(DataReader& reader, FillBuffer& buffer);
std::uint32_t ReadDERLengthOnly(DataReader& reader);
// Tag, length and content, the buffer grown to hold them.
void ReadDERElement(DataReader& reader, DERElementBuffer& element);

// The next element decoded into the target (which the library may reuse or
// replace); ASN1Decode_Failed when it does not decode.
void ReadAlgorithmIdentifier(DataReader& reader, X509_ALGOR*& target);
void ReadObjectIdentifier(DataReader& reader, ASN1_OBJECT*& target);
void ReadASN1Integer(DataReader& reader, ASN1_INTEGER*& target);
// A universal SET OF RecipientInfo.
void ReadRecipientInfoSet(DataReader& reader, RecipientInfoStack*& target);

// DER encodings; ASN1Encode_Failed when the library encodes nothing.
std::vector<std::uint8_t> EncodeAlgorithmIdentifier(const X509_ALGOR* algorithm);
std::vector<std::uint8_t> EncodeObjectIdentifier(const ASN1_OBJECT* object);
std::vector<std::uint8_t> EncodeASN1Integer(const ASN1_INTEGER* integer);
std::vector<std::uint8_t> EncodeRecipientInfoSet(const RecipientInfoStack* recipients);
