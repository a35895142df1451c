#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509NameComparison.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509VerifyError.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

namespace {

struct X509ObjectDeleter {
  void operator()(x509_object_st* object) const noexcept { Crypto::X509_OBJECT_free(object); }
};

struct X509StoreContextDeleter {
  void operator()(X509_STORE_CTX* context) const noexcept { Crypto::X509_STORE_CTX_free(context); }
};

// Certificates whose subject names the system treats as equal (case and runs
// of space in printable strings, equivalent certificate pairs) are found as
// one another's issuers. The store keeps both rules afterwards; contexts take
// the issuer check over when they are initialised.
void InstallNameRules(X509_STORE* store) {
  Crypto::OPENSSL_sk_set_cmp_func(reinterpret_cast<stack_st*>(Crypto::X509_STORE_get0_objects(store)),
                                  reinterpret_cast<Crypto::StackCompare>(&X509ObjectCompare));
  Crypto::X509_STORE_set_check_issued(store, &CheckIssuedWithEquivalentNames);
}

}  // namespace

void FreeX509Store(X509_STORE* store) noexcept {
  if (store != nullptr) Crypto::X509_STORE_free(store);
}

AutoX509Store NewX509Store() {
  AutoX509Store store(Crypto::X509_STORE_new());
  if (!store) throw NewX509_STORE_Failed();
  return store;
}

namespace X509Store {

void AddCertificate(X509_STORE* store, X509* certificate) {
  if (Crypto::X509_STORE_add_cert(store, certificate) == 0) throw AddToX509_STORE_Failed();
}

bool Contains(X509_STORE* store, X509* certificate) {
  const std::unique_ptr<x509_object_st, X509ObjectDeleter> wanted(Crypto::X509_OBJECT_new());
  if (!wanted || Crypto::X509_OBJECT_set1_X509(wanted.get(), certificate) == 0) throw OpenSSLError();
  return Crypto::X509_OBJECT_retrieve_match(Crypto::X509_STORE_get0_objects(store), wanted.get()) != nullptr;
}

void AddUnique(X509_STORE* store, X509* certificate) {
  if (!Contains(store, certificate)) AddCertificate(store, certificate);
}

}  // namespace X509Store

void InitX509StoreContext(X509_STORE_CTX* context, X509_STORE* store, X509* certificate, X509Stack* untrusted) {
  if (Crypto::X509_STORE_CTX_init(context, store, certificate, untrusted) == 0) throw X509_STORE_CTX_init_Failed();
}

int VerifyWithContext(X509_STORE_CTX* context) {
  const int result = Crypto::X509_verify_cert(context);
  if (result <= 0) ThrowX509VerifyError(Crypto::X509_STORE_CTX_get_error(context));
  return result;
}

AutoX509Stack VerifyCertificateChain(X509_STORE* store, X509* certificate, X509Stack* untrusted, int purpose) {
  if (store == nullptr) throw NoTrustedCertificates();
  // Freed on every path, which also cleans it up.
  const std::unique_ptr<X509_STORE_CTX, X509StoreContextDeleter> context(Crypto::X509_STORE_CTX_new());
  if (!context) throw X509_STORE_CTX_init_Failed();
  InstallNameRules(store);
  InitX509StoreContext(context.get(), store, certificate, untrusted);
  if (Crypto::X509_STORE_CTX_set_purpose(context.get(), purpose) == 0) throw OpenSSLError();
  VerifyWithContext(context.get());
  // The chain takes references of its own, so the context may free its copy.
  const X509Stack* chain = Crypto::X509_STORE_CTX_get0_chain(context.get());
  return AutoX509Stack(chain);
}
