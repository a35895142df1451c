#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"

#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/objects.h>

#include <string_view>

namespace {

constexpr std::string_view kType = "Type:";
constexpr std::string_view kGatherURL = "GatherURL:";
constexpr std::string_view kServer = "Server:";
constexpr std::string_view kSitename = "Sitename:";
constexpr std::string_view kAdministrator = "Administrator";
constexpr std::string_view kServerSigningCertificate = "ServerSigningCertificate";

X509* Element(const X509Stack* chain, int fromEnd) {
  const stack_st* stack = reinterpret_cast<const stack_st*>(chain);
  return static_cast<X509*>(Crypto::OPENSSL_sk_value(stack, Crypto::OPENSSL_sk_num(stack) - fromEnd));
}

}  // namespace

void FreeCertificateRequest(X509_REQ* request) noexcept {
  if (request != nullptr) Crypto::X509_REQ_free(request);
}

AutoCertificateRequest ReadCertificateRequestPEM(BIO* bio) {
  AutoCertificateRequest request(Crypto::PEM_read_bio_X509_REQ(bio, nullptr, nullptr, nullptr));
  if (!request) throw PEMReadX509_REQ_Failed();
  return request;
}

ConstData FindNameAttribute(const X509_NAME* name, ConstData prefix) {
  if (name == nullptr) return {};
  for (int index = Crypto::X509_NAME_get_index_by_NID(name, NID_name, -1); index >= 0;
       index = Crypto::X509_NAME_get_index_by_NID(name, NID_name, index)) {
    const ConstData text = ASN1StringBytes(Crypto::X509_NAME_ENTRY_get_data(Crypto::X509_NAME_get_entry(name, index)));
    if (text.Length() >= prefix.Length() && ConstData::Equals(ConstData(text.begin, prefix.Length()), prefix))
      return ConstData(text.begin + prefix.Length(), text.end);
  }
  return {};
}

ConstData CertificateAttribute(const X509* certificate, ConstData prefix) {
  if (certificate == nullptr) return {};
  return FindNameAttribute(Crypto::X509_get_subject_name(certificate), prefix);
}

ConstData CertificateRequestAttribute(const X509_REQ* request, ConstData prefix) {
  if (request == nullptr) return {};
  return FindNameAttribute(Crypto::X509_REQ_get_subject_name(request), prefix);
}

ConstData CertificateTypeAttribute(const X509* certificate) { return CertificateAttribute(certificate, kType); }
ConstData GatherURLAttribute(const X509* certificate) { return CertificateAttribute(certificate, kGatherURL); }
ConstData ServerAttribute(const X509* certificate) { return CertificateAttribute(certificate, kServer); }
ConstData SitenameAttribute(const X509* certificate) { return CertificateAttribute(certificate, kSitename); }

ConstData CertificateCommonName(const X509* certificate) { return SubjectCommonName(certificate); }

bool IsAdministratorCertificate(const X509* certificate) {
  const ConstData type = CertificateTypeAttribute(certificate);
  return type.Empty() || type.View() == kAdministrator;
}

bool IsServerSigningCertificate(const X509* certificate) {
  return CertificateCommonName(certificate).View().starts_with(kServerSigningCertificate);
}

bool IsSameCertificateOrReissue(X509* a, X509* b) {
  if (Crypto::X509_cmp(a, b) == 0) return true;
  return SameSerialNumber(a, b) && SamePublicKey(a, b) &&
         ConstData::Equals(GatherURLAttribute(a), GatherURLAttribute(b));
}

X509* LastStackElement(const X509Stack* chain) { return Element(chain, 1); }
X509* SecondLastStackElement(const X509Stack* chain) { return Element(chain, 2); }
X509* ThirdLastStackElement(const X509Stack* chain) { return Element(chain, 3); }
