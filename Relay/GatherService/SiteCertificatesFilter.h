// Which site certificates an export may hand to clients: while "sha1" is an
// allowed signature algorithm every certificate; otherwise none that one of
// the two older built-in registrars issued. Each certificate is decoded at
// most once per export (the filter remembers its verdict by SHA-1 hash).
#pragma once

#include "Shared/Database/Certificates/CertificateStoreCollection.h"

#include <set>
#include <string>

class SiteCertificatesFilter : public GetCertificateStoreCollectionFilter {
public:
  explicit SiteCertificatesFilter(bool active) noexcept : active_(active) {}
  // Active when the deployment does not allow "sha1" for signatures.
  static SiteCertificatesFilter ForAllowedAlgorithms();

  bool Exclude(const CertificateRow& row) override;

private:
  bool active_;
  std::set<std::string> kept_;
  std::set<std::string> excluded_;
};
