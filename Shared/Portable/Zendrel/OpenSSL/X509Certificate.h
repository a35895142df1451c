// Checked operations on X.509 certificates: making, setting, reading and
// writing PEM and DER, and comparing. A failed library call raises the
// OpenSSLError class named after it; certificates come back in owning holders.
// Name-entry texts are the raw bytes stored in the certificate, not converted.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <cstdint>
#include <vector>

using BIO = struct bio_st;
using EVP_MD = struct evp_md_st;
using X509_NAME = struct X509_name_st;
using X509_EXTENSION = struct X509_extension_st;
using ASN1_TIME = struct asn1_string_st;
class OpenSSLHashValue;

AutoX509 NewX509();
// The whole range must be one DER certificate.
AutoX509 X509FromDER(ConstData der);
// A full copy; null gives null.
AutoX509 DuplicateX509(const X509* certificate);

std::vector<std::uint8_t> CertificateToDER(const X509* certificate);
std::size_t CertificateDERSize(const X509* certificate);
// Writes at output.begin and moves it past the encoding; a range shorter than
// CertificateDERSize raises DataOverflow.
void WriteCertificateDER(const X509* certificate, MutableData& output);

AutoX509 ReadCertificatePEM(BIO* bio);
// Null when no further certificate can be read: the end of a PEM sequence.
AutoX509 ReadOptionalCertificatePEM(BIO* bio);
void WriteCertificatePEM(BIO* bio, const X509* certificate);
// The printed description (without the key when it cannot be decoded), then the PEM block.
void WriteCertificateText(BIO* bio, X509* certificate);

void SetX509Version(X509* certificate, long version);
void SetX509SerialNumber(X509* certificate, ASN1_INTEGER* serial);
void SetX509IssuerName(X509* certificate, const X509_NAME* name);
void SetX509SubjectName(X509* certificate, const X509_NAME* name);
void SetX509NotBefore(X509* certificate, const ASN1_TIME* time);
void SetX509NotAfter(X509* certificate, const ASN1_TIME* time);
void SetX509PublicKey(X509* certificate, EVP_PKEY* key);
// Appended after the extensions already there; the certificate takes a copy.
void AddCertificateExtension(X509* certificate, X509_EXTENSION* extension);
void SignX509(X509* certificate, EVP_PKEY* key, const EVP_MD* digest);

// Null when the key cannot be decoded.
AutoEVPKey CertificatePublicKey(X509* certificate);
bool CertificateMatchesKey(const X509* certificate, const EVP_PKEY* key);
void CheckCertificateMatchesKey(const X509* certificate, const EVP_PKEY* key);
bool VerifiedByKey(X509* certificate, EVP_PKEY* key);

// The serial number as a signed 32-bit value; a serial that does not fit
// 32 bits reads as -1. SerialNumberFailed when the certificate has none.
std::int32_t CertificateSerialNumber(X509* certificate);

// The SHA-1 fingerprint (algorithm NID 64).
OpenSSLHashValue CertificateSHA1Hash(X509* certificate);

// The first subject entry of the NID (common name 13, organisation 17); an
// empty range for a null certificate or a missing entry. The bytes lie in the
// certificate.
ConstData SubjectNameEntry(const X509* certificate, int nid);
ConstData SubjectCommonName(const X509* certificate);
ConstData SubjectOrganization(const X509* certificate);

// Same subject, issuer and serial number, and the same subject key identifier
// when both carry one.
bool SameCertificate(X509* a, X509* b);
// The same DER encoding of the subject public key info.
bool SamePublicKey(const X509* a, const X509* b);
bool SameSerialNumber(X509* a, X509* b);
