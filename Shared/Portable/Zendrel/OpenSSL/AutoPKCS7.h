// The owner of a library PKCS#7 object and the checked operations that build
// and read signed data: type and content, detached flag, signer infos and
// certificates, and the DER form through a BIO. Every failed call raises its
// OpenSSLError class; nothing is read from the library at the throw.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Attributes.h"

#include <memory>

using PKCS7 = struct pkcs7_st;
using EVP_MD = struct evp_md_st;
using PKCS7SignerInfoStack = struct stack_st_PKCS7_SIGNER_INFO;

// Null-safe.
void FreePKCS7(PKCS7* p7) noexcept;
void FreePKCS7SignerInfo(PKCS7_SIGNER_INFO* signer) noexcept;

struct PKCS7Deleter {
  void operator()(PKCS7* p7) const noexcept { FreePKCS7(p7); }
};
struct PKCS7SignerInfoDeleter {
  void operator()(PKCS7_SIGNER_INFO* signer) const noexcept { FreePKCS7SignerInfo(signer); }
};
using AutoPKCS7 = std::unique_ptr<PKCS7, PKCS7Deleter>;
using AutoPKCS7SignerInfo = std::unique_ptr<PKCS7_SIGNER_INFO, PKCS7SignerInfoDeleter>;

// CreatePKCS7Failed.
AutoPKCS7 NewPKCS7();
// DuplicatePKCS7Failed.
AutoPKCS7 DuplicatePKCS7(const PKCS7* p7);
// PKCS7SetTypeFailed.
void SetPKCS7Type(PKCS7* p7, int typeNID);
// PKCS7ContentNewFailed.
void NewPKCS7Content(PKCS7* p7, int contentNID);
// A detached signature carries no content of its own.
void SetPKCS7Detached(PKCS7* p7, bool detached);
bool IsPKCS7Detached(PKCS7* p7);
// The object's type NID (NID_pkcs7_signed is 22); 0 for null.
int PKCS7TypeNID(const PKCS7* p7) noexcept;
// Signed data (22) that carries no content.
bool IsDetachedSignedData(PKCS7* p7);

// The object takes the signer info. PKCS7AddSignerFailed.
void AddPKCS7Signer(PKCS7* p7, AutoPKCS7SignerInfo signer);
// Each certificate of the stack, with a reference of the object's own.
// PKCS7AddCertificateFailed.
void AddPKCS7Certificates(PKCS7* p7, const X509Stack* certificates);

// The signer infos and the certificates of signed data; null for anything
// else, or when it carries none. Both belong to the object.
PKCS7SignerInfoStack* PKCS7SignerInfos(PKCS7* p7) noexcept;
X509Stack* PKCS7Certificates(PKCS7* p7) noexcept;
int SignerInfoCount(const PKCS7SignerInfoStack* signers) noexcept;
PKCS7_SIGNER_INFO* SignerInfoAt(const PKCS7SignerInfoStack* signers, int index) noexcept;
// The NIDs of a signer info's digest and signature algorithms; 0 when absent.
int SignerInfoDigestNID(PKCS7_SIGNER_INFO* signer) noexcept;
int SignerInfoSignatureNID(PKCS7_SIGNER_INFO* signer) noexcept;
// The signer info names the certificate: equal issuer names (the library's
// comparison) and equal serial numbers.
bool SignerInfoMatchesCertificate(PKCS7_SIGNER_INFO* signer, X509* certificate) noexcept;
// The signer info's authenticated attributes; null when it has none.
X509AttributeStack* SignerInfoAttributes(PKCS7_SIGNER_INFO* signer) noexcept;

// A signer info for the certificate whose authenticated attributes are a copy
// of the stack, signed with the key over their DER SET OF form under the
// digest. CreatePKCS7_SIGNER_INFOFailed, SetSignerInfoFailed, then the
// failures of MakeSignedHash.
AutoPKCS7SignerInfo MakeSignerInfoWithSignedAttributes(const X509AttributeStack* attributes, X509* certificate,
                                                       EVP_PKEY* key, const EVP_MD* digest);

// The DER form. WritePKCS7Failed.
void WritePKCS7(bio_st* bio, const PKCS7* p7);
// One DER object from the BIO; null when it does not decode.
AutoPKCS7 ReadPKCS7(bio_st* bio);
