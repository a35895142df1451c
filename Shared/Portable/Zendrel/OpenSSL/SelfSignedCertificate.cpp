#include "Shared/Portable/Zendrel/OpenSSL/SelfSignedCertificate.h"

#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

#include <openssl/obj_mac.h>

#include <cstdint>

namespace {

constexpr int kKeyBits = 4096;
constexpr std::int64_t kValiditySeconds = 315360000;  // 3650 days

}  // namespace

CertificateAndKey MakeSelfSignedCertificate(UTF8Ref commonName) {
  const AutoEVPKey key = GenerateRSAKey(kKeyBits);
  // The version is left unset: a version-1 certificate.
  const AutoX509 certificate = NewX509();
  SetX509NotBefore(certificate.get(), ASN1TimeNow().get());
  SetX509NotAfter(certificate.get(), ASN1TimeFromNow(kValiditySeconds).get());
  SetX509PublicKey(certificate.get(), key.get());

  const AutoX509Name name = NewX509Name();
  AddX509NameEntry(name.get(), NID_commonName, commonName, 0);
  SetX509SubjectName(certificate.get(), name.get());
  SetX509IssuerName(certificate.get(), name.get());

  // Four random bytes read as a signed 32-bit number.
  const AutoASN1Integer serial = NewASN1Integer(static_cast<std::int32_t>(RandomSerialNumber()));
  SetX509SerialNumber(certificate.get(), serial.get());

  SignX509(certificate.get(), key.get(), SHA256DigestMethod());
  return CertificateAndKey(certificate.get(), key.get());
}
