#include "Shared/Portable/Zendrel/OpenSSL/ServerCertificateChain.h"

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

struct StoreContextFree {
  void operator()(X509_STORE_CTX* context) const noexcept { Crypto::X509_STORE_CTX_free(context); }
};
using AutoStoreContext = std::unique_ptr<X509_STORE_CTX, StoreContextFree>;

ChainCheckResult Refused(int code) {
  return ChainCheckResult{false, static_cast<std::uint32_t>(code > 0 ? code : X509_V_ERR_UNSPECIFIED)};
}

}  // namespace

ChainCheckResult CheckServerCertificateChain(X509* certificate, UStringRef<UTF16> serverName,
                                             X509Stack* intermediates) {
  try {
    const AutoX509Store store = NewX509Store();
    if (Crypto::X509_STORE_set_default_paths(store.get()) != 1) return Refused(X509_V_ERR_UNSPECIFIED);
    return CheckServerCertificateChain(certificate, serverName, store.get(), intermediates);
  } catch (...) {
    return Refused(X509_V_ERR_UNSPECIFIED);
  }
}

ChainCheckResult CheckServerCertificateChain(X509* certificate, UStringRef<UTF16> serverName, X509_STORE* trusted,
                                             X509Stack* intermediates) {
  try {
    // Without a name there is nothing the certificate could be matched with,
    // and a check that skipped the name would accept any server.
    const AutoUString<UTF8> host = ConvertUTF16ToUTF8(serverName);
    if (certificate == nullptr || trusted == nullptr) return Refused(X509_V_ERR_UNSPECIFIED);
    if (host.Length() == 0) return Refused(X509_V_ERR_HOSTNAME_MISMATCH);

    const AutoStoreContext context(Crypto::X509_STORE_CTX_new());
    if (!context) return Refused(X509_V_ERR_OUT_OF_MEM);
    InitX509StoreContext(context.get(), trusted, certificate, intermediates);
    if (Crypto::X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER) != 1)
      return Refused(X509_V_ERR_UNSPECIFIED);
    const auto name = host.Ref();
    if (Crypto::X509_VERIFY_PARAM_set1_host(Crypto::X509_STORE_CTX_get0_param(context.get()),
                                            name.begin, name.Length()) != 1)
      return Refused(X509_V_ERR_HOSTNAME_MISMATCH);
    if (Crypto::X509_verify_cert(context.get()) == 1) return ChainCheckResult{true, 0};
    return Refused(Crypto::X509_STORE_CTX_get_error(context.get()));
  } catch (...) {
    return Refused(X509_V_ERR_UNSPECIFIED);
  }
}
