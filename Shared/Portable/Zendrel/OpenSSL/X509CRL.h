// Checked operations on CRLs, their entries and extensions, among them the
// system's own two (supporting certificates, indirect revocation lists). A
// listed serial counts even where the list or entry carries a critical
// extension: the system acts on none, so the certificate is not verifiable.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Extensions.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <cstddef>
#include <memory>
#include <vector>

using X509_CRL = struct X509_crl_st;
using X509_REVOKED = struct x509_revoked_st;
using X509_NAME = struct X509_name_st;
using X509_ALGOR = struct X509_algor_st;
using ASN1_TIME = struct asn1_string_st;
using ASN1_OCTET_STRING = struct asn1_string_st;
using EVP_MD = struct evp_md_st;
struct stack_st_X509_REVOKED;
struct stack_st_X509_EXTENSION;

// The to-be-signed part of a CRL (TBSCertList), decoded into fields of its own.
struct TBSCertList {
  ASN1_INTEGER* version;
  X509_ALGOR* signature;
  X509_NAME* issuer;
  ASN1_TIME* thisUpdate;
  ASN1_TIME* nextUpdate;
  stack_st_X509_REVOKED* revoked;
  stack_st_X509_EXTENSION* extensions;
};

// Null-safe frees.
void FreeCRL(X509_CRL* crl) noexcept;
void FreeRevokedEntry(X509_REVOKED* entry) noexcept;
void FreeAuthorityKeyID(AUTHORITY_KEYID* keyId) noexcept;
void FreeTBSCertList(TBSCertList* tbs) noexcept;

struct CRLDeleter {
  void operator()(X509_CRL* crl) const noexcept { FreeCRL(crl); }
};
struct RevokedEntryDeleter {
  void operator()(X509_REVOKED* entry) const noexcept { FreeRevokedEntry(entry); }
};
struct AuthorityKeyIDDeleter {
  void operator()(AUTHORITY_KEYID* keyId) const noexcept { FreeAuthorityKeyID(keyId); }
};
struct TBSCertListDeleter {
  void operator()(TBSCertList* tbs) const noexcept { FreeTBSCertList(tbs); }
};
using AutoX509CRL = std::unique_ptr<X509_CRL, CRLDeleter>;
using AutoRevokedEntry = std::unique_ptr<X509_REVOKED, RevokedEntryDeleter>;
using AutoAuthorityKeyID = std::unique_ptr<AUTHORITY_KEYID, AuthorityKeyIDDeleter>;
using AutoTBSCertList = std::unique_ptr<TBSCertList, TBSCertListDeleter>;

// CreateX509_CRL_Failed.
AutoX509CRL NewCRL();
// DuplicateX509_CRL_Failed; null gives null.
AutoX509CRL DuplicateCRL(const X509_CRL* crl);
// The whole range must be one DER CRL. ReadX509_CRLFailed.
AutoX509CRL ReadCRL(ConstData der);
std::size_t CRLDERSize(const X509_CRL* crl);
// Writes at output.begin and moves it past; a shorter range raises DataOverflow.
void WriteCRL(MutableData& output, const X509_CRL* crl);
std::vector<std::uint8_t> CRLToDER(const X509_CRL* crl);

// SetCRLIssuerName_Failed, SetCRLLastUpdate_Failed, SignCRL_Failed.
void SetCRLIssuerName(X509_CRL* crl, const X509_NAME* name);
void SetCRLLastUpdate(X509_CRL* crl, const ASN1_TIME* time);
void SignCRL(X509_CRL* crl, EVP_PKEY* key, const EVP_MD* digest);
// False for a null key.
bool VerifyCRL(X509_CRL* crl, EVP_PKEY* key);
// The certificate's public key verifies the CRL's signature.
bool VerifyCRLWithCertificate(X509_CRL* crl, X509* certificate);
// Whether the other CRL was issued before this one. An unreadable time of this
// CRL gives false; of the other alone, true.
bool IsNewerThan(const X509_CRL* crl, const X509_CRL* other);
// Whether the CRL's last update lies after the current time.
bool IsIssuedInTheFuture(const X509_CRL* crl);

// The first certificate of the stack whose subject is the CRL's issuer, whose
// subject key identifier (if any) matches the CRL's authority key identifier
// (if any) and whose key verifies the CRL; not a copy. Null when none does.
X509* FindCRLIssuer(X509_CRL* crl, const X509Stack* certificates);
// Whether an entry lists the serial number.
bool CRLListsSerial(X509_CRL* crl, const ASN1_INTEGER* serial);
bool CRLListsSerial(const TBSCertList* tbs, const ASN1_INTEGER* serial);

// CreateX509_REVOKED_Failed, SetX509_REVOKEDSerialNumber_Failed,
// SetX509_REVOKEDRevocationDate_Failed.
AutoRevokedEntry NewRevokedEntry();
void SetRevokedSerialNumber(X509_REVOKED* entry, ASN1_INTEGER* serial);
void SetRevocationDate(X509_REVOKED* entry, ASN1_TIME* time);
// The CRL takes the entry, also when adding fails. AddX509_REVOKED_Failed.
void AddRevokedEntry(X509_CRL* crl, AutoRevokedEntry entry);

// Appended after the extensions already there; the CRL takes a copy.
// AddCRLExtension_Failed.
void AddCRLExtension(X509_CRL* crl, X509_EXTENSION* extension);
// Removes every extension of the NID. DeleteCRLExtensionsByNID_Failed for a
// NID that the library does not know.
void DeleteCRLExtensionsByNID(X509_CRL* crl, int nid);
// Null for a null CRL, a CRL without the extension and one that holds it
// more than once.
AutoAuthorityKeyID CRLAuthorityKeyID(const X509_CRL* crl);
// The key identifier of the CRL's authority key identifier; null when none.
AutoASN1OctetString CRLKeyIdentifier(const X509_CRL* crl);
// NewAuthorityKeyID_Failed.
AutoAuthorityKeyID NewAuthorityKeyID();
// A key identifier only: a copy of the signer's subject key identifier.
// MakeAuthorityKeyID_Failed for a null signer or one without that identifier.
AutoAuthorityKeyID MakeAuthorityKeyIDFromSigner(X509* signer);
// Makes the library decode and cache the certificate's extensions (its key
// identifiers among them); null is allowed.
void CacheCertificateExtensions(X509* certificate);

// The certificates of the CRL's supporting-certificates extension; a null
// stack when it has none or more than one. GetCRLSupportingCertificatesFailed
// for a null CRL.
AutoX509Stack GetSupportingCertificates(const X509_CRL* crl);
// Appends one, not critical.
void SetSupportingCertificates(X509_CRL* crl, const X509Stack* certificates);
void DeleteSupportingCertificates(X509_CRL* crl);

// The indirect revocation lists of the CRL in order, position -1 before the
// first; null when none is left. GetORVIndirectRevocationFailed for a null
// CRL; an extension that does not decode raises ASN1Decode_Failed.
AutoTBSCertList FirstIndirectRevocationList(const X509_CRL* crl, int& position);
AutoTBSCertList NextIndirectRevocationList(const X509_CRL* crl, int& position);
// Appends one, not critical.
void AddIndirectRevocationList(X509_CRL* crl, const TBSCertList* tbs);
// The to-be-signed part of a signed CRL. ASN1Encode_Failed, ASN1Decode_Failed.
AutoTBSCertList CRLToBeSigned(X509_CRL* crl);

// A CRL argument that must be present was null.
class GetCRLSupportingCertificatesFailed : public DebuggableException {};
class GetORVIndirectRevocationFailed : public DebuggableException {};
