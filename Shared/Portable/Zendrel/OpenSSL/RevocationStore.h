// The revocation lists against which verified signer chains are checked: at
// most one CRL per signer key, the newest, and at most MaximumStoredCRLs. A CRL
// enters only when its signer chains to a trusted certificate (or the caller
// signed it itself). Operations hold a re-entrant lock, so policies may call back.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Platform/CriticalSection.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/CRLStack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509CRL.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileLocation;
class IndirectRevocationPolicy;
using PKCS7 = struct pkcs7_st;
using X509_STORE = struct x509_store_st;

// A certificate of a chain is revoked by its issuer.
class CertificateRevoked : public DebuggableException {};
// A certificate is revoked through a list that a policy accepted.
class CertificateIndirectlyRevoked : public CertificateRevoked {};
// The revocation-list file or content is larger than the store takes.
class RevocationStoreTooLarge : public DebuggableException {};
// A CRL of a new signer arrived while the store held MaximumStoredCRLs.
class RevocationStoreFull : public DebuggableException {};

inline constexpr int MaximumStoredCRLs = 10000;
inline constexpr std::uint64_t MaximumRevocationFileSize = 256ULL * 1024 * 1024;

class RevocationStore {
public:
  // OpenSSLNotInitialized unless the library is initialised.
  RevocationStore();
  RevocationStore(const RevocationStore&) = delete;
  RevocationStore& operator=(const RevocationStore&) = delete;
  ~RevocationStore();

  // The process-wide store, made on first use.
  static RevocationStore& Instance();

  // Replaces the whole content by the CRLs of the persistent form, DER [1]
  // IMPLICIT SET OF CertificateList; empty data empties the store. Content
  // that does not decode leaves the store empty (ReadX509_CRLStackFailed);
  // more than MaximumStoredCRLs leaves it unchanged (RevocationStoreTooLarge).
  void ReplaceFromDER(ConstData data);
  // A missing file leaves the store as it is; a file above
  // MaximumRevocationFileSize raises RevocationStoreTooLarge.
  void LoadFromFile(const FileLocation& location);
  // Writes the persistent form into the target's name with ".tmp" appended,
  // flushes it and moves it over the target. An empty store writes nothing.
  void SaveToFile(const FileLocation& location);
  // The persistent form; empty for an empty store.
  std::string ToDER();
  std::uint32_t DERSize();
  void WriteDER(MutableData& output);

  // Adds a copy of the CRL when a signer is found among its supporting
  // certificates or the given ones (keys verify, names are not compared) and
  // that signer chains to the trusted store; returns whether the store now
  // holds it. A CRL older than the stored one of the same key is dropped.
  bool AddCRL(X509_CRL* crl, const X509Stack* certificates, X509_STORE* trusted);
  // AddCRL for every CRL of a PKCS#7 signed data. WrongPKCS7Type otherwise.
  void AddCRLsFromSignedData(PKCS7* p7, const X509Stack* certificates, X509_STORE* trusted);
  // For a CRL just signed with the signer's own private key, built from the
  // stored one: it replaces a stored CRL of that key issued in the same second.
  bool AddOwnCRL(X509_CRL* crl, X509* signer);

  // Whether a certificate of the chain (leaf first) is listed by a CRL that
  // its issuer, the next certificate, signed. The root is checked only as an
  // issuer; a chain of one certificate is never revoked.
  bool IsChainRevoked(const X509Stack* chain);
  // CertificateRevoked.
  void ThrowIfChainRevoked(const X509Stack* chain);
  bool IsRevokedBy(X509* certificate, X509* issuer);

  // Whether an indirect revocation list of a stored CRL names the
  // certificate's issuer and serial and the policy accepts that CRL. A
  // failure inside the policy counts as no.
  bool IsIndirectlyRevoked(X509* certificate, IndirectRevocationPolicy& policy);
  // CertificateIndirectlyRevoked.
  void ThrowIfIndirectlyRevoked(X509* certificate, IndirectRevocationPolicy& policy);

  // A copy of the stored CRL that the signer's key verifies; null for none.
  AutoX509CRL LatestCRLFrom(X509* signer);
  AutoCRLStack CopyCRLs();
  bool IsEmpty();
  int Count();

private:
  struct KeyedCRL {
    X509_CRL* crl;
    AutoASN1OctetString keyId;
  };
  struct IndirectList {
    X509_CRL* crl;
    AutoTBSCertList tbs;
  };

  void ClearIndexes();
  void Index(X509_CRL* crl, AutoASN1OctetString keyId);
  void Remove(X509_CRL* crl);
  // Stores the CRL, whose signer's key verifies it, unless a CRL of that key
  // as new is stored already; with replaceAsNew, one issued in the same
  // second makes way too (the signer's own CRL, rebuilt from the stored one).
  bool AddVerified(X509_CRL* crl, X509* signer, bool replaceAsNew);
  // The stored CRLs to search for a key identifier (all keyed ones without
  // one), then the unkeyed ones.
  std::vector<X509_CRL*> Candidates(const ASN1_OCTET_STRING* keyId) const;
  bool IsRevokedByLocked(X509* certificate, X509* issuer);

  CriticalSection lock_;
  AutoCRLStack crls_;
  std::vector<KeyedCRL> keyed_;      // sorted by key identifier
  std::vector<X509_CRL*> unkeyed_;
  std::vector<IndirectList> indirect_;  // sorted by issuer name, stable
};

// The certificate's issuer name check passes (a missing certificate-signing
// key usage aside) and the issuer's key verifies its signature.
bool IsIssuedAndSignedBy(X509* certificate, X509* issuer);
