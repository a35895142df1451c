#include "Shared/Portable/Zendrel/OpenSSL/TLSServerContext.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"
#include "Shared/Portable/Zendrel/OpenSSL/RequireLibrarySuccess.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <openssl/ssl.h>

#include <cstdint>
#include <string>

namespace {

struct SSLDeleter {
  void operator()(SSL* ssl) const noexcept { SSL_free(ssl); }
};

void LogDebug(const char* text) {
  if (IsLogCategoryEnabled("debug")) LogLine("debug") << text;
}

// A NUL-terminated copy for the library.
std::string LibraryText(UTF8Ref text) { return std::string(text.begin, text.end); }

AutoTLSContext NewServerContext() {
  RequireOpenSSLInitialized();
  return AutoTLSContext(RequireLibraryObject(SSL_CTX_new(TLS_server_method())));
}

bool FileExists(const FileLocation& file) { return file.GetAttributes() != INVALID_FILE_ATTRIBUTES; }

// The certificate with its chain and the key, all PEM; the key from the
// certificate file when there is no key file.
void UsePEMFiles(SSL_CTX* context, const std::string& certificatePath, const FileLocation& keyFile) {
  RequireLibrarySuccess(SSL_CTX_use_certificate_chain_file(context, certificatePath.c_str()));
  const std::string keyPath = FileExists(keyFile) ? keyFile.GetNativePath() : certificatePath;
  RequireLibrarySuccess(SSL_CTX_use_PrivateKey_file(context, keyPath.c_str(), SSL_FILETYPE_PEM));
}

}  // namespace

void FreeTLSContext(SSL_CTX* context) noexcept { SSL_CTX_free(context); }

AutoTLSContext MakeTLSServerContext(const CertificateAndKey& pair, UTF8Ref cipherList, bool tls12Only) {
  AutoTLSContext context = NewServerContext();
  RequireLibrarySuccess(SSL_CTX_use_certificate(context.get(), pair.certificate.get()));
  RequireLibrarySuccess(SSL_CTX_use_PrivateKey(context.get(), pair.key.get()));
  SetContextCipherList(context.get(), cipherList);
  ConfigureTLSContext(context.get(), tls12Only);
  return context;
}

AutoTLSContext MakeTLSServerContextFromFiles(const FileLocation& certificateFile, const FileLocation& keyFile,
                                             UTF8Ref cipherList, bool tls12Only) {
  AutoTLSContext context = NewServerContext();
  const std::string certificatePath = certificateFile.GetNativePath();
  LogDebug("Attempting to load certificate and private key file assuming PEM encoding/formatting...");
  try {
    UsePEMFiles(context.get(), certificatePath, keyFile);
  } catch (const OpenSSLError&) {
    // The reasons of the PEM attempt must not become those of the next failure.
    Crypto::ERR_clear_error();
    LogDebug("Attempting to load certificate and private key file assuming ASN1 / DER encoding...");
    RequireLibrarySuccess(SSL_CTX_use_certificate_file(context.get(), certificatePath.c_str(), SSL_FILETYPE_ASN1));
    RequireLibrarySuccess(
        SSL_CTX_use_PrivateKey_file(context.get(), keyFile.GetNativePath().c_str(), SSL_FILETYPE_PEM));
  }
  RequireLibrarySuccess(SSL_CTX_check_private_key(context.get()));
  SetContextCipherList(context.get(), cipherList);
  ConfigureTLSContext(context.get(), tls12Only);
  LogDebug("Certificate and Private Key load successful");
  return context;
}

void SetContextCipherList(SSL_CTX* context, UTF8Ref cipherList) {
  if (SSL_CTX_set_cipher_list(context, LibraryText(cipherList).c_str()) == 0) throw SetSSLCipherListFailure();
}

void ConfigureTLSContext(SSL_CTX* context, bool tls12Only) {
  std::uint64_t options = SSL_OP_ALL | SSL_OP_NO_SSLv2 | SSL_OP_NO_SSLv3 | SSL_OP_CIPHER_SERVER_PREFERENCE;
  if (tls12Only) options |= SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1;
  SSL_CTX_set_options(context, options);
  RequireLibrarySuccess(static_cast<int>(SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION)));
  const auto sessionContext = RandomBytes(16);
  RequireLibrarySuccess(SSL_CTX_set_session_id_context(context, sessionContext.data(),
                                                       static_cast<unsigned int>(sessionContext.size())));
}

std::vector<std::string_view> EnabledCipherNames(SSL_CTX* context) {
  std::vector<std::string_view> names;
  if (context == nullptr) return names;
  const std::unique_ptr<SSL, SSLDeleter> ssl(RequireLibraryObject(SSL_new(context)));
  for (int index = 0;; ++index) {
    const char* name = SSL_get_cipher_list(ssl.get(), index);
    if (name == nullptr) break;
    names.emplace_back(name);
  }
  return names;
}
