#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileWriter.h"
#include "Shared/Portable/Files/RetryFileOperation.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"
#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocationPolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/pkcs7.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <mutex>

namespace {

// Verification callbacks carry these through a CaughtException.
const ExceptionCopierRegistration<CertificateRevoked> certificateRevokedCopier;
const ExceptionCopierRegistration<CertificateIndirectlyRevoked> certificateIndirectlyRevokedCopier;

using Lock = std::lock_guard<CriticalSection>;

int CompareKeyIds(const ASN1_OCTET_STRING* a, const ASN1_OCTET_STRING* b) {
  return Crypto::ASN1_OCTET_STRING_cmp(a, b);
}

const stack_st* Raw(const X509Stack* stack) { return reinterpret_cast<const stack_st*>(stack); }

X509* CertificateAt(const X509Stack* stack, int index) {
  return static_cast<X509*>(Crypto::OPENSSL_sk_value(Raw(stack), index));
}

// The candidates, supporting certificates first, whose key verifies the CRL
// and whose subject key identifier, when both have one, is the CRL's.
X509* FindCRLSigner(X509_CRL* crl, const ASN1_OCTET_STRING* keyId, const X509Stack* supporting,
                    const X509Stack* certificates) {
  for (const X509Stack* stack : {supporting, certificates}) {
    const int count = stack == nullptr ? 0 : Crypto::OPENSSL_sk_num(Raw(stack));
    for (int i = 0; i < count; ++i) {
      X509* candidate = CertificateAt(stack, i);
      if (candidate == nullptr) continue;
      CacheCertificateExtensions(candidate);
      const ASN1_OCTET_STRING* subjectKeyId = Crypto::X509_get0_subject_key_id(candidate);
      if (keyId != nullptr && subjectKeyId != nullptr && CompareKeyIds(subjectKeyId, keyId) != 0) continue;
      if (VerifyCRLWithCertificate(crl, candidate)) return candidate;
    }
  }
  return nullptr;
}

std::string ReadWholeFile(const FileLocation& location, std::uint64_t size) {
  std::string content;
  content.reserve(static_cast<std::size_t>(size));
  StringReceiver receiver(content);
  SendFileRangeToReceiver(location, receiver, 0, size);
  return content;
}

}  // namespace

RevocationStore::RevocationStore() {
  RequireOpenSSLInitialized();
  crls_ = NewCRLStack();
}

RevocationStore::~RevocationStore() = default;

RevocationStore& RevocationStore::Instance() {
  static RevocationStore store;
  return store;
}

void RevocationStore::ClearIndexes() {
  indirect_.clear();
  keyed_.clear();
  unkeyed_.clear();
}

void RevocationStore::Index(X509_CRL* crl, AutoASN1OctetString keyId) {
  if (keyId) {
    const auto at = std::upper_bound(keyed_.begin(), keyed_.end(), keyId.get(),
                                     [](const ASN1_OCTET_STRING* key, const KeyedCRL& entry) {
                                       return CompareKeyIds(key, entry.keyId.get()) < 0;
                                     });
    keyed_.insert(at, KeyedCRL{crl, std::move(keyId)});
  } else {
    unkeyed_.push_back(crl);
  }
  int position = -1;
  for (;;) {
    AutoTBSCertList tbs;
    try {
      tbs = NextIndirectRevocationList(crl, position);
    } catch (const std::exception&) {
      // An unreadable list revokes nothing; the next one may still count.
      Crypto::ERR_clear_error();
      continue;
    }
    if (!tbs) break;
    const X509_NAME* issuer = tbs->issuer;
    const auto at = std::upper_bound(indirect_.begin(), indirect_.end(), issuer,
                                     [](const X509_NAME* name, const IndirectList& entry) {
                                       return Crypto::X509_NAME_cmp(name, entry.tbs->issuer) < 0;
                                     });
    indirect_.insert(at, IndirectList{crl, std::move(tbs)});
  }
}

void RevocationStore::Remove(X509_CRL* crl) {
  indirect_.erase(std::remove_if(indirect_.begin(), indirect_.end(),
                                 [crl](const IndirectList& entry) { return entry.crl == crl; }),
                  indirect_.end());
  keyed_.erase(
      std::remove_if(keyed_.begin(), keyed_.end(), [crl](const KeyedCRL& entry) { return entry.crl == crl; }),
      keyed_.end());
  unkeyed_.erase(std::remove(unkeyed_.begin(), unkeyed_.end(), crl), unkeyed_.end());
  RemoveCRLFromStack(crls_.get(), crl);
}

std::vector<X509_CRL*> RevocationStore::Candidates(const ASN1_OCTET_STRING* keyId) const {
  std::vector<X509_CRL*> candidates;
  if (keyId != nullptr) {
    const auto first = std::lower_bound(
        keyed_.begin(), keyed_.end(), keyId,
        [](const KeyedCRL& entry, const ASN1_OCTET_STRING* key) { return CompareKeyIds(entry.keyId.get(), key) < 0; });
    for (auto it = first; it != keyed_.end() && CompareKeyIds(it->keyId.get(), keyId) == 0; ++it)
      candidates.push_back(it->crl);
  } else {
    for (const KeyedCRL& entry : keyed_) candidates.push_back(entry.crl);
  }
  candidates.insert(candidates.end(), unkeyed_.begin(), unkeyed_.end());
  return candidates;
}

void RevocationStore::ReplaceFromDER(ConstData data) {
  const Lock lock(lock_);
  AutoCRLStack decoded = NewCRLStack();
  if (!data.Empty()) {
    try {
      ReadCRLStack(data, decoded.get());
    } catch (const ReadX509_CRLStackFailed&) {
      ClearIndexes();
      crls_ = NewCRLStack();
      throw;
    }
    if (CRLCount(decoded.get()) > MaximumStoredCRLs) throw RevocationStoreTooLarge();
  }
  ClearIndexes();
  crls_ = std::move(decoded);
  for (int i = 0; i < CRLCount(crls_.get()); ++i) {
    X509_CRL* crl = CRLAt(crls_.get(), i);
    Index(crl, CRLKeyIdentifier(crl));
  }
}

void RevocationStore::LoadFromFile(const FileLocation& location) {
  FileItem item;
  if (!item.Probe(location)) return;
  if (item.Size() > MaximumRevocationFileSize) throw RevocationStoreTooLarge();
  const std::string content = ReadWholeFile(location, item.Size());
  ReplaceFromDER(ConstData(content));
}

void RevocationStore::SaveToFile(const FileLocation& location) {
  const std::string der = ToDER();
  if (der.empty()) return;
  const FileLocation temporary(UTF8Ref(location.Path().ToStdString() + ".tmp"));
  try {
    WindowsPlatform::FileWritingPath file;
    file.CreateAlways(temporary);
    FileWriter(file, 0).Write(ConstData(der));
    file.FlushOnBrokenFilesystems(FileRetryLog::Silent());
    file.Close();
    ForceMoveFile(temporary, location);
  } catch (...) {
    try {
      temporary.ForceRemove();
    } catch (...) {
      // The failure being raised matters more than a stray temporary file.
    }
    throw;
  }
}

std::string RevocationStore::ToDER() {
  const Lock lock(lock_);
  if (CRLCount(crls_.get()) == 0) return std::string();
  return CRLStackToString(crls_.get());
}

std::uint32_t RevocationStore::DERSize() {
  const Lock lock(lock_);
  if (CRLCount(crls_.get()) == 0) return 0;
  const std::size_t size = CRLStackDERSize(crls_.get());
  if (size > 0xFFFFFFFFULL) throw RevocationStoreTooLarge();
  return static_cast<std::uint32_t>(size);
}

void RevocationStore::WriteDER(MutableData& output) {
  const Lock lock(lock_);
  if (CRLCount(crls_.get()) > 0) WriteCRLStack(output, crls_.get());
}

bool RevocationStore::AddCRL(X509_CRL* crl, const X509Stack* certificates, X509_STORE* trusted) {
  if (crl == nullptr || trusted == nullptr) return false;
  const Lock lock(lock_);
  const AutoASN1OctetString keyId = CRLKeyIdentifier(crl);
  const AutoX509Stack supporting = GetSupportingCertificates(crl);
  X509* signer = FindCRLSigner(crl, keyId.get(), supporting.Get(), certificates);
  if (signer == nullptr) return false;
  try {
    AutoX509Stack untrusted(supporting.Get(), certificates);
    VerifyCertificateChain(trusted, signer, untrusted.Get(), X509_PURPOSE_ANY);
  } catch (const std::exception&) {
    // A signer that does not chain to a trusted certificate is no authority.
    Crypto::ERR_clear_error();
    return false;
  }
  return AddVerified(crl, signer, false);
}

void RevocationStore::AddCRLsFromSignedData(PKCS7* p7, const X509Stack* certificates, X509_STORE* trusted) {
  if (PKCS7TypeNID(p7) != NID_pkcs7_signed || p7->d.sign == nullptr)
    throw WrongPKCS7Type();
  const auto* crls = reinterpret_cast<const X509CRLStack*>(p7->d.sign->crl);
  const Lock lock(lock_);
  for (int i = 0; i < CRLCount(crls); ++i) AddCRL(CRLAt(crls, i), certificates, trusted);
}

bool RevocationStore::AddOwnCRL(X509_CRL* crl, X509* signer) {
  if (!VerifyCRLWithCertificate(crl, signer)) return false;
  const Lock lock(lock_);
  return AddVerified(crl, signer, true);
}

bool RevocationStore::AddVerified(X509_CRL* crl, X509* signer, bool replaceAsNew) {
  AutoASN1OctetString keyId = CRLKeyIdentifier(crl);
  // Older CRLs of the same key make way; one as new keeps its place.
  bool stored = false;
  for (X509_CRL* existing : Candidates(keyId.get())) {
    if (!VerifyCRLWithCertificate(existing, signer)) continue;
    if (IsNewerThan(crl, existing) || (replaceAsNew && !IsNewerThan(existing, crl)))
      Remove(existing);
    else
      stored = true;
  }
  if (stored) return false;
  if (CRLCount(crls_.get()) >= MaximumStoredCRLs) throw RevocationStoreFull();
  AutoX509CRL copy = DuplicateCRL(crl);
  X509_CRL* kept = copy.get();
  PushCRL(crls_.get(), std::move(copy));
  Index(kept, std::move(keyId));
  return true;
}

bool RevocationStore::IsRevokedByLocked(X509* certificate, X509* issuer) {
  if (certificate == nullptr || issuer == nullptr) return false;
  CacheCertificateExtensions(issuer);
  CacheCertificateExtensions(certificate);
  const ASN1_OCTET_STRING* keyId = Crypto::X509_get0_subject_key_id(issuer);
  if (keyId == nullptr) keyId = Crypto::X509_get0_authority_key_id(certificate);
  const ASN1_INTEGER* serial = Crypto::X509_get_serialNumber(certificate);
  for (X509_CRL* crl : Candidates(keyId))
    if (CRLListsSerial(crl, serial) && VerifyCRLWithCertificate(crl, issuer)) return true;
  return false;
}

bool RevocationStore::IsRevokedBy(X509* certificate, X509* issuer) {
  const Lock lock(lock_);
  return IsRevokedByLocked(certificate, issuer);
}

bool RevocationStore::IsChainRevoked(const X509Stack* chain) {
  const int count = chain == nullptr ? 0 : Crypto::OPENSSL_sk_num(Raw(chain));
  for (int i = 1; i < count; ++i) {
    const Lock lock(lock_);
    if (IsRevokedByLocked(CertificateAt(chain, i - 1), CertificateAt(chain, i))) return true;
  }
  return false;
}

void RevocationStore::ThrowIfChainRevoked(const X509Stack* chain) {
  if (IsChainRevoked(chain)) throw CertificateRevoked();
}

bool RevocationStore::IsIndirectlyRevoked(X509* certificate, IndirectRevocationPolicy& policy) {
  if (certificate == nullptr) return false;
  const Lock lock(lock_);
  const X509_NAME* issuer = Crypto::X509_get_issuer_name(certificate);
  const ASN1_INTEGER* serial = Crypto::X509_get_serialNumber(certificate);
  const auto first = std::lower_bound(indirect_.begin(), indirect_.end(), issuer,
                                      [](const IndirectList& entry, const X509_NAME* name) {
                                        return Crypto::X509_NAME_cmp(entry.tbs->issuer, name) < 0;
                                      });
  for (auto it = first; it != indirect_.end() && Crypto::X509_NAME_cmp(it->tbs->issuer, issuer) == 0; ++it) {
    try {
      if (CRLListsSerial(it->tbs.get(), serial) && policy.AuthorizesRevocation(certificate, it->crl)) return true;
    } catch (const std::exception&) {
      // A policy that cannot decide does not revoke.
      Crypto::ERR_clear_error();
    }
  }
  return false;
}

void RevocationStore::ThrowIfIndirectlyRevoked(X509* certificate, IndirectRevocationPolicy& policy) {
  if (IsIndirectlyRevoked(certificate, policy)) throw CertificateIndirectlyRevoked();
}

AutoX509CRL RevocationStore::LatestCRLFrom(X509* signer) {
  if (signer == nullptr) return nullptr;
  const Lock lock(lock_);
  CacheCertificateExtensions(signer);
  for (X509_CRL* crl : Candidates(Crypto::X509_get0_subject_key_id(signer)))
    if (VerifyCRLWithCertificate(crl, signer)) return DuplicateCRL(crl);
  return nullptr;
}

AutoCRLStack RevocationStore::CopyCRLs() {
  const Lock lock(lock_);
  return DuplicateCRLStack(crls_.get());
}

bool RevocationStore::IsEmpty() { return Count() == 0; }

int RevocationStore::Count() {
  const Lock lock(lock_);
  return CRLCount(crls_.get());
}

bool IsIssuedAndSignedBy(X509* certificate, X509* issuer) {
  if (certificate == nullptr || issuer == nullptr) return false;
  const int issued = Crypto::X509_check_issued(issuer, certificate);
  if (issued != X509_V_OK && issued != X509_V_ERR_KEYUSAGE_NO_CERTSIGN) return false;
  AutoEVPKey key(Crypto::X509_get_pubkey(issuer));
  const bool verified = key && Crypto::X509_verify(certificate, key.get()) > 0;
  if (!verified) Crypto::ERR_clear_error();
  return verified;
}
