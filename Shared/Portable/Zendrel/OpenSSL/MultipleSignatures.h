// The multiple-signatures attribute (1.2.840.113549.1.9.16.2.28) that ties
// the signer infos of one signature together: each signer info signs, under
// its own digest, a digest of every sibling's authenticated attributes, so no
// sibling can be removed unnoticed. The attribute's single value is an OCTET
// STRING holding the DER of
//   SEQUENCE { bodyHashAlg AlgorithmIdentifier, signAlg AlgorithmIdentifier,
//              signAttrsHash OCTET STRING (DER of
//                SEQUENCE { algID AlgorithmIdentifier,
//                           hash OCTET STRING (lower-case hex digest text) }) }
// with every AlgorithmIdentifier carrying an explicit NULL parameter.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Attributes.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class HashSet;
class OpenSSLHashValue;
using X509_ALGOR = struct X509_algor_st;

// Null-safe.
void FreeX509Algor(X509_ALGOR* algorithm) noexcept;
struct X509AlgorDeleter {
  void operator()(X509_ALGOR* algorithm) const noexcept { FreeX509Algor(algorithm); }
};
using AutoX509Algor = std::unique_ptr<X509_ALGOR, X509AlgorDeleter>;

struct PKCS7_SIGNED_ATTRS_HASH {
  AutoX509Algor algID;
  AutoASN1OctetString hash;
};

struct PKCS7_MULTIPLE_SIGNATURES {
  AutoX509Algor bodyHashAlg;
  AutoX509Algor signAlg;
  std::unique_ptr<PKCS7_SIGNED_ATTRS_HASH> signAttrsHash;
};
using AutoPKCS7MultipleSignatures = std::unique_ptr<PKCS7_MULTIPLE_SIGNATURES>;

// The attribute's NID, its object registered with the library on first use.
int MultipleSignaturesNID();

// Empty algorithm identifiers and strings.
// NewPKCS7MultipleSignaturesAttributeFailed.
AutoPKCS7MultipleSignatures NewMultipleSignatures();
// algID is the value's algorithm and hash its lower-case hex text;
// bodyHashAlg and signAlg name the sibling's digest and signature algorithms.
AutoPKCS7MultipleSignatures MakeMultipleSignatures(const OpenSSLHashValue& value, int bodyHashNID, int signNID);

// The DER SEQUENCE, and the OCTET STRING that holds it.
std::vector<std::uint8_t> EncodeMultipleSignaturesDER(const PKCS7_MULTIPLE_SIGNATURES& signatures);
AutoASN1OctetString EncodeMultipleSignatures(const PKCS7_MULTIPLE_SIGNATURES& signatures);
AutoX509Attribute MakeMultipleSignaturesAttribute(const PKCS7_MULTIPLE_SIGNATURES& signatures);

// The octets of an attribute value. The outer SEQUENCE must be consumed
// exactly; bytes after the hash inside signAttrsHash are ignored.
// DeserializePKCS7MultipleSignaturesAttributeFailed.
AutoPKCS7MultipleSignatures DecodeMultipleSignaturesAttribute(ConstData octets);

// Fills the set with the digests, under each NID, of the DER SET OF the
// attributes less every multiple-signatures attribute.
void DigestSignedAttributes(const X509AttributeStack* attributes, HashSet& set, const std::set<int>& nids);

// Checks each multiple-signatures attribute of the signer info whose
// bodyHashAlg is in the required set against the sibling it names (same
// signing subject, digest and signature algorithms) among all signer infos.
// True, or VerifyMultiSignaturesFailed. A signer info without the attribute
// passes.
bool VerifyMultipleSignatures(const PKCS7SignerInfoStack* signers, PKCS7_SIGNER_INFO* signer,
                              const std::set<int>& required, const X509Stack* certificates);
