// Checked operations on ASN.1 octet strings, held by an owner that frees them.
// ASN1StringBytes reads the content of any ASN.1 string.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <memory>

using ASN1_OCTET_STRING = struct asn1_string_st;
using ASN1_STRING = struct asn1_string_st;

// Null-safe.
void FreeASN1OctetString(ASN1_OCTET_STRING* string) noexcept;

struct ASN1OctetStringDeleter {
  void operator()(ASN1_OCTET_STRING* string) const noexcept { FreeASN1OctetString(string); }
};
using AutoASN1OctetString = std::unique_ptr<ASN1_OCTET_STRING, ASN1OctetStringDeleter>;

// NewASN1OctetStringFailed.
AutoASN1OctetString NewASN1OctetString();
// NewASN1OctetStringFailed, ASN1OctetStringSetFailed.
AutoASN1OctetString MakeASN1OctetString(ConstData bytes);
// ASN1OctetStringSetFailed.
void SetASN1OctetString(ASN1_OCTET_STRING* string, ConstData bytes);
// DuplicateASN1OctetStringFailed.
AutoASN1OctetString DuplicateASN1OctetString(const ASN1_OCTET_STRING* string);
// The content bytes, which live in the string; empty for null.
ConstData ASN1StringBytes(const ASN1_STRING* string);
