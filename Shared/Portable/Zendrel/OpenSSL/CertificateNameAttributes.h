// The meaning the system keeps in the subject names of the certificates it
// issues: X.520 name entries (NID 173) holding "Key:value", such as
// "Type:Administrator" or "GatherURL:http://...", and the common-name marker of
// server signing certificates. Values are the bytes stored in the certificate,
// compared byte for byte; an empty value cannot be told from an absent one.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <memory>

using BIO = struct bio_st;
using X509_NAME = struct X509_name_st;
using X509_REQ = struct X509_req_st;
using X509Stack = struct stack_st_X509;

// Null-safe.
void FreeCertificateRequest(X509_REQ* request) noexcept;
struct CertificateRequestDeleter {
  void operator()(X509_REQ* request) const noexcept { FreeCertificateRequest(request); }
};
using AutoCertificateRequest = std::unique_ptr<X509_REQ, CertificateRequestDeleter>;

// PEMReadX509_REQ_Failed.
AutoCertificateRequest ReadCertificateRequestPEM(BIO* bio);

// What follows the prefix in the first name entry that begins with it
// (byte-exact); empty when none does or the name is null.
ConstData FindNameAttribute(const X509_NAME* name, ConstData prefix);
ConstData CertificateAttribute(const X509* certificate, ConstData prefix);
ConstData CertificateRequestAttribute(const X509_REQ* request, ConstData prefix);
ConstData CertificateTypeAttribute(const X509* certificate);  // "Type:"
ConstData GatherURLAttribute(const X509* certificate);        // "GatherURL:"
ConstData ServerAttribute(const X509* certificate);           // "Server:"
ConstData SitenameAttribute(const X509* certificate);         // "Sitename:"
// The first common name.
ConstData CertificateCommonName(const X509* certificate);

// True for a null certificate, one without a type or with an empty one, and
// one whose type is "Administrator".
bool IsAdministratorCertificate(const X509* certificate);
// The first common name begins with "ServerSigningCertificate".
bool IsServerSigningCertificate(const X509* certificate);
// Identical certificates, or a re-issue: the same serial number, the same
// public key and the same "GatherURL:" value.
bool IsSameCertificateOrReissue(X509* a, X509* b);

// The last, second-last and third-last certificate of a chain (leaf first):
// the root and the two below it. The caller guarantees the count.
X509* LastStackElement(const X509Stack* chain);
X509* SecondLastStackElement(const X509Stack* chain);
X509* ThirdLastStackElement(const X509Stack* chain);
