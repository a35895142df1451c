// Extension types of the system's own and the makers of the X.509 extensions
// that certificate and revocation-list code adds. An extension type must be
// registered before the library can encode or decode its value; the NID
// functions below register theirs once per process.
#pragma once

#include <cstdint>
#include <memory>

using X509_EXTENSION = struct X509_extension_st;
using X509V3_EXT_METHOD = struct v3_ext_method;
using AUTHORITY_KEYID = struct AUTHORITY_KEYID_st;

// Null-safe.
void FreeX509Extension(X509_EXTENSION* extension) noexcept;

struct X509ExtensionDeleter {
  void operator()(X509_EXTENSION* extension) const noexcept { FreeX509Extension(extension); }
};
using AutoX509Extension = std::unique_ptr<X509_EXTENSION, X509ExtensionDeleter>;

// Adds the method to the library's table; the method must live as long as
// the process. Returns its NID. RegisterX509ExtensionType_Failed.
int RegisterExtensionType(X509V3_EXT_METHOD* method);

// The NIDs of the two extensions of the system's own, their value types
// registered: the CRL's supporting certificates (a certificate stack, in the
// [1] IMPLICIT SET OF Certificate form) and an indirect revocation list (the
// to-be-signed part of a CRL).
int CRLSupportingCertificatesExtensionNID();
int IndirectRevocationListExtensionNID();

// The value encoded through the registered type of the NID.
// MakeX509Extension_Failed.
AutoX509Extension MakeX509Extension(int nid, bool critical, void* value);
// Not critical.
AutoX509Extension MakeAuthorityKeyIDExtension(AUTHORITY_KEYID* keyId);
// Critical; bit n of the mask sets named bit n (0 digitalSignature, 1
// nonRepudiation, 2 keyEncipherment, 3 dataEncipherment, 4 keyAgreement,
// 5 keyCertSign, 6 cRLSign, 7 encipherOnly, 8 decipherOnly).
AutoX509Extension MakeKeyUsageExtension(std::uint32_t mask);
