#include "Relay/GatherService/SiteCertificatesFilter.h"

#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

namespace {

std::string HexKey(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 15]);
  }
  return hex;
}

}  // namespace

SiteCertificatesFilter SiteCertificatesFilter::ForAllowedAlgorithms() {
  return SiteCertificatesFilter(!HashAlgorithmSettings::Instance().IsSignatureAlgorithm(UTF8Ref("sha1")));
}

bool SiteCertificatesFilter::Exclude(const CertificateRow& row) {
  if (!active_) return false;
  std::string key = HexKey(row.SHA1Hash);
  if (kept_.count(key) != 0) return false;
  if (excluded_.count(key) != 0) return true;
  const AutoX509 certificate = X509FromDER(ConstData(row.Certificate));
  const BuiltInIssuer issuer = FindBuiltInIssuer(certificate.get());
  if (issuer.builtInRegistrar && !issuer.newerRegistrar) {
    excluded_.insert(std::move(key));
    return true;
  }
  kept_.insert(std::move(key));
  return false;
}
