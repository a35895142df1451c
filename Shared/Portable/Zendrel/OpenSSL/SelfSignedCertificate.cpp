#include "Shared/Portable/Zendrel/OpenSSL/SelfSignedCertificate.h"

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <openssl/obj_mac.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kKeyBits = 4096;
constexpr long kValiditySeconds = 315360000;  // 3650 days

struct ASN1TimeDeleter {
  void operator()(ASN1_TIME* time) const noexcept { Crypto::ASN1_TIME_free(time); }
};
using AutoASN1Time = std::unique_ptr<ASN1_TIME, ASN1TimeDeleter>;

// Now plus the offset.
AutoASN1Time TimeFromNow(long seconds) {
  AutoASN1Time time(Crypto::X509_gmtime_adj(nullptr, seconds));
  if (!time) {
    if (seconds == 0) throw NewASN1UTCTimeNowFailed();
    throw NewASN1UTCTimeFailed();
  }
  return time;
}

AutoASN1Integer SerialNumber(std::int32_t value) {
  AutoASN1Integer serial(Crypto::ASN1_INTEGER_new());
  if (!serial) throw NewASN1IntegerFailed();
  if (Crypto::ASN1_INTEGER_set(serial.get(), value) == 0) throw ASN1IntegerSetFailed();
  return serial;
}

}  // namespace

CertificateAndKey MakeSelfSignedCertificate(UTF8Ref commonName) {
  const AutoEVPKey key = GenerateRSAKey(kKeyBits);
  // The version is left unset: a version-1 certificate.
  const AutoX509 certificate = NewX509();
  SetX509NotBefore(certificate.get(), TimeFromNow(0).get());
  SetX509NotAfter(certificate.get(), TimeFromNow(kValiditySeconds).get());
  SetX509PublicKey(certificate.get(), key.get());

  const AutoX509Name name = NewX509Name();
  AddX509NameEntry(name.get(), NID_commonName, commonName, 0);
  SetX509SubjectName(certificate.get(), name.get());
  SetX509IssuerName(certificate.get(), name.get());

  // Four random bytes read as a signed 32-bit number.
  const auto serial = SerialNumber(static_cast<std::int32_t>(RandomSerialNumber()));
  SetX509SerialNumber(certificate.get(), serial.get());

  SignX509(certificate.get(), key.get(), SHA256DigestMethod());
  return CertificateAndKey(certificate.get(), key.get());
}
