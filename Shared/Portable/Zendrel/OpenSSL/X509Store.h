// Stores of trusted certificates and the library's chain verification over
// them. A failed verification raises the X509VerifyError class of the
// library's error code. A store belongs to one thread at a time: it must not
// be filled or used by a second verification while one runs.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include <memory>

using X509_STORE = struct x509_store_st;
using X509_STORE_CTX = struct x509_store_ctx_st;

// X509_STORE_free; nothing for null.
void FreeX509Store(X509_STORE* store) noexcept;

struct X509StoreDeleter {
  void operator()(X509_STORE* store) const noexcept { FreeX509Store(store); }
};
using AutoX509Store = std::unique_ptr<X509_STORE, X509StoreDeleter>;

// An empty store; NewX509_STORE_Failed.
AutoX509Store NewX509Store();

namespace X509Store {
// The store takes a reference of its own; AddToX509_STORE_Failed.
void AddCertificate(X509_STORE* store, X509* certificate);
// Whether the store already holds an identical certificate.
bool Contains(X509_STORE* store, X509* certificate);
// AddCertificate unless Contains.
void AddUnique(X509_STORE* store, X509* certificate);
}  // namespace X509Store

// Prepares a verification of the certificate against the store, with the
// untrusted certificates (or null) as candidate intermediates;
// X509_STORE_CTX_init_Failed.
void InitX509StoreContext(X509_STORE_CTX* context, X509_STORE* store, X509* certificate, X509Stack* untrusted);
// Runs the verification; returns the library's positive result and raises
// the X509VerifyError class of the context's error code otherwise.
int VerifyWithContext(X509_STORE_CTX* context);

// Verifies the certificate for the purpose (the library's X509_PURPOSE_...
// value) against the store, with issuers found by the system's name
// comparison (CompareX509Names), and returns the verified chain, the
// certificate first and the trusted root last. The store keeps that
// comparison afterwards. NoTrustedCertificates for a null store.
AutoX509Stack VerifyCertificateChain(X509_STORE* store, X509* certificate, X509Stack* untrusted, int purpose);
