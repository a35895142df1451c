#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"

// Types only: nothing here links against the library.
#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509_vfy.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

// OpenSSL 3 is one file for both modes; FIPS is a provider inside it.
constexpr char kLibraryFileName[] = "libcrypto.so.3";
constexpr char kFIPSProvider[] = "fips";

// Every program that calls the library links this unit, so the failures that
// signature checks capture and throw again after trying other signers have
// their copiers registered here, at program start.
const ExceptionCopierRegistration<PKCS7SignatureVerifyFailed> pkcs7SignatureVerifyFailedCopier;

// Every bound function, in the fixed order of the lookup. A later issue that
// calls another library function adds it here and declares its entry point.
#define CRYPTO_WRAPPER_FUNCTIONS(X)          \
  X(ERR_get_error)                           \
  X(ERR_peek_error)                          \
  X(ERR_peek_last_error)                     \
  X(ERR_clear_error)                         \
  X(ERR_error_string_n)                      \
  X(ERR_lib_error_string)                    \
  X(ERR_reason_error_string)                 \
  X(ERR_new)                                 \
  X(ERR_set_debug)                           \
  X(ERR_set_error)                           \
  X(ERR_get_next_error_library)              \
  X(ERR_load_strings_const)                  \
  X(OpenSSL_version)                         \
  X(OpenSSL_version_num)                     \
  X(OPENSSL_init_crypto)                     \
  X(RAND_poll)                               \
  X(RAND_status)                             \
  X(ASN1_STRING_set_default_mask_asc)        \
  X(EVP_default_properties_is_fips_enabled)  \
  X(EVP_default_properties_enable_fips)      \
  X(OSSL_PROVIDER_load)                      \
  X(OSSL_PROVIDER_available)

// Certificate stores and chain verification, and files opened by name.
#define CRYPTO_WRAPPER_STORE_FUNCTIONS(X) \
  X(X509_STORE_new)                       \
  X(X509_STORE_free)                      \
  X(X509_STORE_add_cert)                  \
  X(X509_STORE_get0_objects)              \
  X(X509_OBJECT_new)                      \
  X(X509_OBJECT_free)                     \
  X(X509_OBJECT_set1_X509)                \
  X(X509_OBJECT_retrieve_match)           \
  X(X509_STORE_CTX_new)                   \
  X(X509_STORE_CTX_free)                  \
  X(X509_STORE_CTX_init)                  \
  X(X509_STORE_CTX_set_purpose)           \
  X(X509_verify_cert)                     \
  X(X509_STORE_CTX_get_error)             \
  X(X509_STORE_CTX_get0_chain)            \
  X(BIO_new_file)

struct FunctionTable {
#define CRYPTO_WRAPPER_SLOT(name) decltype(&::name) name = nullptr;
  CRYPTO_WRAPPER_FUNCTIONS(CRYPTO_WRAPPER_SLOT)
  CRYPTO_WRAPPER_STORE_FUNCTIONS(CRYPTO_WRAPPER_SLOT)
#undef CRYPTO_WRAPPER_SLOT
};

// Written only while the binding lock is held and the library is not
// initialised; read without a lock by the entry points.
FunctionTable table;
std::string libraryName;

std::mutex bindingLock;
std::atomic<bool> initialized{false};
bool fipsMode = false;

template <class Function>
Function Slot(Function function) {
  if (function == nullptr) throw OpenSSLNotInitialized();
  return function;
}

// The directory from the environment when the variable is set, even empty;
// else the caller's.
std::string ChooseDirectory(const char* directory) {
  if (const char* fromEnvironment = std::getenv("ORV_LIBPATH")) return fromEnvironment;
  return directory != nullptr ? directory : "";
}

std::string LibraryPath(std::string directory) {
  if (directory.empty()) return kLibraryFileName;
  if (directory.back() == '/') directory.pop_back();
  return directory + "/" + kLibraryFileName;
}

// The reason text that names the missing FIPS provider, registered once under
// a library code of the system's own.
int MissingFIPSProviderLibrary() {
  static const int library = [] {
    const int code = Crypto::ERR_get_next_error_library();
    static const ERR_STRING_DATA strings[] = {
        {ERR_PACK(code, 0, 0), "cryptographic library start-up"},
        {ERR_PACK(code, 0, 1), "the FIPS provider \"fips\" is not installed; FIPS mode is unavailable"},
        {0, nullptr},
    };
    Crypto::ERR_load_strings_const(strings);
    return code;
  }();
  return library;
}

[[noreturn]] void ThrowMissingFIPSProvider() {
  const int library = MissingFIPSProviderLibrary();
  Crypto::ERR_new();
  Crypto::ERR_set_debug(__FILE__, __LINE__, __func__);
  Crypto::ERR_set_error(library, 1, nullptr);
  throw ORV_FIPS_mode_set_Failed();
}

void SwitchFIPSMode(bool fips) {
  if ((Crypto::EVP_default_properties_is_fips_enabled(nullptr) != 0) == fips) return;
  if (fips) {
    // The base provider keeps the encoders and decoders that the FIPS provider lacks.
    if (Crypto::OSSL_PROVIDER_load(nullptr, kFIPSProvider) == nullptr) ThrowMissingFIPSProvider();
    if (Crypto::OSSL_PROVIDER_load(nullptr, "base") == nullptr) throw ORV_FIPS_mode_set_Failed();
  }
  if (Crypto::EVP_default_properties_enable_fips(nullptr, fips ? 1 : 0) != 1) {
    Crypto::EVP_default_properties_enable_fips(nullptr, 0);
    throw ORV_FIPS_mode_set_Failed();
  }
}

void SetUpLibrary() {
  // The library's own locking and thread clean-up need no callbacks since 1.1.
  Crypto::OPENSSL_init_crypto(
      OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
  for (int poll = 0; poll < 3 && Crypto::RAND_status() != 1; ++poll) Crypto::RAND_poll();
  Crypto::ASN1_STRING_set_default_mask_asc("default");
}

void BindLocked(bool fips, const char* directory) {
  CryptoLibraryLoadResult result;
  LoadCryptoLibrary(result, fips, directory);
  if (result.status == 1)
    throw Crypto_wrapper_load_library_Failed(
        FormatUString("Dynamic library failed to load ({p}): {e}", result.libraryPath, result.errorText));
  if (result.status != 0)
    throw Crypto_wrapper_load_function_Failed(FormatUString("Failed to load crypto function '{f}' from library '{p}'",
                                                            result.missingFunction, result.libraryPath));
  SetUpLibrary();
  initialized.store(true, std::memory_order_release);
}

void Initialize(bool fips, const char* directory) {
  const std::lock_guard lock(bindingLock);
  if (initialized.load(std::memory_order_acquire)) {
    if (fips != fipsMode) throw ORV_FIPS_mode_set_Failed();
    return;
  }
  BindLocked(fips, directory);
  // The mode the library runs in, whether or not the switch below succeeds.
  fipsMode = Crypto::EVP_default_properties_is_fips_enabled(nullptr) != 0;
  SwitchFIPSMode(fips);
  fipsMode = fips;
}

}  // namespace

void LoadCryptoLibrary(CryptoLibraryLoadResult& result, bool /*fips*/, const char* directory) {
  result = CryptoLibraryLoadResult();
  libraryName.clear();
  result.libraryPath = LibraryPath(ChooseDirectory(directory));
  // Never closed: the library's objects may outlive any owner of the handle.
  void* module = ::dlopen(result.libraryPath.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (module == nullptr) {
    result.status = 1;
    const char* reason = ::dlerror();
    result.errorText = reason != nullptr ? reason : "dlopen failed.";
    return;
  }
  libraryName = kLibraryFileName;
  FunctionTable bound;
#define CRYPTO_WRAPPER_LOOKUP(name)                                              \
  bound.name = reinterpret_cast<decltype(&::name)>(::dlsym(module, #name));      \
  if (bound.name == nullptr) {                                                   \
    result.status = 2;                                                           \
    result.missingFunction = #name;                                              \
    return;                                                                      \
  }
  CRYPTO_WRAPPER_FUNCTIONS(CRYPTO_WRAPPER_LOOKUP)
  CRYPTO_WRAPPER_STORE_FUNCTIONS(CRYPTO_WRAPPER_LOOKUP)
#undef CRYPTO_WRAPPER_LOOKUP
  table = bound;
}

std::string CryptoLibraryName() { return libraryName; }

void InitializeOpenSSL(bool fips, const FileLocation& location) {
  FileLocation directory = location;
  if (!location.Empty()) {
    const std::uint32_t attributes = location.GetAttributes();
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      directory = location.GetParent();
  }
  Initialize(fips, directory.Empty() ? nullptr : directory.GetNativePath().c_str());
}

void InitializeOpenSSL(bool fips) { Initialize(fips, nullptr); }

void RequireOpenSSLInitialized() {
  const std::lock_guard lock(bindingLock);
  if (!initialized.load(std::memory_order_acquire)) throw OpenSSLNotInitialized();
}

std::string GetOpenSSLLibraryName() {
  RequireOpenSSLInitialized();
  const std::lock_guard lock(bindingLock);
  return CryptoLibraryName();
}

std::string GetOpenSSLVersion() {
  RequireOpenSSLInitialized();
  return Crypto::OpenSSL_version(OPENSSL_VERSION);
}

namespace Crypto {
unsigned long ERR_get_error() { return Slot(table.ERR_get_error)(); }
unsigned long ERR_peek_error() { return Slot(table.ERR_peek_error)(); }
unsigned long ERR_peek_last_error() { return Slot(table.ERR_peek_last_error)(); }
void ERR_clear_error() { Slot(table.ERR_clear_error)(); }
void ERR_error_string_n(unsigned long code, char* buffer, std::size_t length) {
  Slot(table.ERR_error_string_n)(code, buffer, length);
}
const char* ERR_lib_error_string(unsigned long code) { return Slot(table.ERR_lib_error_string)(code); }
const char* ERR_reason_error_string(unsigned long code) { return Slot(table.ERR_reason_error_string)(code); }
void ERR_new() { Slot(table.ERR_new)(); }
void ERR_set_debug(const char* file, int line, const char* function) {
  Slot(table.ERR_set_debug)(file, line, function);
}
void ERR_set_error(int library, int reason, const char* format) { Slot(table.ERR_set_error)(library, reason, format); }
int ERR_get_next_error_library() { return Slot(table.ERR_get_next_error_library)(); }
int ERR_load_strings_const(const ERR_string_data_st* strings) { return Slot(table.ERR_load_strings_const)(strings); }
const char* OpenSSL_version(int type) { return Slot(table.OpenSSL_version)(type); }
unsigned long OpenSSL_version_num() { return Slot(table.OpenSSL_version_num)(); }
int OPENSSL_init_crypto(std::uint64_t options, const ossl_init_settings_st* settings) {
  return Slot(table.OPENSSL_init_crypto)(options, settings);
}
int RAND_poll() { return Slot(table.RAND_poll)(); }
int RAND_status() { return Slot(table.RAND_status)(); }
int ASN1_STRING_set_default_mask_asc(const char* mask) { return Slot(table.ASN1_STRING_set_default_mask_asc)(mask); }
int EVP_default_properties_is_fips_enabled(ossl_lib_ctx_st* context) {
  return Slot(table.EVP_default_properties_is_fips_enabled)(context);
}
int EVP_default_properties_enable_fips(ossl_lib_ctx_st* context, int enable) {
  return Slot(table.EVP_default_properties_enable_fips)(context, enable);
}
ossl_provider_st* OSSL_PROVIDER_load(ossl_lib_ctx_st* context, const char* name) {
  return Slot(table.OSSL_PROVIDER_load)(context, name);
}
int OSSL_PROVIDER_available(ossl_lib_ctx_st* context, const char* name) {
  return Slot(table.OSSL_PROVIDER_available)(context, name);
}
}  // namespace Crypto

namespace Crypto {
x509_store_st* X509_STORE_new() { return Slot(table.X509_STORE_new)(); }
void X509_STORE_free(x509_store_st* store) { Slot(table.X509_STORE_free)(store); }
int X509_STORE_add_cert(x509_store_st* store, x509_st* certificate) {
  return Slot(table.X509_STORE_add_cert)(store, certificate);
}
stack_st_X509_OBJECT* X509_STORE_get0_objects(const x509_store_st* store) {
  return Slot(table.X509_STORE_get0_objects)(store);
}
x509_object_st* X509_OBJECT_new() { return Slot(table.X509_OBJECT_new)(); }
void X509_OBJECT_free(x509_object_st* object) { Slot(table.X509_OBJECT_free)(object); }
int X509_OBJECT_set1_X509(x509_object_st* object, x509_st* certificate) {
  return Slot(table.X509_OBJECT_set1_X509)(object, certificate);
}
x509_object_st* X509_OBJECT_retrieve_match(stack_st_X509_OBJECT* objects, x509_object_st* object) {
  return Slot(table.X509_OBJECT_retrieve_match)(objects, object);
}
x509_store_ctx_st* X509_STORE_CTX_new() { return Slot(table.X509_STORE_CTX_new)(); }
void X509_STORE_CTX_free(x509_store_ctx_st* context) { Slot(table.X509_STORE_CTX_free)(context); }
int X509_STORE_CTX_init(x509_store_ctx_st* context, x509_store_st* store, x509_st* certificate,
                        stack_st_X509* untrusted) {
  return Slot(table.X509_STORE_CTX_init)(context, store, certificate, untrusted);
}
int X509_STORE_CTX_set_purpose(x509_store_ctx_st* context, int purpose) {
  return Slot(table.X509_STORE_CTX_set_purpose)(context, purpose);
}
int X509_verify_cert(x509_store_ctx_st* context) { return Slot(table.X509_verify_cert)(context); }
int X509_STORE_CTX_get_error(const x509_store_ctx_st* context) { return Slot(table.X509_STORE_CTX_get_error)(context); }
stack_st_X509* X509_STORE_CTX_get0_chain(const x509_store_ctx_st* context) {
  return Slot(table.X509_STORE_CTX_get0_chain)(context);
}
bio_st* BIO_new_file(const char* path, const char* mode) { return Slot(table.BIO_new_file)(path, mode); }
}  // namespace Crypto
