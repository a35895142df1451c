#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"

// Types only: nothing here links against the library.
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509_vfy.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>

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
  X(OSSL_PROVIDER_available)                 \
  X(BIO_new)                                 \
  X(BIO_new_mem_buf)                         \
  X(BIO_f_md)                                \
  X(BIO_s_null)                              \
  X(BIO_ctrl)                                \
  X(BIO_read)                                \
  X(BIO_write)                               \
  X(BIO_gets)                                \
  X(BIO_puts)                                \
  X(BIO_push)                                \
  X(BIO_pop)                                 \
  X(BIO_free)                                \
  X(BIO_meth_new)                            \
  X(BIO_meth_set_read)                       \
  X(BIO_meth_set_write)                      \
  X(BIO_meth_set_puts)                       \
  X(BIO_meth_set_ctrl)                       \
  X(BIO_meth_set_create)                     \
  X(BIO_set_data)                            \
  X(BIO_get_data)                            \
  X(BIO_set_init)                            \
  X(EVP_md5)                                 \
  X(EVP_sha1)                                \
  X(EVP_sha224)                              \
  X(EVP_sha256)                              \
  X(EVP_sha384)                              \
  X(EVP_sha512)                              \
  X(EVP_add_digest)                          \
  X(EVP_MD_get_type)                         \
  X(EVP_get_digestbyname)                    \
  X(X509_NAME_new)                           \
  X(X509_NAME_free)                          \
  X(X509_NAME_add_entry_by_NID)              \
  X(X509_NAME_get_index_by_NID)              \
  X(X509_NAME_get_entry)                     \
  X(X509_NAME_ENTRY_get_data)                \
  X(ASN1_STRING_get0_data)                   \
  X(ASN1_STRING_length)

// Certificates, keys, stacks, ASN.1 values, objects, extensions and attributes.
#define CRYPTO_WRAPPER_CERTIFICATE_FUNCTIONS(X) \
  X(X509_new) \
  X(X509_free) \
  X(d2i_X509) \
  X(i2d_X509) \
  X(X509_dup) \
  X(X509_up_ref) \
  X(PEM_read_bio_X509) \
  X(PEM_write_bio_X509) \
  X(X509_print_ex) \
  X(X509_set_version) \
  X(X509_set_serialNumber) \
  X(X509_set_issuer_name) \
  X(X509_set_subject_name) \
  X(X509_set1_notBefore) \
  X(X509_set1_notAfter) \
  X(X509_set_pubkey) \
  X(X509_add_ext) \
  X(X509_sign) \
  X(X509_get_pubkey) \
  X(X509_get_X509_PUBKEY) \
  X(i2d_X509_PUBKEY) \
  X(X509_check_private_key) \
  X(X509_verify) \
  X(X509_get_serialNumber) \
  X(X509_check_purpose) \
  X(X509_get0_subject_key_id) \
  X(X509_get0_authority_issuer) \
  X(X509_get_subject_name) \
  X(X509_get_issuer_name) \
  X(X509_cmp) \
  X(X509_check_issued) \
  X(X509_digest) \
  X(X509_get_ext_d2i) \
  X(X509_NAME_dup) \
  X(X509_NAME_cmp) \
  X(X509_NAME_oneline) \
  X(X509_NAME_entry_count) \
  X(X509_NAME_ENTRY_get_object) \
  X(X509_NAME_ENTRY_set) \
  X(EVP_PKEY_new) \
  X(EVP_PKEY_free) \
  X(EVP_PKEY_get_base_id) \
  X(EVP_PKEY_get_size) \
  X(EVP_PKEY_CTX_new) \
  X(EVP_PKEY_CTX_new_id) \
  X(EVP_PKEY_CTX_free) \
  X(EVP_PKEY_keygen_init) \
  X(EVP_PKEY_CTX_set_rsa_keygen_bits) \
  X(EVP_PKEY_keygen) \
  X(EVP_PKEY_encrypt_init) \
  X(EVP_PKEY_CTX_set_rsa_padding) \
  X(EVP_PKEY_encrypt) \
  X(i2d_PrivateKey) \
  X(d2i_AutoPrivateKey) \
  X(PEM_read_bio_PrivateKey) \
  X(PEM_write_bio_PKCS8PrivateKey) \
  X(RAND_bytes) \
  X(BIO_new_fd) \
  X(BIO_s_file) \
  X(BIO_s_mem) \
  X(OPENSSL_sk_new_null) \
  X(OPENSSL_sk_push) \
  X(OPENSSL_sk_num) \
  X(OPENSSL_sk_value) \
  X(OPENSSL_sk_pop_free) \
  X(OPENSSL_sk_free) \
  X(ASN1_item_d2i) \
  X(ASN1_item_i2d) \
  X(X509_it) \
  X(X509_CRL_it) \
  X(X509_CRL_INFO_it) \
  X(PKCS7_ATTR_SIGN_it) \
  X(PKCS7_RECIP_INFO_it) \
  X(PKCS7_RECIP_INFO_free) \
  X(X509_CRL_INFO_new) \
  X(X509_CRL_INFO_free) \
  X(d2i_X509_CRL_INFO) \
  X(i2d_X509_CRL_INFO) \
  X(X509_CRL_free) \
  X(X509_CRL_cmp) \
  X(d2i_X509_ALGOR) \
  X(i2d_X509_ALGOR) \
  X(X509_ALGOR_free) \
  X(d2i_ASN1_OBJECT) \
  X(i2d_ASN1_OBJECT) \
  X(ASN1_OBJECT_free) \
  X(d2i_ASN1_INTEGER) \
  X(i2d_ASN1_INTEGER) \
  X(ASN1_INTEGER_new) \
  X(ASN1_INTEGER_free) \
  X(ASN1_INTEGER_set) \
  X(ASN1_INTEGER_get) \
  X(ASN1_INTEGER_cmp) \
  X(ASN1_OCTET_STRING_new) \
  X(ASN1_OCTET_STRING_free) \
  X(ASN1_OCTET_STRING_set) \
  X(ASN1_OCTET_STRING_dup) \
  X(ASN1_OCTET_STRING_cmp) \
  X(ASN1_BIT_STRING_new) \
  X(ASN1_BIT_STRING_free) \
  X(ASN1_BIT_STRING_set_bit) \
  X(ASN1_BIT_STRING_get_bit) \
  X(ASN1_STRING_type) \
  X(X509_gmtime_adj) \
  X(ASN1_TIME_set) \
  X(ASN1_TIME_free) \
  X(ASN1_TYPE_get) \
  X(OBJ_create) \
  X(OBJ_txt2nid) \
  X(OBJ_nid2obj) \
  X(OBJ_obj2nid) \
  X(OBJ_cmp) \
  X(X509V3_EXT_add) \
  X(X509V3_EXT_i2d) \
  X(X509V3_EXT_d2i) \
  X(X509V3_set_ctx) \
  X(X509V3_EXT_conf_nid) \
  X(X509_EXTENSION_free) \
  X(X509_EXTENSION_get_critical) \
  X(X509_OBJECT_get0_X509) \
  X(X509_OBJECT_get0_X509_CRL) \
  X(X509_STORE_CTX_get0_param) \
  X(X509_VERIFY_PARAM_get_flags) \
  X(X509_STORE_CTX_set_error) \
  X(X509_STORE_CTX_set_current_cert) \
  X(X509_STORE_CTX_get_verify_cb) \
  X(PEM_read_bio_X509_REQ) \
  X(X509_REQ_free) \
  X(X509_REQ_get_subject_name) \
  X(X509_ATTRIBUTE_create) \
  X(X509_ATTRIBUTE_dup) \
  X(X509_ATTRIBUTE_free) \
  X(PKCS7_get_signed_attribute) \
  X(PKCS7_SIGNER_INFO_new) \
  X(PKCS7_SIGNER_INFO_free)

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
  X(X509_STORE_set_check_issued)          \
  X(OPENSSL_sk_set_cmp_func)              \
  X(BIO_new_file)                         \
  X(X509_STORE_set_default_paths)         \
  X(X509_STORE_load_file)                 \
  X(X509_VERIFY_PARAM_set1_host)          \
  X(X509_get_extension_flags)             \
  X(ASN1_OCTET_STRING_it)

// PKCS#7 signing and signature checks.
#define CRYPTO_WRAPPER_SIGNING_FUNCTIONS(X) \
  X(PKCS7_new) \
  X(PKCS7_free) \
  X(PKCS7_dup) \
  X(d2i_PKCS7_bio) \
  X(i2d_PKCS7_bio) \
  X(PKCS7_ctrl) \
  X(PKCS7_set_type) \
  X(PKCS7_content_new) \
  X(PKCS7_add_signer) \
  X(PKCS7_add_certificate) \
  X(PKCS7_get_signer_info) \
  X(PKCS7_signatureVerify) \
  X(PKCS7_SIGNER_INFO_set) \
  X(PKCS7_set_signed_attributes) \
  X(PKCS7_SIGNER_INFO_get0_algs) \
  X(EVP_MD_CTX_new) \
  X(EVP_MD_CTX_free) \
  X(EVP_DigestInit_ex) \
  X(EVP_DigestUpdate) \
  X(EVP_SignFinal) \
  X(EVP_VerifyFinal) \
  X(BIO_f_base64) \
  X(X509_ALGOR_new) \
  X(X509_ALGOR_set0) \
  X(X509_ALGOR_get0) \
  X(ASN1_put_object) \
  X(ASN1_get_object) \
  X(ASN1_object_size) \
  X(i2d_ASN1_OCTET_STRING) \
  X(d2i_ASN1_OCTET_STRING) \
  X(X509_ATTRIBUTE_count) \
  X(X509_ATTRIBUTE_get0_object) \
  X(X509_ATTRIBUTE_get0_type) \
  X(OBJ_nid2sn) \
  X(OPENSSL_sk_delete) \
  X(X509_STORE_set_verify_cb) \
  X(X509_STORE_get_verify_cb) \
  X(X509_STORE_CTX_get_current_cert)

// PKCS#7 enveloped data, symmetric ciphers and revocation lists.
#define CRYPTO_WRAPPER_REVOCATION_FUNCTIONS(X) \
  X(PKCS7_set_cipher) \
  X(PKCS7_add_recipient) \
  X(PKCS7_dataInit) \
  X(PKCS7_dataDecode) \
  X(EVP_aes_256_cbc) \
  X(EVP_CIPHER_get_key_length) \
  X(EVP_CIPHER_get_iv_length) \
  X(BIO_f_cipher) \
  X(BIO_set_cipher) \
  X(X509_CRL_new) \
  X(X509_CRL_dup) \
  X(d2i_X509_CRL) \
  X(i2d_X509_CRL) \
  X(i2d_re_X509_CRL_tbs) \
  X(X509_CRL_set_issuer_name) \
  X(X509_CRL_set1_lastUpdate) \
  X(X509_CRL_sign) \
  X(X509_CRL_verify) \
  X(X509_CRL_get0_lastUpdate) \
  X(X509_CRL_get_issuer) \
  X(X509_CRL_get_REVOKED) \
  X(X509_CRL_add0_revoked) \
  X(X509_CRL_add_ext) \
  X(X509_CRL_get_ext_count) \
  X(X509_CRL_get_ext) \
  X(X509_CRL_delete_ext) \
  X(X509_CRL_get_ext_d2i) \
  X(X509_CRL_get_ext_by_NID) \
  X(X509_REVOKED_new) \
  X(X509_REVOKED_free) \
  X(X509_REVOKED_set_serialNumber) \
  X(X509_REVOKED_set_revocationDate) \
  X(X509_REVOKED_get0_serialNumber) \
  X(X509_REVOKED_get_ext_count) \
  X(X509_REVOKED_get_ext) \
  X(X509_EXTENSION_get_object) \
  X(X509_EXTENSION_get_data) \
  X(X509_EXTENSION_create_by_NID) \
  X(AUTHORITY_KEYID_new) \
  X(AUTHORITY_KEYID_free) \
  X(X509_get0_authority_key_id) \
  X(X509_cmp_current_time) \
  X(X509_REVOKED_it) \
  X(X509_EXTENSION_it) \
  X(X509_NAME_it) \
  X(X509_ALGOR_it) \
  X(ASN1_TIME_it) \
  X(ASN1_INTEGER_it) \
  X(ASN1_item_free)

struct FunctionTable {
#define CRYPTO_WRAPPER_SLOT(name) decltype(&::name) name = nullptr;
  CRYPTO_WRAPPER_FUNCTIONS(CRYPTO_WRAPPER_SLOT)
  CRYPTO_WRAPPER_STORE_FUNCTIONS(CRYPTO_WRAPPER_SLOT)
  CRYPTO_WRAPPER_CERTIFICATE_FUNCTIONS(CRYPTO_WRAPPER_SLOT)
  CRYPTO_WRAPPER_SIGNING_FUNCTIONS(CRYPTO_WRAPPER_SLOT)
  CRYPTO_WRAPPER_REVOCATION_FUNCTIONS(CRYPTO_WRAPPER_SLOT)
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
  // Keys and nonces drawn from an unseeded generator could be guessed.
  if (Crypto::RAND_status() != 1) throw RandomGeneratorNotSeeded();
  Crypto::ASN1_STRING_set_default_mask_asc("default");
}

void BindLocked(bool fips, const char* directory) {
  CryptoLibraryLoadResult result;
  LoadCryptoLibrary(result, fips, directory);
  RaiseCryptoLibraryLoadFailure(result);
  SetUpLibrary();
  initialized.store(true, std::memory_order_release);
}

// The directory to load from: none for an empty location, the parent of a file.
std::optional<std::string> LibraryDirectory(const FileLocation& location) {
  if (location.Empty()) return std::nullopt;
  const std::uint32_t attributes = location.GetAttributes();
  if (attributes == INVALID_FILE_ATTRIBUTES) throw InvalidFileAttrs();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return location.GetParent().GetNativePath();
  return location.GetNativePath();
}

void Initialize(bool fips, const FileLocation& location) {
  const std::lock_guard lock(bindingLock);
  if (initialized.load(std::memory_order_acquire)) {
    if (fips != fipsMode) throw ORV_FIPS_mode_set_Failed();
    return;
  }
  const std::optional<std::string> directory = LibraryDirectory(location);
  BindLocked(fips, directory ? directory->c_str() : nullptr);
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
  CRYPTO_WRAPPER_CERTIFICATE_FUNCTIONS(CRYPTO_WRAPPER_LOOKUP)
  CRYPTO_WRAPPER_SIGNING_FUNCTIONS(CRYPTO_WRAPPER_LOOKUP)
  CRYPTO_WRAPPER_REVOCATION_FUNCTIONS(CRYPTO_WRAPPER_LOOKUP)
#undef CRYPTO_WRAPPER_LOOKUP
  table = bound;
  // Objects of the system's own must be made known to the library just bound.
  ObjectRegistry::Clear();
}

std::string CryptoLibraryName() { return libraryName; }

void RaiseCryptoLibraryLoadFailure(const CryptoLibraryLoadResult& result) {
  switch (result.status) {
  case 0:
    return;
  case 1:
    throw Crypto_wrapper_load_library_Failed(
        FormatUString("Dynamic library failed to load ({p}): {e}", result.libraryPath, result.errorText));
  case 2:
    throw Crypto_wrapper_load_function_Failed(FormatUString("Failed to load crypto function '{f}' from library '{p}'",
                                                            result.missingFunction, result.libraryPath));
  default:  // 3
    throw Crypto_wrapper_unload_library_Failed(
        FormatUString("Failed to unload dynamic library '{p}'", result.libraryPath));
  }
}

void InitializeOpenSSL(bool fips, const FileLocation& location) { Initialize(fips, location); }

void InitializeOpenSSL(bool fips) { Initialize(fips, FileLocation()); }

void RequireOpenSSLInitialized() {
  const std::lock_guard lock(bindingLock);
  if (!initialized.load(std::memory_order_acquire)) throw OpenSSLNotInitialized();
}

bool IsOpenSSLInitialized() {
  const std::lock_guard lock(bindingLock);
  return initialized.load(std::memory_order_acquire);
}

bool IsFIPSModeEnabled() {
  const std::lock_guard lock(bindingLock);
  return initialized.load(std::memory_order_acquire) && Crypto::EVP_default_properties_is_fips_enabled(nullptr) != 0;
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
bio_st* BIO_new(const bio_method_st* method) { return Slot(table.BIO_new)(method); }
bio_st* BIO_new_mem_buf(const void* bytes, int length) { return Slot(table.BIO_new_mem_buf)(bytes, length); }
const bio_method_st* BIO_f_md() { return Slot(table.BIO_f_md)(); }
const bio_method_st* BIO_s_null() { return Slot(table.BIO_s_null)(); }
long BIO_ctrl(bio_st* bio, int command, long number, void* pointer) {
  return Slot(table.BIO_ctrl)(bio, command, number, pointer);
}
int BIO_read(bio_st* bio, void* buffer, int length) { return Slot(table.BIO_read)(bio, buffer, length); }
int BIO_write(bio_st* bio, const void* bytes, int length) { return Slot(table.BIO_write)(bio, bytes, length); }
int BIO_gets(bio_st* bio, char* buffer, int size) { return Slot(table.BIO_gets)(bio, buffer, size); }
int BIO_puts(bio_st* bio, const char* text) { return Slot(table.BIO_puts)(bio, text); }
bio_st* BIO_push(bio_st* bio, bio_st* append) { return Slot(table.BIO_push)(bio, append); }
bio_st* BIO_pop(bio_st* bio) { return Slot(table.BIO_pop)(bio); }
int BIO_free(bio_st* bio) { return Slot(table.BIO_free)(bio); }
bio_method_st* BIO_meth_new(int type, const char* name) { return Slot(table.BIO_meth_new)(type, name); }
int BIO_meth_set_read(bio_method_st* method, int (*read)(bio_st*, char*, int)) {
  return Slot(table.BIO_meth_set_read)(method, read);
}
int BIO_meth_set_write(bio_method_st* method, int (*write)(bio_st*, const char*, int)) {
  return Slot(table.BIO_meth_set_write)(method, write);
}
int BIO_meth_set_puts(bio_method_st* method, int (*puts)(bio_st*, const char*)) {
  return Slot(table.BIO_meth_set_puts)(method, puts);
}
int BIO_meth_set_ctrl(bio_method_st* method, long (*ctrl)(bio_st*, int, long, void*)) {
  return Slot(table.BIO_meth_set_ctrl)(method, ctrl);
}
int BIO_meth_set_create(bio_method_st* method, int (*create)(bio_st*)) {
  return Slot(table.BIO_meth_set_create)(method, create);
}
void BIO_set_data(bio_st* bio, void* data) { Slot(table.BIO_set_data)(bio, data); }
void* BIO_get_data(bio_st* bio) { return Slot(table.BIO_get_data)(bio); }
void BIO_set_init(bio_st* bio, int init) { Slot(table.BIO_set_init)(bio, init); }
const evp_md_st* EVP_md5() { return Slot(table.EVP_md5)(); }
const evp_md_st* EVP_sha1() { return Slot(table.EVP_sha1)(); }
const evp_md_st* EVP_sha224() { return Slot(table.EVP_sha224)(); }
const evp_md_st* EVP_sha256() { return Slot(table.EVP_sha256)(); }
const evp_md_st* EVP_sha384() { return Slot(table.EVP_sha384)(); }
const evp_md_st* EVP_sha512() { return Slot(table.EVP_sha512)(); }
int EVP_add_digest(const evp_md_st* digest) { return Slot(table.EVP_add_digest)(digest); }
int EVP_MD_get_type(const evp_md_st* digest) { return Slot(table.EVP_MD_get_type)(digest); }
const evp_md_st* EVP_get_digestbyname(const char* name) { return Slot(table.EVP_get_digestbyname)(name); }
X509_name_st* X509_NAME_new() { return Slot(table.X509_NAME_new)(); }
void X509_NAME_free(X509_name_st* name) { Slot(table.X509_NAME_free)(name); }
int X509_NAME_add_entry_by_NID(X509_name_st* name, int nid, int type, const unsigned char* bytes, int length,
                               int location, int set) {
  return Slot(table.X509_NAME_add_entry_by_NID)(name, nid, type, bytes, length, location, set);
}
int X509_NAME_get_index_by_NID(const X509_name_st* name, int nid, int lastPosition) {
  return Slot(table.X509_NAME_get_index_by_NID)(name, nid, lastPosition);
}
X509_name_entry_st* X509_NAME_get_entry(const X509_name_st* name, int location) {
  return Slot(table.X509_NAME_get_entry)(name, location);
}
asn1_string_st* X509_NAME_ENTRY_get_data(const X509_name_entry_st* entry) {
  return Slot(table.X509_NAME_ENTRY_get_data)(entry);
}
const unsigned char* ASN1_STRING_get0_data(const asn1_string_st* text) {
  return Slot(table.ASN1_STRING_get0_data)(text);
}
int ASN1_STRING_length(const asn1_string_st* text) { return Slot(table.ASN1_STRING_length)(text); }

x509_st* X509_new() { return Slot(table.X509_new)(); }
void X509_free(x509_st* certificate) { Slot(table.X509_free)(certificate); }
x509_st* d2i_X509(x509_st** target, const unsigned char** input, long length) {
  return Slot(table.d2i_X509)(target, input, length);
}
int i2d_X509(const x509_st* certificate, unsigned char** output) { return Slot(table.i2d_X509)(certificate, output); }
x509_st* X509_dup(const x509_st* certificate) { return Slot(table.X509_dup)(certificate); }
int X509_up_ref(x509_st* certificate) { return Slot(table.X509_up_ref)(certificate); }
x509_st* PEM_read_bio_X509(bio_st* bio, x509_st** target, PasswordCallback* callback, void* data) {
  return Slot(table.PEM_read_bio_X509)(bio, target, callback, data);
}
int PEM_write_bio_X509(bio_st* bio, const x509_st* certificate) {
  return Slot(table.PEM_write_bio_X509)(bio, certificate);
}
int X509_print_ex(bio_st* bio, x509_st* certificate, unsigned long nameFlags, unsigned long certificateFlags) {
  return Slot(table.X509_print_ex)(bio, certificate, nameFlags, certificateFlags);
}
int X509_set_version(x509_st* certificate, long version) { return Slot(table.X509_set_version)(certificate, version); }
int X509_set_serialNumber(x509_st* certificate, asn1_string_st* serial) {
  return Slot(table.X509_set_serialNumber)(certificate, serial);
}
int X509_set_issuer_name(x509_st* certificate, const X509_name_st* name) {
  return Slot(table.X509_set_issuer_name)(certificate, name);
}
int X509_set_subject_name(x509_st* certificate, const X509_name_st* name) {
  return Slot(table.X509_set_subject_name)(certificate, name);
}
int X509_set1_notBefore(x509_st* certificate, const asn1_string_st* time) {
  return Slot(table.X509_set1_notBefore)(certificate, time);
}
int X509_set1_notAfter(x509_st* certificate, const asn1_string_st* time) {
  return Slot(table.X509_set1_notAfter)(certificate, time);
}
int X509_set_pubkey(x509_st* certificate, evp_pkey_st* key) { return Slot(table.X509_set_pubkey)(certificate, key); }
int X509_add_ext(x509_st* certificate, X509_extension_st* extension, int location) {
  return Slot(table.X509_add_ext)(certificate, extension, location);
}
int X509_sign(x509_st* certificate, evp_pkey_st* key, const evp_md_st* digest) {
  return Slot(table.X509_sign)(certificate, key, digest);
}
evp_pkey_st* X509_get_pubkey(x509_st* certificate) { return Slot(table.X509_get_pubkey)(certificate); }
X509_pubkey_st* X509_get_X509_PUBKEY(const x509_st* certificate) {
  return Slot(table.X509_get_X509_PUBKEY)(certificate);
}
int i2d_X509_PUBKEY(const X509_pubkey_st* key, unsigned char** output) {
  return Slot(table.i2d_X509_PUBKEY)(key, output);
}
int X509_check_private_key(const x509_st* certificate, const evp_pkey_st* key) {
  return Slot(table.X509_check_private_key)(certificate, key);
}
int X509_verify(x509_st* certificate, evp_pkey_st* key) { return Slot(table.X509_verify)(certificate, key); }
asn1_string_st* X509_get_serialNumber(x509_st* certificate) { return Slot(table.X509_get_serialNumber)(certificate); }
int X509_check_purpose(x509_st* certificate, int purpose, int ca) {
  return Slot(table.X509_check_purpose)(certificate, purpose, ca);
}
const asn1_string_st* X509_get0_subject_key_id(x509_st* certificate) {
  return Slot(table.X509_get0_subject_key_id)(certificate);
}
const stack_st_GENERAL_NAME* X509_get0_authority_issuer(x509_st* certificate) {
  return Slot(table.X509_get0_authority_issuer)(certificate);
}
X509_name_st* X509_get_subject_name(const x509_st* certificate) {
  return Slot(table.X509_get_subject_name)(certificate);
}
X509_name_st* X509_get_issuer_name(const x509_st* certificate) { return Slot(table.X509_get_issuer_name)(certificate); }
int X509_cmp(const x509_st* a, const x509_st* b) { return Slot(table.X509_cmp)(a, b); }
int X509_check_issued(x509_st* issuer, x509_st* subject) { return Slot(table.X509_check_issued)(issuer, subject); }
int X509_digest(const x509_st* certificate, const evp_md_st* digest, unsigned char* output, unsigned int* length) {
  return Slot(table.X509_digest)(certificate, digest, output, length);
}
void* X509_get_ext_d2i(const x509_st* certificate, int nid, int* critical, int* index) {
  return Slot(table.X509_get_ext_d2i)(certificate, nid, critical, index);
}
X509_name_st* X509_NAME_dup(const X509_name_st* name) { return Slot(table.X509_NAME_dup)(name); }
int X509_NAME_cmp(const X509_name_st* a, const X509_name_st* b) { return Slot(table.X509_NAME_cmp)(a, b); }
char* X509_NAME_oneline(const X509_name_st* name, char* buffer, int size) {
  return Slot(table.X509_NAME_oneline)(name, buffer, size);
}
int X509_NAME_entry_count(const X509_name_st* name) { return Slot(table.X509_NAME_entry_count)(name); }
asn1_object_st* X509_NAME_ENTRY_get_object(const X509_name_entry_st* entry) {
  return Slot(table.X509_NAME_ENTRY_get_object)(entry);
}
int X509_NAME_ENTRY_set(const X509_name_entry_st* entry) { return Slot(table.X509_NAME_ENTRY_set)(entry); }
evp_pkey_st* EVP_PKEY_new() { return Slot(table.EVP_PKEY_new)(); }
void EVP_PKEY_free(evp_pkey_st* key) { Slot(table.EVP_PKEY_free)(key); }
int EVP_PKEY_get_base_id(const evp_pkey_st* key) { return Slot(table.EVP_PKEY_get_base_id)(key); }
int EVP_PKEY_get_size(const evp_pkey_st* key) { return Slot(table.EVP_PKEY_get_size)(key); }
evp_pkey_ctx_st* EVP_PKEY_CTX_new(evp_pkey_st* key, engine_st* engine) {
  return Slot(table.EVP_PKEY_CTX_new)(key, engine);
}
evp_pkey_ctx_st* EVP_PKEY_CTX_new_id(int type, engine_st* engine) {
  return Slot(table.EVP_PKEY_CTX_new_id)(type, engine);
}
void EVP_PKEY_CTX_free(evp_pkey_ctx_st* context) { Slot(table.EVP_PKEY_CTX_free)(context); }
int EVP_PKEY_keygen_init(evp_pkey_ctx_st* context) { return Slot(table.EVP_PKEY_keygen_init)(context); }
int EVP_PKEY_CTX_set_rsa_keygen_bits(evp_pkey_ctx_st* context, int bits) {
  return Slot(table.EVP_PKEY_CTX_set_rsa_keygen_bits)(context, bits);
}
int EVP_PKEY_keygen(evp_pkey_ctx_st* context, evp_pkey_st** key) { return Slot(table.EVP_PKEY_keygen)(context, key); }
int EVP_PKEY_encrypt_init(evp_pkey_ctx_st* context) { return Slot(table.EVP_PKEY_encrypt_init)(context); }
int EVP_PKEY_CTX_set_rsa_padding(evp_pkey_ctx_st* context, int padding) {
  return Slot(table.EVP_PKEY_CTX_set_rsa_padding)(context, padding);
}
int EVP_PKEY_encrypt(evp_pkey_ctx_st* context, unsigned char* output, std::size_t* outputLength,
                     const unsigned char* input, std::size_t inputLength) {
  return Slot(table.EVP_PKEY_encrypt)(context, output, outputLength, input, inputLength);
}
int i2d_PrivateKey(const evp_pkey_st* key, unsigned char** output) { return Slot(table.i2d_PrivateKey)(key, output); }
evp_pkey_st* d2i_AutoPrivateKey(evp_pkey_st** target, const unsigned char** input, long length) {
  return Slot(table.d2i_AutoPrivateKey)(target, input, length);
}
evp_pkey_st* PEM_read_bio_PrivateKey(bio_st* bio, evp_pkey_st** target, PasswordCallback* callback, void* data) {
  return Slot(table.PEM_read_bio_PrivateKey)(bio, target, callback, data);
}
int PEM_write_bio_PKCS8PrivateKey(bio_st* bio, const evp_pkey_st* key, const evp_cipher_st* cipher,
                                  const char* password, int passwordLength, PasswordCallback* callback, void* data) {
  return Slot(table.PEM_write_bio_PKCS8PrivateKey)(bio, key, cipher, password, passwordLength, callback, data);
}
int RAND_bytes(unsigned char* buffer, int count) { return Slot(table.RAND_bytes)(buffer, count); }
bio_st* BIO_new_fd(int descriptor, int closeFlag) { return Slot(table.BIO_new_fd)(descriptor, closeFlag); }
const bio_method_st* BIO_s_file() { return Slot(table.BIO_s_file)(); }
const bio_method_st* BIO_s_mem() { return Slot(table.BIO_s_mem)(); }
stack_st* OPENSSL_sk_new_null() { return Slot(table.OPENSSL_sk_new_null)(); }
int OPENSSL_sk_push(stack_st* stack, const void* element) { return Slot(table.OPENSSL_sk_push)(stack, element); }
int OPENSSL_sk_num(const stack_st* stack) { return Slot(table.OPENSSL_sk_num)(stack); }
void* OPENSSL_sk_value(const stack_st* stack, int index) { return Slot(table.OPENSSL_sk_value)(stack, index); }
void OPENSSL_sk_pop_free(stack_st* stack, void (*freeElement)(void*)) {
  Slot(table.OPENSSL_sk_pop_free)(stack, freeElement);
}
void OPENSSL_sk_free(stack_st* stack) { Slot(table.OPENSSL_sk_free)(stack); }
ASN1_VALUE_st* ASN1_item_d2i(ASN1_VALUE_st** target, const unsigned char** input, long length,
                             const ASN1_ITEM_st* item) {
  return Slot(table.ASN1_item_d2i)(target, input, length, item);
}
int ASN1_item_i2d(const ASN1_VALUE_st* value, unsigned char** output, const ASN1_ITEM_st* item) {
  return Slot(table.ASN1_item_i2d)(value, output, item);
}
const ASN1_ITEM_st* X509_it() { return Slot(table.X509_it)(); }
const ASN1_ITEM_st* X509_CRL_it() { return Slot(table.X509_CRL_it)(); }
const ASN1_ITEM_st* X509_CRL_INFO_it() { return Slot(table.X509_CRL_INFO_it)(); }
const ASN1_ITEM_st* PKCS7_ATTR_SIGN_it() { return Slot(table.PKCS7_ATTR_SIGN_it)(); }
const ASN1_ITEM_st* PKCS7_RECIP_INFO_it() { return Slot(table.PKCS7_RECIP_INFO_it)(); }
void PKCS7_RECIP_INFO_free(pkcs7_recip_info_st* info) { Slot(table.PKCS7_RECIP_INFO_free)(info); }
X509_crl_info_st* X509_CRL_INFO_new() { return Slot(table.X509_CRL_INFO_new)(); }
void X509_CRL_INFO_free(X509_crl_info_st* info) { Slot(table.X509_CRL_INFO_free)(info); }
X509_crl_info_st* d2i_X509_CRL_INFO(X509_crl_info_st** target, const unsigned char** input, long length) {
  return Slot(table.d2i_X509_CRL_INFO)(target, input, length);
}
int i2d_X509_CRL_INFO(const X509_crl_info_st* info, unsigned char** output) {
  return Slot(table.i2d_X509_CRL_INFO)(info, output);
}
void X509_CRL_free(X509_crl_st* list) { Slot(table.X509_CRL_free)(list); }
int X509_CRL_cmp(const X509_crl_st* a, const X509_crl_st* b) { return Slot(table.X509_CRL_cmp)(a, b); }
X509_algor_st* d2i_X509_ALGOR(X509_algor_st** target, const unsigned char** input, long length) {
  return Slot(table.d2i_X509_ALGOR)(target, input, length);
}
int i2d_X509_ALGOR(const X509_algor_st* algorithm, unsigned char** output) {
  return Slot(table.i2d_X509_ALGOR)(algorithm, output);
}
void X509_ALGOR_free(X509_algor_st* algorithm) { Slot(table.X509_ALGOR_free)(algorithm); }
asn1_object_st* d2i_ASN1_OBJECT(asn1_object_st** target, const unsigned char** input, long length) {
  return Slot(table.d2i_ASN1_OBJECT)(target, input, length);
}
int i2d_ASN1_OBJECT(const asn1_object_st* object, unsigned char** output) {
  return Slot(table.i2d_ASN1_OBJECT)(object, output);
}
void ASN1_OBJECT_free(asn1_object_st* object) { Slot(table.ASN1_OBJECT_free)(object); }
asn1_string_st* d2i_ASN1_INTEGER(asn1_string_st** target, const unsigned char** input, long length) {
  return Slot(table.d2i_ASN1_INTEGER)(target, input, length);
}
int i2d_ASN1_INTEGER(const asn1_string_st* integer, unsigned char** output) {
  return Slot(table.i2d_ASN1_INTEGER)(integer, output);
}
asn1_string_st* ASN1_INTEGER_new() { return Slot(table.ASN1_INTEGER_new)(); }
void ASN1_INTEGER_free(asn1_string_st* integer) { Slot(table.ASN1_INTEGER_free)(integer); }
int ASN1_INTEGER_set(asn1_string_st* integer, long value) { return Slot(table.ASN1_INTEGER_set)(integer, value); }
long ASN1_INTEGER_get(const asn1_string_st* integer) { return Slot(table.ASN1_INTEGER_get)(integer); }
int ASN1_INTEGER_cmp(const asn1_string_st* a, const asn1_string_st* b) { return Slot(table.ASN1_INTEGER_cmp)(a, b); }
asn1_string_st* ASN1_OCTET_STRING_new() { return Slot(table.ASN1_OCTET_STRING_new)(); }
void ASN1_OCTET_STRING_free(asn1_string_st* string) { Slot(table.ASN1_OCTET_STRING_free)(string); }
int ASN1_OCTET_STRING_set(asn1_string_st* string, const unsigned char* bytes, int length) {
  return Slot(table.ASN1_OCTET_STRING_set)(string, bytes, length);
}
asn1_string_st* ASN1_OCTET_STRING_dup(const asn1_string_st* string) {
  return Slot(table.ASN1_OCTET_STRING_dup)(string);
}
int ASN1_OCTET_STRING_cmp(const asn1_string_st* a, const asn1_string_st* b) {
  return Slot(table.ASN1_OCTET_STRING_cmp)(a, b);
}
asn1_string_st* ASN1_BIT_STRING_new() { return Slot(table.ASN1_BIT_STRING_new)(); }
void ASN1_BIT_STRING_free(asn1_string_st* bits) { Slot(table.ASN1_BIT_STRING_free)(bits); }
int ASN1_BIT_STRING_set_bit(asn1_string_st* bits, int n, int value) {
  return Slot(table.ASN1_BIT_STRING_set_bit)(bits, n, value);
}
int ASN1_BIT_STRING_get_bit(const asn1_string_st* bits, int n) { return Slot(table.ASN1_BIT_STRING_get_bit)(bits, n); }
int ASN1_STRING_type(const asn1_string_st* string) { return Slot(table.ASN1_STRING_type)(string); }
asn1_string_st* X509_gmtime_adj(asn1_string_st* time, long seconds) {
  return Slot(table.X509_gmtime_adj)(time, seconds);
}
asn1_string_st* ASN1_TIME_set(asn1_string_st* time, long secondsSinceEpoch) {
  return Slot(table.ASN1_TIME_set)(time, secondsSinceEpoch);
}
void ASN1_TIME_free(asn1_string_st* time) { Slot(table.ASN1_TIME_free)(time); }
int ASN1_TYPE_get(const asn1_type_st* value) { return Slot(table.ASN1_TYPE_get)(value); }
int OBJ_create(const char* oid, const char* shortName, const char* longName) {
  return Slot(table.OBJ_create)(oid, shortName, longName);
}
int OBJ_txt2nid(const char* text) { return Slot(table.OBJ_txt2nid)(text); }
asn1_object_st* OBJ_nid2obj(int nid) { return Slot(table.OBJ_nid2obj)(nid); }
int OBJ_obj2nid(const asn1_object_st* object) { return Slot(table.OBJ_obj2nid)(object); }
int OBJ_cmp(const asn1_object_st* a, const asn1_object_st* b) { return Slot(table.OBJ_cmp)(a, b); }
int X509V3_EXT_add(v3_ext_method* method) { return Slot(table.X509V3_EXT_add)(method); }
X509_extension_st* X509V3_EXT_i2d(int nid, int critical, void* value) {
  return Slot(table.X509V3_EXT_i2d)(nid, critical, value);
}
void* X509V3_EXT_d2i(X509_extension_st* extension) { return Slot(table.X509V3_EXT_d2i)(extension); }
void X509V3_set_ctx(v3_ext_ctx* context, x509_st* issuer, x509_st* subject, X509_req_st* request,
                    X509_crl_st* crl, int flags) {
  Slot(table.X509V3_set_ctx)(context, issuer, subject, request, crl, flags);
}
X509_extension_st* X509V3_EXT_conf_nid(lhash_st_CONF_VALUE* configuration, v3_ext_ctx* context, int nid,
                                       const char* value) {
  return Slot(table.X509V3_EXT_conf_nid)(configuration, context, nid, value);
}
void X509_EXTENSION_free(X509_extension_st* extension) { Slot(table.X509_EXTENSION_free)(extension); }
int X509_EXTENSION_get_critical(const X509_extension_st* extension) {
  return Slot(table.X509_EXTENSION_get_critical)(extension);
}
x509_st* X509_OBJECT_get0_X509(const x509_object_st* object) { return Slot(table.X509_OBJECT_get0_X509)(object); }
X509_crl_st* X509_OBJECT_get0_X509_CRL(const x509_object_st* object) {
  return Slot(table.X509_OBJECT_get0_X509_CRL)(object);
}
X509_VERIFY_PARAM_st* X509_STORE_CTX_get0_param(const x509_store_ctx_st* context) {
  return Slot(table.X509_STORE_CTX_get0_param)(context);
}
unsigned long X509_VERIFY_PARAM_get_flags(const X509_VERIFY_PARAM_st* parameters) {
  return Slot(table.X509_VERIFY_PARAM_get_flags)(parameters);
}
void X509_STORE_CTX_set_error(x509_store_ctx_st* context, int error) {
  Slot(table.X509_STORE_CTX_set_error)(context, error);
}
void X509_STORE_CTX_set_current_cert(x509_store_ctx_st* context, x509_st* certificate) {
  Slot(table.X509_STORE_CTX_set_current_cert)(context, certificate);
}
VerifyCallback X509_STORE_CTX_get_verify_cb(const x509_store_ctx_st* context) {
  return Slot(table.X509_STORE_CTX_get_verify_cb)(context);
}
X509_req_st* PEM_read_bio_X509_REQ(bio_st* bio, X509_req_st** target, PasswordCallback* callback, void* data) {
  return Slot(table.PEM_read_bio_X509_REQ)(bio, target, callback, data);
}
void X509_REQ_free(X509_req_st* request) { Slot(table.X509_REQ_free)(request); }
X509_name_st* X509_REQ_get_subject_name(const X509_req_st* request) {
  return Slot(table.X509_REQ_get_subject_name)(request);
}
x509_attributes_st* X509_ATTRIBUTE_create(int nid, int type, void* value) {
  return Slot(table.X509_ATTRIBUTE_create)(nid, type, value);
}
x509_attributes_st* X509_ATTRIBUTE_dup(const x509_attributes_st* attribute) {
  return Slot(table.X509_ATTRIBUTE_dup)(attribute);
}
void X509_ATTRIBUTE_free(x509_attributes_st* attribute) { Slot(table.X509_ATTRIBUTE_free)(attribute); }
asn1_type_st* PKCS7_get_signed_attribute(const pkcs7_signer_info_st* signer, int nid) {
  return Slot(table.PKCS7_get_signed_attribute)(signer, nid);
}
pkcs7_signer_info_st* PKCS7_SIGNER_INFO_new() { return Slot(table.PKCS7_SIGNER_INFO_new)(); }
void PKCS7_SIGNER_INFO_free(pkcs7_signer_info_st* signer) { Slot(table.PKCS7_SIGNER_INFO_free)(signer); }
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
int X509_STORE_set_default_paths(x509_store_st* store) { return Slot(table.X509_STORE_set_default_paths)(store); }
int X509_STORE_load_file(x509_store_st* store, const char* path) { return Slot(table.X509_STORE_load_file)(store, path); }
int X509_VERIFY_PARAM_set1_host(X509_VERIFY_PARAM_st* parameters, const char* name, std::size_t length) {
  return Slot(table.X509_VERIFY_PARAM_set1_host)(parameters, name, length);
}
std::uint32_t X509_get_extension_flags(x509_st* certificate) { return Slot(table.X509_get_extension_flags)(certificate); }
const ASN1_ITEM_st* ASN1_OCTET_STRING_it() { return Slot(table.ASN1_OCTET_STRING_it)(); }
void X509_STORE_set_check_issued(x509_store_st* store, CheckIssuedCallback check) {
  Slot(table.X509_STORE_set_check_issued)(store, check);
}
StackCompare OPENSSL_sk_set_cmp_func(stack_st* stack, StackCompare compare) {
  return Slot(table.OPENSSL_sk_set_cmp_func)(stack, compare);
}
}  // namespace Crypto

namespace Crypto {
pkcs7_st* PKCS7_new() { return Slot(table.PKCS7_new)(); }
void PKCS7_free(pkcs7_st* p7) { Slot(table.PKCS7_free)(p7); }
pkcs7_st* PKCS7_dup(const pkcs7_st* p7) { return Slot(table.PKCS7_dup)(p7); }
pkcs7_st* d2i_PKCS7_bio(bio_st* bio, pkcs7_st** target) { return Slot(table.d2i_PKCS7_bio)(bio, target); }
int i2d_PKCS7_bio(bio_st* bio, const pkcs7_st* p7) { return Slot(table.i2d_PKCS7_bio)(bio, p7); }
long PKCS7_ctrl(pkcs7_st* p7, int command, long number, char* pointer) {
  return Slot(table.PKCS7_ctrl)(p7, command, number, pointer);
}
int PKCS7_set_type(pkcs7_st* p7, int type) { return Slot(table.PKCS7_set_type)(p7, type); }
int PKCS7_content_new(pkcs7_st* p7, int nid) { return Slot(table.PKCS7_content_new)(p7, nid); }
int PKCS7_add_signer(pkcs7_st* p7, pkcs7_signer_info_st* signer) { return Slot(table.PKCS7_add_signer)(p7, signer); }
int PKCS7_add_certificate(pkcs7_st* p7, x509_st* certificate) {
  return Slot(table.PKCS7_add_certificate)(p7, certificate);
}
stack_st_PKCS7_SIGNER_INFO* PKCS7_get_signer_info(pkcs7_st* p7) { return Slot(table.PKCS7_get_signer_info)(p7); }
int PKCS7_signatureVerify(bio_st* digests, pkcs7_st* p7, pkcs7_signer_info_st* signer, x509_st* certificate) {
  return Slot(table.PKCS7_signatureVerify)(digests, p7, signer, certificate);
}
int PKCS7_SIGNER_INFO_set(pkcs7_signer_info_st* signer, x509_st* certificate, evp_pkey_st* key,
                          const evp_md_st* digest) {
  return Slot(table.PKCS7_SIGNER_INFO_set)(signer, certificate, key, digest);
}
int PKCS7_set_signed_attributes(pkcs7_signer_info_st* signer, stack_st_X509_ATTRIBUTE* attributes) {
  return Slot(table.PKCS7_set_signed_attributes)(signer, attributes);
}
void PKCS7_SIGNER_INFO_get0_algs(pkcs7_signer_info_st* signer, evp_pkey_st** key, X509_algor_st** digest,
                                 X509_algor_st** signature) {
  Slot(table.PKCS7_SIGNER_INFO_get0_algs)(signer, key, digest, signature);
}
evp_md_ctx_st* EVP_MD_CTX_new() { return Slot(table.EVP_MD_CTX_new)(); }
void EVP_MD_CTX_free(evp_md_ctx_st* context) { Slot(table.EVP_MD_CTX_free)(context); }
int EVP_DigestInit_ex(evp_md_ctx_st* context, const evp_md_st* digest, engine_st* engine) {
  return Slot(table.EVP_DigestInit_ex)(context, digest, engine);
}
int EVP_DigestUpdate(evp_md_ctx_st* context, const void* bytes, std::size_t length) {
  return Slot(table.EVP_DigestUpdate)(context, bytes, length);
}
int EVP_SignFinal(evp_md_ctx_st* context, unsigned char* signature, unsigned int* length, evp_pkey_st* key) {
  return Slot(table.EVP_SignFinal)(context, signature, length, key);
}
int EVP_VerifyFinal(evp_md_ctx_st* context, const unsigned char* signature, unsigned int length, evp_pkey_st* key) {
  return Slot(table.EVP_VerifyFinal)(context, signature, length, key);
}
const bio_method_st* BIO_f_base64() { return Slot(table.BIO_f_base64)(); }
X509_algor_st* X509_ALGOR_new() { return Slot(table.X509_ALGOR_new)(); }
int X509_ALGOR_set0(X509_algor_st* algorithm, asn1_object_st* object, int parameterType, void* parameter) {
  return Slot(table.X509_ALGOR_set0)(algorithm, object, parameterType, parameter);
}
void X509_ALGOR_get0(const asn1_object_st** object, int* parameterType, const void** parameter,
                     const X509_algor_st* algorithm) {
  Slot(table.X509_ALGOR_get0)(object, parameterType, parameter, algorithm);
}
void ASN1_put_object(unsigned char** output, int constructed, int length, int tag, int tagClass) {
  Slot(table.ASN1_put_object)(output, constructed, length, tag, tagClass);
}
int ASN1_get_object(const unsigned char** input, long* length, int* tag, int* tagClass, long maximum) {
  return Slot(table.ASN1_get_object)(input, length, tag, tagClass, maximum);
}
int ASN1_object_size(int constructed, int length, int tag) {
  return Slot(table.ASN1_object_size)(constructed, length, tag);
}
int i2d_ASN1_OCTET_STRING(const asn1_string_st* string, unsigned char** output) {
  return Slot(table.i2d_ASN1_OCTET_STRING)(string, output);
}
asn1_string_st* d2i_ASN1_OCTET_STRING(asn1_string_st** target, const unsigned char** input, long length) {
  return Slot(table.d2i_ASN1_OCTET_STRING)(target, input, length);
}
int X509_ATTRIBUTE_count(const x509_attributes_st* attribute) { return Slot(table.X509_ATTRIBUTE_count)(attribute); }
asn1_object_st* X509_ATTRIBUTE_get0_object(x509_attributes_st* attribute) {
  return Slot(table.X509_ATTRIBUTE_get0_object)(attribute);
}
asn1_type_st* X509_ATTRIBUTE_get0_type(x509_attributes_st* attribute, int index) {
  return Slot(table.X509_ATTRIBUTE_get0_type)(attribute, index);
}
const char* OBJ_nid2sn(int nid) { return Slot(table.OBJ_nid2sn)(nid); }
void* OPENSSL_sk_delete(stack_st* stack, int index) { return Slot(table.OPENSSL_sk_delete)(stack, index); }
void X509_STORE_set_verify_cb(x509_store_st* store, VerifyCallback callback) {
  Slot(table.X509_STORE_set_verify_cb)(store, callback);
}
VerifyCallback X509_STORE_get_verify_cb(const x509_store_st* store) {
  return Slot(table.X509_STORE_get_verify_cb)(store);
}
x509_st* X509_STORE_CTX_get_current_cert(const x509_store_ctx_st* context) {
  return Slot(table.X509_STORE_CTX_get_current_cert)(context);
}
}  // namespace Crypto

namespace Crypto {
int PKCS7_set_cipher(pkcs7_st* p7, const evp_cipher_st* cipher) { return Slot(table.PKCS7_set_cipher)(p7, cipher); }
pkcs7_recip_info_st* PKCS7_add_recipient(pkcs7_st* p7, x509_st* certificate) {
  return Slot(table.PKCS7_add_recipient)(p7, certificate);
}
bio_st* PKCS7_dataInit(pkcs7_st* p7, bio_st* bio) { return Slot(table.PKCS7_dataInit)(p7, bio); }
bio_st* PKCS7_dataDecode(pkcs7_st* p7, evp_pkey_st* key, bio_st* input, x509_st* certificate) {
  return Slot(table.PKCS7_dataDecode)(p7, key, input, certificate);
}
const evp_cipher_st* EVP_aes_256_cbc() { return Slot(table.EVP_aes_256_cbc)(); }
int EVP_CIPHER_get_key_length(const evp_cipher_st* cipher) { return Slot(table.EVP_CIPHER_get_key_length)(cipher); }
int EVP_CIPHER_get_iv_length(const evp_cipher_st* cipher) { return Slot(table.EVP_CIPHER_get_iv_length)(cipher); }
const bio_method_st* BIO_f_cipher() { return Slot(table.BIO_f_cipher)(); }
int BIO_set_cipher(bio_st* bio, const evp_cipher_st* cipher, const unsigned char* key, const unsigned char* iv,
                   int encrypt) {
  return Slot(table.BIO_set_cipher)(bio, cipher, key, iv, encrypt);
}
X509_crl_st* X509_CRL_new() { return Slot(table.X509_CRL_new)(); }
X509_crl_st* X509_CRL_dup(const X509_crl_st* list) { return Slot(table.X509_CRL_dup)(list); }
X509_crl_st* d2i_X509_CRL(X509_crl_st** target, const unsigned char** input, long length) {
  return Slot(table.d2i_X509_CRL)(target, input, length);
}
int i2d_X509_CRL(const X509_crl_st* list, unsigned char** output) { return Slot(table.i2d_X509_CRL)(list, output); }
int i2d_re_X509_CRL_tbs(X509_crl_st* list, unsigned char** output) {
  return Slot(table.i2d_re_X509_CRL_tbs)(list, output);
}
int X509_CRL_set_issuer_name(X509_crl_st* list, const X509_name_st* name) {
  return Slot(table.X509_CRL_set_issuer_name)(list, name);
}
int X509_CRL_set1_lastUpdate(X509_crl_st* list, const asn1_string_st* time) {
  return Slot(table.X509_CRL_set1_lastUpdate)(list, time);
}
int X509_CRL_sign(X509_crl_st* list, evp_pkey_st* key, const evp_md_st* digest) {
  return Slot(table.X509_CRL_sign)(list, key, digest);
}
int X509_CRL_verify(X509_crl_st* list, evp_pkey_st* key) { return Slot(table.X509_CRL_verify)(list, key); }
const asn1_string_st* X509_CRL_get0_lastUpdate(const X509_crl_st* list) {
  return Slot(table.X509_CRL_get0_lastUpdate)(list);
}
X509_name_st* X509_CRL_get_issuer(const X509_crl_st* list) { return Slot(table.X509_CRL_get_issuer)(list); }
stack_st_X509_REVOKED* X509_CRL_get_REVOKED(X509_crl_st* list) { return Slot(table.X509_CRL_get_REVOKED)(list); }
int X509_CRL_add0_revoked(X509_crl_st* list, x509_revoked_st* entry) {
  return Slot(table.X509_CRL_add0_revoked)(list, entry);
}
int X509_CRL_add_ext(X509_crl_st* list, X509_extension_st* extension, int location) {
  return Slot(table.X509_CRL_add_ext)(list, extension, location);
}
int X509_CRL_get_ext_count(const X509_crl_st* list) { return Slot(table.X509_CRL_get_ext_count)(list); }
X509_extension_st* X509_CRL_get_ext(const X509_crl_st* list, int location) {
  return Slot(table.X509_CRL_get_ext)(list, location);
}
X509_extension_st* X509_CRL_delete_ext(X509_crl_st* list, int location) {
  return Slot(table.X509_CRL_delete_ext)(list, location);
}
void* X509_CRL_get_ext_d2i(const X509_crl_st* list, int nid, int* critical, int* index) {
  return Slot(table.X509_CRL_get_ext_d2i)(list, nid, critical, index);
}
int X509_CRL_get_ext_by_NID(const X509_crl_st* list, int nid, int lastPosition) {
  return Slot(table.X509_CRL_get_ext_by_NID)(list, nid, lastPosition);
}
x509_revoked_st* X509_REVOKED_new() { return Slot(table.X509_REVOKED_new)(); }
void X509_REVOKED_free(x509_revoked_st* entry) { Slot(table.X509_REVOKED_free)(entry); }
int X509_REVOKED_set_serialNumber(x509_revoked_st* entry, asn1_string_st* serial) {
  return Slot(table.X509_REVOKED_set_serialNumber)(entry, serial);
}
int X509_REVOKED_set_revocationDate(x509_revoked_st* entry, asn1_string_st* time) {
  return Slot(table.X509_REVOKED_set_revocationDate)(entry, time);
}
const asn1_string_st* X509_REVOKED_get0_serialNumber(const x509_revoked_st* entry) {
  return Slot(table.X509_REVOKED_get0_serialNumber)(entry);
}
int X509_REVOKED_get_ext_count(const x509_revoked_st* entry) { return Slot(table.X509_REVOKED_get_ext_count)(entry); }
X509_extension_st* X509_REVOKED_get_ext(const x509_revoked_st* entry, int location) {
  return Slot(table.X509_REVOKED_get_ext)(entry, location);
}
asn1_object_st* X509_EXTENSION_get_object(X509_extension_st* extension) {
  return Slot(table.X509_EXTENSION_get_object)(extension);
}
asn1_string_st* X509_EXTENSION_get_data(X509_extension_st* extension) {
  return Slot(table.X509_EXTENSION_get_data)(extension);
}
X509_extension_st* X509_EXTENSION_create_by_NID(X509_extension_st** target, int nid, int critical,
                                                asn1_string_st* data) {
  return Slot(table.X509_EXTENSION_create_by_NID)(target, nid, critical, data);
}
AUTHORITY_KEYID_st* AUTHORITY_KEYID_new() { return Slot(table.AUTHORITY_KEYID_new)(); }
void AUTHORITY_KEYID_free(AUTHORITY_KEYID_st* keyId) { Slot(table.AUTHORITY_KEYID_free)(keyId); }
const asn1_string_st* X509_get0_authority_key_id(x509_st* certificate) {
  return Slot(table.X509_get0_authority_key_id)(certificate);
}
int X509_cmp_current_time(const asn1_string_st* time) { return Slot(table.X509_cmp_current_time)(time); }
const ASN1_ITEM_st* X509_REVOKED_it() { return Slot(table.X509_REVOKED_it)(); }
const ASN1_ITEM_st* X509_EXTENSION_it() { return Slot(table.X509_EXTENSION_it)(); }
const ASN1_ITEM_st* X509_NAME_it() { return Slot(table.X509_NAME_it)(); }
const ASN1_ITEM_st* X509_ALGOR_it() { return Slot(table.X509_ALGOR_it)(); }
const ASN1_ITEM_st* ASN1_TIME_it() { return Slot(table.ASN1_TIME_it)(); }
const ASN1_ITEM_st* ASN1_INTEGER_it() { return Slot(table.ASN1_INTEGER_it)(); }
void ASN1_item_free(ASN1_VALUE_st* value, const ASN1_ITEM_st* item) { Slot(table.ASN1_item_free)(value, item); }
}  // namespace Crypto
