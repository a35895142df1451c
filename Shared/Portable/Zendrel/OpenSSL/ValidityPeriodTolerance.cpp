#include "Shared/Portable/Zendrel/OpenSSL/ValidityPeriodTolerance.h"

#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only: nothing here links against the library.
#include <openssl/objects.h>
#include <openssl/x509_vfy.h>

int AcceptOutsideValidityPeriod(int ok, X509_STORE_CTX* context, std::string_view acceptor) noexcept {
  if (ok != 0) return ok;
  const int error = Crypto::X509_STORE_CTX_get_error(context);
  if (error != X509_V_ERR_CERT_NOT_YET_VALID && error != X509_V_ERR_CERT_HAS_EXPIRED) return ok;
  try {
    if (IsLogCategoryEnabled("critical")) {
      X509* certificate = Crypto::X509_STORE_CTX_get_current_cert(context);
      const ConstData subject =
          certificate != nullptr ? X509NameEntryText(Crypto::X509_get_subject_name(certificate), NID_commonName)
                                 : ConstData();
      LogLine("critical") << acceptor << " accepts a certificate "
                          << (error == X509_V_ERR_CERT_HAS_EXPIRED ? "that has expired" : "that is not yet valid")
                          << ": \"" << UTF8Ref(subject.View()) << "\"";
    }
  } catch (...) {
    // The acceptance stands even when it cannot be logged.
  }
  return 1;
}
