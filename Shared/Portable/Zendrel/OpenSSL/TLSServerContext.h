// TLS server contexts for the HTTPS listeners: the certificate and key, the
// cipher list and the protocol options every listener uses. TLS 1.2 is the
// least version a context accepts. A context is built once per listener start
// and then only shared read-only with the connections made from it.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <memory>
#include <string_view>
#include <vector>

using SSL_CTX = struct ssl_ctx_st;
class FileLocation;
struct CertificateAndKey;

// SSL_CTX_free; nothing for null.
void FreeTLSContext(SSL_CTX* context) noexcept;

struct TLSContextDeleter {
  void operator()(SSL_CTX* context) const noexcept { FreeTLSContext(context); }
};
using AutoTLSContext = std::unique_ptr<SSL_CTX, TLSContextDeleter>;

// A server context presenting the pair's certificate. tls12Only also refuses
// the versions below TLS 1.2 through the protocol options; either way nothing
// below TLS 1.2 is accepted. A failure raises OpenSSLError (the library's
// reasons in its text), SetSSLCipherListFailure for a cipher list that names
// no cipher; nothing of the context is kept.
AutoTLSContext MakeTLSServerContext(const CertificateAndKey& pair, UTF8Ref cipherList, bool tls12Only);

// The same from files: the certificate file holds the certificate and its
// chain in PEM, the key file the PEM private key; when the key file does not
// exist the key is read from the certificate file. When that fails, the
// certificate file is read as one DER certificate and the key file as PEM.
AutoTLSContext MakeTLSServerContextFromFiles(const FileLocation& certificateFile, const FileLocation& keyFile,
                                             UTF8Ref cipherList, bool tls12Only);

// SSL_CTX_set_cipher_list; SetSSLCipherListFailure.
void SetContextCipherList(SSL_CTX* context, UTF8Ref cipherList);
// The protocol options and a new random session identifier context.
void ConfigureTLSContext(SSL_CTX* context, bool tls12Only);

// The names of the ciphers a connection from the context offers, in
// preference order: the TLS 1.3 suites first, then those the cipher list
// enables for TLS 1.2. The texts belong to the library. Empty for a null
// context.
std::vector<std::string_view> EnabledCipherNames(SSL_CTX* context);
