// The comparison of X.509 names that every certificate store of the system
// uses: names are compared entry by entry from their last entry, with
// PrintableString values compared without case and with runs of space
// counting as one, and e-mail addresses without case. The two subject names
// of an equivalent certificate pair (a certificate and its re-issue under a
// changed name) compare equal. The pairs are trust anchors: they are read from
// a file only the service account can change.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <utility>
#include <vector>

class FileLocation;
using X509_NAME = struct X509_name_st;
using X509_OBJECT = struct x509_object_st;
using X509_STORE_CTX = struct x509_store_ctx_st;

class EquivalentCertificatePairs {
public:
  EquivalentCertificatePairs() = default;
  EquivalentCertificatePairs(EquivalentCertificatePairs&&) = default;
  EquivalentCertificatePairs& operator=(EquivalentCertificatePairs&&) = default;

  // The certificates of a PEM file, taken two by two (an odd last one is
  // left out). A missing file gives no pairs; UntrustedAnchorFile for a file
  // that others than the service account can change.
  static EquivalentCertificatePairs FromFile(const FileLocation& location);
  // The process-wide pairs, read on first use from the file that the setting
  // EquivalentCertificatePairsFile names. Without a usable file there are no
  // pairs, and a refused file is logged.
  static const EquivalentCertificatePairs& Process();

  void Add(AutoX509 certificate, AutoX509 reissue);
  bool Empty() const noexcept { return pairs_.empty(); }
  // Both names are subjects of one pair.
  bool Equivalent(const X509_NAME* a, const X509_NAME* b) const;

private:
  std::vector<std::pair<AutoX509, AutoX509>> pairs_;
};

// Different lengths give the length difference; else the first pair of
// bytes that differ after ASCII lower-casing.
int CompareNoCase(ConstData a, ConstData b);
// Leading and trailing white space dropped, ASCII case ignored, and a run of
// white space in both at the same point counting as one.
int CompareNoCaseSpaceNormalized(ConstData a, ConstData b);
// The entry comparison alone, without the equivalent pairs.
int CompareX509NameEntries(const X509_NAME* a, const X509_NAME* b);
// 0 when the names are equal.
int CompareX509Names(const X509_NAME* a, const X509_NAME* b);
int CompareX509Names(const X509_NAME* a, const X509_NAME* b, const EquivalentCertificatePairs& pairs);

// The order of a certificate store's objects: by kind, certificates by
// CompareX509Names of their subjects, CRLs by issuer name.
int X509ObjectCompare(const X509_OBJECT* const* a, const X509_OBJECT* const* b) noexcept;

// The issuer check of the system's stores: 1 when the issuer issued the
// certificate, names compared with CompareX509Names.
int CheckIssuedWithEquivalentNames(X509_STORE_CTX* context, X509* certificate, X509* issuer);
