// Single-owner holders of the library's certificates, keys and ASN.1 integers:
// each frees its object with the library's matching free function and may be
// empty. Everything that creates such an object hands it out in one of these.
#pragma once

#include <memory>

using X509 = struct x509_st;
using EVP_PKEY = struct evp_pkey_st;
using ASN1_INTEGER = struct asn1_string_st;

// Null-safe frees.
void FreeX509(X509* certificate) noexcept;
void FreeEVPKey(EVP_PKEY* key) noexcept;
void FreeASN1Integer(ASN1_INTEGER* integer) noexcept;

struct X509Deleter {
  void operator()(X509* certificate) const noexcept { FreeX509(certificate); }
};
struct EVPKeyDeleter {
  void operator()(EVP_PKEY* key) const noexcept { FreeEVPKey(key); }
};
struct ASN1IntegerDeleter {
  void operator()(ASN1_INTEGER* integer) const noexcept { FreeASN1Integer(integer); }
};

using AutoX509 = std::unique_ptr<X509, X509Deleter>;
using AutoEVPKey = std::unique_ptr<EVP_PKEY, EVPKeyDeleter>;
using AutoASN1Integer = std::unique_ptr<ASN1_INTEGER, ASN1IntegerDeleter>;
