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
struct x509_st;
struct X509_pubkey_st;
struct X509_extension_st;
struct X509_algor_st;
struct X509_req_st;
struct X509_crl_st;
struct X509_crl_info_st;
struct x509_attributes_st;
struct x509_object_st;
struct x509_store_ctx_st;
struct X509_VERIFY_PARAM_st;
struct evp_pkey_st;
struct evp_pkey_ctx_st;
struct evp_cipher_st;
struct engine_st;
struct asn1_object_st;
struct asn1_type_st;
struct ASN1_VALUE_st;
struct ASN1_ITEM_st;
struct stack_st;
struct stack_st_GENERAL_NAME;
struct v3_ext_method;
struct v3_ext_ctx;
struct lhash_st_CONF_VALUE;
struct pkcs7_signer_info_st;
struct pkcs7_recip_info_st;
struct bio_st;
struct bio_method_st;
struct evp_md_st;
struct X509_name_st;
struct X509_name_entry_st;
struct asn1_string_st;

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

// Certificates, keys, stacks, ASN.1 values, object identifiers, extensions,
// attributes and random numbers.
namespace Crypto {
using PasswordCallback = int(char* buffer, int size, int writing, void* data);
using VerifyCallback = int (*)(int ok, x509_store_ctx_st* context);

x509_st* X509_new();
void X509_free(x509_st* certificate);
x509_st* d2i_X509(x509_st** target, const unsigned char** input, long length);
int i2d_X509(const x509_st* certificate, unsigned char** output);
x509_st* X509_dup(const x509_st* certificate);
int X509_up_ref(x509_st* certificate);
x509_st* PEM_read_bio_X509(bio_st* bio, x509_st** target, PasswordCallback* callback, void* data);
int PEM_write_bio_X509(bio_st* bio, const x509_st* certificate);
int X509_print_ex(bio_st* bio, x509_st* certificate, unsigned long nameFlags, unsigned long certificateFlags);
int X509_set_version(x509_st* certificate, long version);
int X509_set_serialNumber(x509_st* certificate, asn1_string_st* serial);
int X509_set_issuer_name(x509_st* certificate, const X509_name_st* name);
int X509_set_subject_name(x509_st* certificate, const X509_name_st* name);
int X509_set1_notBefore(x509_st* certificate, const asn1_string_st* time);
int X509_set1_notAfter(x509_st* certificate, const asn1_string_st* time);
int X509_set_pubkey(x509_st* certificate, evp_pkey_st* key);
int X509_add_ext(x509_st* certificate, X509_extension_st* extension, int location);
int X509_sign(x509_st* certificate, evp_pkey_st* key, const evp_md_st* digest);
evp_pkey_st* X509_get_pubkey(x509_st* certificate);
X509_pubkey_st* X509_get_X509_PUBKEY(const x509_st* certificate);
int i2d_X509_PUBKEY(const X509_pubkey_st* key, unsigned char** output);
int X509_check_private_key(const x509_st* certificate, const evp_pkey_st* key);
int X509_verify(x509_st* certificate, evp_pkey_st* key);
asn1_string_st* X509_get_serialNumber(x509_st* certificate);
int X509_check_purpose(x509_st* certificate, int purpose, int ca);
const asn1_string_st* X509_get0_subject_key_id(x509_st* certificate);
const stack_st_GENERAL_NAME* X509_get0_authority_issuer(x509_st* certificate);
X509_name_st* X509_get_subject_name(const x509_st* certificate);
X509_name_st* X509_get_issuer_name(const x509_st* certificate);
int X509_cmp(const x509_st* a, const x509_st* b);
int X509_check_issued(x509_st* issuer, x509_st* subject);
int X509_digest(const x509_st* certificate, const evp_md_st* digest, unsigned char* output, unsigned int* length);
void* X509_get_ext_d2i(const x509_st* certificate, int nid, int* critical, int* index);

X509_name_st* X509_NAME_dup(const X509_name_st* name);
int X509_NAME_cmp(const X509_name_st* a, const X509_name_st* b);
char* X509_NAME_oneline(const X509_name_st* name, char* buffer, int size);
int X509_NAME_entry_count(const X509_name_st* name);
asn1_object_st* X509_NAME_ENTRY_get_object(const X509_name_entry_st* entry);
int X509_NAME_ENTRY_set(const X509_name_entry_st* entry);

evp_pkey_st* EVP_PKEY_new();
void EVP_PKEY_free(evp_pkey_st* key);
int EVP_PKEY_get_base_id(const evp_pkey_st* key);
int EVP_PKEY_get_size(const evp_pkey_st* key);
evp_pkey_ctx_st* EVP_PKEY_CTX_new(evp_pkey_st* key, engine_st* engine);
evp_pkey_ctx_st* EVP_PKEY_CTX_new_id(int type, engine_st* engine);
void EVP_PKEY_CTX_free(evp_pkey_ctx_st* context);
int EVP_PKEY_keygen_init(evp_pkey_ctx_st* context);
int EVP_PKEY_CTX_set_rsa_keygen_bits(evp_pkey_ctx_st* context, int bits);
int EVP_PKEY_keygen(evp_pkey_ctx_st* context, evp_pkey_st** key);
int EVP_PKEY_encrypt_init(evp_pkey_ctx_st* context);
int EVP_PKEY_CTX_set_rsa_padding(evp_pkey_ctx_st* context, int padding);
int EVP_PKEY_encrypt(evp_pkey_ctx_st* context, unsigned char* output, std::size_t* outputLength,
                     const unsigned char* input, std::size_t inputLength);
int i2d_PrivateKey(const evp_pkey_st* key, unsigned char** output);
evp_pkey_st* d2i_AutoPrivateKey(evp_pkey_st** target, const unsigned char** input, long length);
evp_pkey_st* PEM_read_bio_PrivateKey(bio_st* bio, evp_pkey_st** target, PasswordCallback* callback, void* data);
int PEM_write_bio_PKCS8PrivateKey(bio_st* bio, const evp_pkey_st* key, const evp_cipher_st* cipher,
                                  const char* password, int passwordLength, PasswordCallback* callback, void* data);
int RAND_bytes(unsigned char* buffer, int count);

bio_st* BIO_new_fd(int descriptor, int closeFlag);
const bio_method_st* BIO_s_file();
const bio_method_st* BIO_s_mem();

stack_st* OPENSSL_sk_new_null();
int OPENSSL_sk_push(stack_st* stack, const void* element);
int OPENSSL_sk_num(const stack_st* stack);
void* OPENSSL_sk_value(const stack_st* stack, int index);
void OPENSSL_sk_pop_free(stack_st* stack, void (*freeElement)(void*));
void OPENSSL_sk_free(stack_st* stack);

ASN1_VALUE_st* ASN1_item_d2i(ASN1_VALUE_st** target, const unsigned char** input, long length,
                             const ASN1_ITEM_st* item);
int ASN1_item_i2d(const ASN1_VALUE_st* value, unsigned char** output, const ASN1_ITEM_st* item);
const ASN1_ITEM_st* X509_it();
const ASN1_ITEM_st* X509_CRL_it();
const ASN1_ITEM_st* X509_CRL_INFO_it();
const ASN1_ITEM_st* PKCS7_ATTR_SIGN_it();
const ASN1_ITEM_st* PKCS7_RECIP_INFO_it();
void PKCS7_RECIP_INFO_free(pkcs7_recip_info_st* info);
X509_crl_info_st* X509_CRL_INFO_new();
void X509_CRL_INFO_free(X509_crl_info_st* info);
X509_crl_info_st* d2i_X509_CRL_INFO(X509_crl_info_st** target, const unsigned char** input, long length);
int i2d_X509_CRL_INFO(const X509_crl_info_st* info, unsigned char** output);
void X509_CRL_free(X509_crl_st* list);
int X509_CRL_cmp(const X509_crl_st* a, const X509_crl_st* b);
X509_algor_st* d2i_X509_ALGOR(X509_algor_st** target, const unsigned char** input, long length);
int i2d_X509_ALGOR(const X509_algor_st* algorithm, unsigned char** output);
void X509_ALGOR_free(X509_algor_st* algorithm);
asn1_object_st* d2i_ASN1_OBJECT(asn1_object_st** target, const unsigned char** input, long length);
int i2d_ASN1_OBJECT(const asn1_object_st* object, unsigned char** output);
void ASN1_OBJECT_free(asn1_object_st* object);
asn1_string_st* d2i_ASN1_INTEGER(asn1_string_st** target, const unsigned char** input, long length);
int i2d_ASN1_INTEGER(const asn1_string_st* integer, unsigned char** output);
asn1_string_st* ASN1_INTEGER_new();
void ASN1_INTEGER_free(asn1_string_st* integer);
int ASN1_INTEGER_set(asn1_string_st* integer, long value);
long ASN1_INTEGER_get(const asn1_string_st* integer);
int ASN1_INTEGER_cmp(const asn1_string_st* a, const asn1_string_st* b);
asn1_string_st* ASN1_OCTET_STRING_new();
void ASN1_OCTET_STRING_free(asn1_string_st* string);
int ASN1_OCTET_STRING_set(asn1_string_st* string, const unsigned char* bytes, int length);
asn1_string_st* ASN1_OCTET_STRING_dup(const asn1_string_st* string);
int ASN1_OCTET_STRING_cmp(const asn1_string_st* a, const asn1_string_st* b);
asn1_string_st* ASN1_BIT_STRING_new();
void ASN1_BIT_STRING_free(asn1_string_st* bits);
int ASN1_BIT_STRING_set_bit(asn1_string_st* bits, int n, int value);
int ASN1_BIT_STRING_get_bit(const asn1_string_st* bits, int n);
int ASN1_STRING_type(const asn1_string_st* string);
asn1_string_st* X509_gmtime_adj(asn1_string_st* time, long seconds);
asn1_string_st* ASN1_TIME_set(asn1_string_st* time, long secondsSinceEpoch);
void ASN1_TIME_free(asn1_string_st* time);
int ASN1_TYPE_get(const asn1_type_st* value);

int OBJ_create(const char* oid, const char* shortName, const char* longName);
int OBJ_txt2nid(const char* text);
asn1_object_st* OBJ_nid2obj(int nid);
int OBJ_obj2nid(const asn1_object_st* object);
int OBJ_cmp(const asn1_object_st* a, const asn1_object_st* b);

int X509V3_EXT_add(v3_ext_method* method);
X509_extension_st* X509V3_EXT_i2d(int nid, int critical, void* value);
void* X509V3_EXT_d2i(X509_extension_st* extension);
// An extension from its configuration text ("critical,CA:FALSE"), in a
// context of issuer and subject set up by X509V3_set_ctx.
void X509V3_set_ctx(v3_ext_ctx* context, x509_st* issuer, x509_st* subject, X509_req_st* request,
                    X509_crl_st* crl, int flags);
X509_extension_st* X509V3_EXT_conf_nid(lhash_st_CONF_VALUE* configuration, v3_ext_ctx* context, int nid,
                                       const char* value);
void X509_EXTENSION_free(X509_extension_st* extension);
int X509_EXTENSION_get_critical(const X509_extension_st* extension);

x509_st* X509_OBJECT_get0_X509(const x509_object_st* object);
X509_crl_st* X509_OBJECT_get0_X509_CRL(const x509_object_st* object);
X509_VERIFY_PARAM_st* X509_STORE_CTX_get0_param(const x509_store_ctx_st* context);
unsigned long X509_VERIFY_PARAM_get_flags(const X509_VERIFY_PARAM_st* parameters);
void X509_STORE_CTX_set_error(x509_store_ctx_st* context, int error);
void X509_STORE_CTX_set_current_cert(x509_store_ctx_st* context, x509_st* certificate);
VerifyCallback X509_STORE_CTX_get_verify_cb(const x509_store_ctx_st* context);

X509_req_st* PEM_read_bio_X509_REQ(bio_st* bio, X509_req_st** target, PasswordCallback* callback, void* data);
void X509_REQ_free(X509_req_st* request);
X509_name_st* X509_REQ_get_subject_name(const X509_req_st* request);

x509_attributes_st* X509_ATTRIBUTE_create(int nid, int type, void* value);
x509_attributes_st* X509_ATTRIBUTE_dup(const x509_attributes_st* attribute);
void X509_ATTRIBUTE_free(x509_attributes_st* attribute);
asn1_type_st* PKCS7_get_signed_attribute(const pkcs7_signer_info_st* signer, int nid);
pkcs7_signer_info_st* PKCS7_SIGNER_INFO_new();
void PKCS7_SIGNER_INFO_free(pkcs7_signer_info_st* signer);
}  // namespace Crypto

struct x509_st;
struct x509_store_st;
struct x509_store_ctx_st;
struct x509_object_st;
struct stack_st_X509;
struct stack_st_X509_OBJECT;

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
// The system's CA bundle and directory, or one PEM file of trusted certificates.
int X509_STORE_set_default_paths(x509_store_st* store);
int X509_STORE_load_file(x509_store_st* store, const char* path);
// The host name a verification requires of the leaf certificate.
int X509_VERIFY_PARAM_set1_host(X509_VERIFY_PARAM_st* parameters, const char* name, std::size_t length);
// The cached extension flags (EXFLAG_...), computed first when needed.
std::uint32_t X509_get_extension_flags(x509_st* certificate);
// The item of the OCTET STRING type, for extension values of that type.
const ASN1_ITEM_st* ASN1_OCTET_STRING_it();
// The issuer check that contexts made from the store use from then on.
using CheckIssuedCallback = int (*)(x509_store_ctx_st* context, x509_st* certificate, x509_st* issuer);
void X509_STORE_set_check_issued(x509_store_st* store, CheckIssuedCallback check);
// The stack is sorted again by the new order when next searched.
using StackCompare = int (*)(const void* a, const void* b);
StackCompare OPENSSL_sk_set_cmp_func(stack_st* stack, StackCompare compare);
}  // namespace Crypto


// BIOs and the methods of BIO types of our own; digests; X.509 names and
// the strings they hold.
namespace Crypto {
bio_st* BIO_new(const bio_method_st* method);
bio_st* BIO_new_mem_buf(const void* bytes, int length);
const bio_method_st* BIO_f_md();
const bio_method_st* BIO_s_null();
long BIO_ctrl(bio_st* bio, int command, long number, void* pointer);
int BIO_read(bio_st* bio, void* buffer, int length);
int BIO_write(bio_st* bio, const void* bytes, int length);
int BIO_gets(bio_st* bio, char* buffer, int size);
int BIO_puts(bio_st* bio, const char* text);
bio_st* BIO_push(bio_st* bio, bio_st* append);
bio_st* BIO_pop(bio_st* bio);
int BIO_free(bio_st* bio);
bio_method_st* BIO_meth_new(int type, const char* name);
int BIO_meth_set_read(bio_method_st* method, int (*read)(bio_st*, char*, int));
int BIO_meth_set_write(bio_method_st* method, int (*write)(bio_st*, const char*, int));
int BIO_meth_set_puts(bio_method_st* method, int (*puts)(bio_st*, const char*));
int BIO_meth_set_ctrl(bio_method_st* method, long (*ctrl)(bio_st*, int, long, void*));
int BIO_meth_set_create(bio_method_st* method, int (*create)(bio_st*));
void BIO_set_data(bio_st* bio, void* data);
void* BIO_get_data(bio_st* bio);
void BIO_set_init(bio_st* bio, int init);

// Digests.
const evp_md_st* EVP_md5();
const evp_md_st* EVP_sha1();
const evp_md_st* EVP_sha224();
const evp_md_st* EVP_sha256();
const evp_md_st* EVP_sha384();
const evp_md_st* EVP_sha512();
int EVP_add_digest(const evp_md_st* digest);
int EVP_MD_get_type(const evp_md_st* digest);
const evp_md_st* EVP_get_digestbyname(const char* name);

// X.509 names and the strings they hold.
X509_name_st* X509_NAME_new();
void X509_NAME_free(X509_name_st* name);
int X509_NAME_add_entry_by_NID(X509_name_st* name, int nid, int type, const unsigned char* bytes, int length,
                               int location, int set);
int X509_NAME_get_index_by_NID(const X509_name_st* name, int nid, int lastPosition);
X509_name_entry_st* X509_NAME_get_entry(const X509_name_st* name, int location);
asn1_string_st* X509_NAME_ENTRY_get_data(const X509_name_entry_st* entry);
const unsigned char* ASN1_STRING_get0_data(const asn1_string_st* text);
int ASN1_STRING_length(const asn1_string_st* text);
}  // namespace Crypto

struct pkcs7_st;
struct evp_md_ctx_st;
struct stack_st_PKCS7_SIGNER_INFO;
struct stack_st_X509_ATTRIBUTE;

// PKCS#7 signed data, raw signatures, DER headers, algorithm identifiers and
// the verification callback of stores: signing and signature checks.
namespace Crypto {
pkcs7_st* PKCS7_new();
void PKCS7_free(pkcs7_st* p7);
pkcs7_st* PKCS7_dup(const pkcs7_st* p7);
pkcs7_st* d2i_PKCS7_bio(bio_st* bio, pkcs7_st** target);
int i2d_PKCS7_bio(bio_st* bio, const pkcs7_st* p7);
long PKCS7_ctrl(pkcs7_st* p7, int command, long number, char* pointer);
int PKCS7_set_type(pkcs7_st* p7, int type);
int PKCS7_content_new(pkcs7_st* p7, int nid);
int PKCS7_add_signer(pkcs7_st* p7, pkcs7_signer_info_st* signer);
int PKCS7_add_certificate(pkcs7_st* p7, x509_st* certificate);
stack_st_PKCS7_SIGNER_INFO* PKCS7_get_signer_info(pkcs7_st* p7);
int PKCS7_signatureVerify(bio_st* digests, pkcs7_st* p7, pkcs7_signer_info_st* signer, x509_st* certificate);
int PKCS7_SIGNER_INFO_set(pkcs7_signer_info_st* signer, x509_st* certificate, evp_pkey_st* key,
                          const evp_md_st* digest);
int PKCS7_set_signed_attributes(pkcs7_signer_info_st* signer, stack_st_X509_ATTRIBUTE* attributes);
void PKCS7_SIGNER_INFO_get0_algs(pkcs7_signer_info_st* signer, evp_pkey_st** key, X509_algor_st** digest,
                                 X509_algor_st** signature);

evp_md_ctx_st* EVP_MD_CTX_new();
void EVP_MD_CTX_free(evp_md_ctx_st* context);
int EVP_DigestInit_ex(evp_md_ctx_st* context, const evp_md_st* digest, engine_st* engine);
int EVP_DigestUpdate(evp_md_ctx_st* context, const void* bytes, std::size_t length);
int EVP_SignFinal(evp_md_ctx_st* context, unsigned char* signature, unsigned int* length, evp_pkey_st* key);
int EVP_VerifyFinal(evp_md_ctx_st* context, const unsigned char* signature, unsigned int length, evp_pkey_st* key);
const bio_method_st* BIO_f_base64();

X509_algor_st* X509_ALGOR_new();
int X509_ALGOR_set0(X509_algor_st* algorithm, asn1_object_st* object, int parameterType, void* parameter);
void X509_ALGOR_get0(const asn1_object_st** object, int* parameterType, const void** parameter,
                     const X509_algor_st* algorithm);
void ASN1_put_object(unsigned char** output, int constructed, int length, int tag, int tagClass);
int ASN1_get_object(const unsigned char** input, long* length, int* tag, int* tagClass, long maximum);
int ASN1_object_size(int constructed, int length, int tag);
int i2d_ASN1_OCTET_STRING(const asn1_string_st* string, unsigned char** output);
asn1_string_st* d2i_ASN1_OCTET_STRING(asn1_string_st** target, const unsigned char** input, long length);
int X509_ATTRIBUTE_count(const x509_attributes_st* attribute);
asn1_object_st* X509_ATTRIBUTE_get0_object(x509_attributes_st* attribute);
asn1_type_st* X509_ATTRIBUTE_get0_type(x509_attributes_st* attribute, int index);
const char* OBJ_nid2sn(int nid);
void* OPENSSL_sk_delete(stack_st* stack, int index);

void X509_STORE_set_verify_cb(x509_store_st* store, VerifyCallback callback);
VerifyCallback X509_STORE_get_verify_cb(const x509_store_st* store);
x509_st* X509_STORE_CTX_get_current_cert(const x509_store_ctx_st* context);
}  // namespace Crypto

struct x509_revoked_st;
struct stack_st_X509_REVOKED;
struct AUTHORITY_KEYID_st;

// PKCS#7 enveloped data, symmetric ciphers and revocation lists: encryption
// of reports and the revocation store.
namespace Crypto {
int PKCS7_set_cipher(pkcs7_st* p7, const evp_cipher_st* cipher);
pkcs7_recip_info_st* PKCS7_add_recipient(pkcs7_st* p7, x509_st* certificate);
bio_st* PKCS7_dataInit(pkcs7_st* p7, bio_st* bio);
bio_st* PKCS7_dataDecode(pkcs7_st* p7, evp_pkey_st* key, bio_st* input, x509_st* certificate);
const evp_cipher_st* EVP_aes_256_cbc();
int EVP_CIPHER_get_key_length(const evp_cipher_st* cipher);
int EVP_CIPHER_get_iv_length(const evp_cipher_st* cipher);
const bio_method_st* BIO_f_cipher();
int BIO_set_cipher(bio_st* bio, const evp_cipher_st* cipher, const unsigned char* key, const unsigned char* iv,
                   int encrypt);

X509_crl_st* X509_CRL_new();
X509_crl_st* X509_CRL_dup(const X509_crl_st* list);
X509_crl_st* d2i_X509_CRL(X509_crl_st** target, const unsigned char** input, long length);
int i2d_X509_CRL(const X509_crl_st* list, unsigned char** output);
int i2d_re_X509_CRL_tbs(X509_crl_st* list, unsigned char** output);
int X509_CRL_set_issuer_name(X509_crl_st* list, const X509_name_st* name);
int X509_CRL_set1_lastUpdate(X509_crl_st* list, const asn1_string_st* time);
int X509_CRL_sign(X509_crl_st* list, evp_pkey_st* key, const evp_md_st* digest);
int X509_CRL_verify(X509_crl_st* list, evp_pkey_st* key);
const asn1_string_st* X509_CRL_get0_lastUpdate(const X509_crl_st* list);
X509_name_st* X509_CRL_get_issuer(const X509_crl_st* list);
stack_st_X509_REVOKED* X509_CRL_get_REVOKED(X509_crl_st* list);
int X509_CRL_add0_revoked(X509_crl_st* list, x509_revoked_st* entry);
int X509_CRL_add_ext(X509_crl_st* list, X509_extension_st* extension, int location);
int X509_CRL_get_ext_count(const X509_crl_st* list);
X509_extension_st* X509_CRL_get_ext(const X509_crl_st* list, int location);
X509_extension_st* X509_CRL_delete_ext(X509_crl_st* list, int location);
void* X509_CRL_get_ext_d2i(const X509_crl_st* list, int nid, int* critical, int* index);
int X509_CRL_get_ext_by_NID(const X509_crl_st* list, int nid, int lastPosition);
x509_revoked_st* X509_REVOKED_new();
void X509_REVOKED_free(x509_revoked_st* entry);
int X509_REVOKED_set_serialNumber(x509_revoked_st* entry, asn1_string_st* serial);
int X509_REVOKED_set_revocationDate(x509_revoked_st* entry, asn1_string_st* time);
const asn1_string_st* X509_REVOKED_get0_serialNumber(const x509_revoked_st* entry);
int X509_REVOKED_get_ext_count(const x509_revoked_st* entry);
X509_extension_st* X509_REVOKED_get_ext(const x509_revoked_st* entry, int location);
asn1_object_st* X509_EXTENSION_get_object(X509_extension_st* extension);
asn1_string_st* X509_EXTENSION_get_data(X509_extension_st* extension);
X509_extension_st* X509_EXTENSION_create_by_NID(X509_extension_st** target, int nid, int critical,
                                                asn1_string_st* data);
AUTHORITY_KEYID_st* AUTHORITY_KEYID_new();
void AUTHORITY_KEYID_free(AUTHORITY_KEYID_st* keyId);
const asn1_string_st* X509_get0_authority_key_id(x509_st* certificate);
int X509_cmp_current_time(const asn1_string_st* time);
const ASN1_ITEM_st* X509_REVOKED_it();
const ASN1_ITEM_st* X509_EXTENSION_it();
const ASN1_ITEM_st* X509_NAME_it();
const ASN1_ITEM_st* X509_ALGOR_it();
const ASN1_ITEM_st* ASN1_TIME_it();
const ASN1_ITEM_st* ASN1_INTEGER_it();
void ASN1_item_free(ASN1_VALUE_st* value, const ASN1_ITEM_st* item);
}  // namespace Crypto

// What one bind did. Status: 0 bound; 1 the library did not load; 2 a
// function is missing from it; 3 a library could not be unloaded (no bind here
// unloads one, but the status keeps its meaning for callers).
struct CryptoLibraryLoadResult {
  std::uint32_t status = 0;
  std::string missingFunction;  // status 2
  std::string libraryPath;      // status 1 to 3: the file the bind tried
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

// Raises the exception that names a failed bind: status 1
// Crypto_wrapper_load_library_Failed, 2 Crypto_wrapper_load_function_Failed,
// 3 Crypto_wrapper_unload_library_Failed. Returns for status 0.
void RaiseCryptoLibraryLoadFailure(const CryptoLibraryLoadResult& result);

// Binds and sets up the library once per process, then brings it into the
// requested mode: FIPS through the library's FIPS provider. A random generator
// still unseeded after three polls raises RandomGeneratorNotSeeded and leaves
// the library uninitialised. A location that names a file stands for its
// directory; one that does not exist raises InvalidFileAttrs before anything
// is loaded. Once initialised, the location is not looked at again: asking for
// the other mode raises ORV_FIPS_mode_set_Failed and nothing is bound again.
void InitializeOpenSSL(bool fips, const FileLocation& location);
void InitializeOpenSSL(bool fips);

// Raises OpenSSLNotInitialized unless InitializeOpenSSL has succeeded.
void RequireOpenSSLInitialized();
// Whether InitializeOpenSSL has succeeded in this process.
bool IsOpenSSLInitialized();
// False before initialisation, whatever a masthead asks for.
bool IsFIPSModeEnabled();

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

// "Failed to unload dynamic library '{p}'"
class Crypto_wrapper_unload_library_Failed : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
