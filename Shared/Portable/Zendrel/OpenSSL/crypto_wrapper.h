// Binds the cryptographic library (libcrypto, OpenSSL 3) at run time and calls
// it only through a table of the functions found in it. Nothing in namespace
// Crypto may be called before InitializeOpenSSL has succeeded: until then the
// table is empty and every entry point raises OpenSSLNotInitialized.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileLocation.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The library's own opaque types, declared by their tags so that no library
// header is needed here.
struct ossl_lib_ctx_st;
struct ossl_provider_st;
struct ossl_init_settings_st;
struct ERR_string_data_st;

// The entry points: one per library function the system calls, with the
// library function's name, parameters and result. They live in a namespace of
// their own so that no global symbol shadows the library's, which the TLS and
// HTTP client libraries reach directly. ERR_GET_LIB, ERR_GET_REASON and the
// other error-code accessors are inline in the library's headers and need no
// entry point.
namespace Crypto {
// Error queue (per thread).
unsigned long ERR_get_error();
unsigned long ERR_peek_error();
unsigned long ERR_peek_last_error();
void ERR_clear_error();
void ERR_error_string_n(unsigned long code, char* buffer, std::size_t length);
const char* ERR_lib_error_string(unsigned long code);
const char* ERR_reason_error_string(unsigned long code);
// What ERR_raise expands to: queues an error of this thread.
void ERR_new();
void ERR_set_debug(const char* file, int line, const char* function);
void ERR_set_error(int library, int reason, const char* format);
int ERR_get_next_error_library();
// Registers reason texts; the entries must live as long as the process.
int ERR_load_strings_const(const ERR_string_data_st* strings);

// Version and set-up.
const char* OpenSSL_version(int type);
unsigned long OpenSSL_version_num();
int OPENSSL_init_crypto(std::uint64_t options, const ossl_init_settings_st* settings);
int RAND_poll();
int RAND_status();
int ASN1_STRING_set_default_mask_asc(const char* mask);

// FIPS mode: the FIPS provider and the default properties that select it.
int EVP_default_properties_is_fips_enabled(ossl_lib_ctx_st* context);
int EVP_default_properties_enable_fips(ossl_lib_ctx_st* context, int enable);
ossl_provider_st* OSSL_PROVIDER_load(ossl_lib_ctx_st* context, const char* name);
int OSSL_PROVIDER_available(ossl_lib_ctx_st* context, const char* name);
}  // namespace Crypto

struct x509_st;
struct x509_store_st;
struct x509_store_ctx_st;
struct x509_object_st;
struct stack_st_X509;
struct stack_st_X509_OBJECT;
struct bio_st;

// Certificate stores and chain verification, and files opened by name.
namespace Crypto {
x509_store_st* X509_STORE_new();
void X509_STORE_free(x509_store_st* store);
int X509_STORE_add_cert(x509_store_st* store, x509_st* certificate);
stack_st_X509_OBJECT* X509_STORE_get0_objects(const x509_store_st* store);
x509_object_st* X509_OBJECT_new();
void X509_OBJECT_free(x509_object_st* object);
int X509_OBJECT_set1_X509(x509_object_st* object, x509_st* certificate);
x509_object_st* X509_OBJECT_retrieve_match(stack_st_X509_OBJECT* objects, x509_object_st* object);
x509_store_ctx_st* X509_STORE_CTX_new();
void X509_STORE_CTX_free(x509_store_ctx_st* context);
int X509_STORE_CTX_init(x509_store_ctx_st* context, x509_store_st* store, x509_st* certificate,
                        stack_st_X509* untrusted);
int X509_STORE_CTX_set_purpose(x509_store_ctx_st* context, int purpose);
int X509_verify_cert(x509_store_ctx_st* context);
int X509_STORE_CTX_get_error(const x509_store_ctx_st* context);
stack_st_X509* X509_STORE_CTX_get0_chain(const x509_store_ctx_st* context);
bio_st* BIO_new_file(const char* path, const char* mode);
}  // namespace Crypto

// What one bind did. Status: 0 bound; 1 the library did not load; 2 a
// function is missing from it.
struct CryptoLibraryLoadResult {
  std::uint32_t status = 0;
  std::string missingFunction;  // status 2
  std::string libraryPath;      // status 1 and 2: the file the bind tried
  std::string errorText;        // status 1: the loader's reason
};

// Loads the library file and fills the function table; reports through the
// result and raises nothing. The directory comes from ORV_LIBPATH when that is
// set (even empty), else from the argument; one trailing "/" is dropped, and an
// empty directory leaves the file to the loader's standard search. The table
// changes only when every function is found. The caller holds the binding lock.
void LoadCryptoLibrary(CryptoLibraryLoadResult& result, bool fips, const char* directory);

// The file name of the bound library ("libcrypto.so.3"), empty before a bind
// has succeeded. Read under the binding lock.
std::string CryptoLibraryName();

// Binds and sets up the library once per process, then brings it into the
// requested mode: FIPS through the library's FIPS provider. A location that
// names a file stands for its directory. Once initialised, asking for the other
// mode raises ORV_FIPS_mode_set_Failed and nothing is bound again.
void InitializeOpenSSL(bool fips, const FileLocation& location);
void InitializeOpenSSL(bool fips);

// Raises OpenSSLNotInitialized unless InitializeOpenSSL has succeeded.
void RequireOpenSSLInitialized();

// The bound library's file name and version text; the library must be
// initialised.
std::string GetOpenSSLLibraryName();
std::string GetOpenSSLVersion();

// A cryptographic operation ran before the library was initialised.
class OpenSSLNotInitialized : public DebuggableException {};

// "Dynamic library failed to load ({p}): {e}"
class Crypto_wrapper_load_library_Failed : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// "Failed to load crypto function '{f}' from library '{p}'"
class Crypto_wrapper_load_function_Failed : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
