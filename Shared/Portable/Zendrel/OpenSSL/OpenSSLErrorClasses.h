// One class per failed library call or failed check of the cryptographic
// layer, each caught by its own type. They add nothing to OpenSSLError but the
// name; the comment beside each says what failed. DisabledForFIPSReadFailed
// is a ReadPrivateKeyFailed, so a handler of the latter also catches it.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLError.h"

// X509_new, or d2i_X509 of DER bytes.
class CreateX509Failed : public OpenSSLError {};
// X509_dup.
class DuplicateX509_Failed : public OpenSSLError {};
// PEM_read_bio_X509.
class PEMReadX509Failed : public OpenSSLError {};
// PEM_write_bio_X509.
class PEMWriteX509Failed : public OpenSSLError {};
// X509_get_serialNumber.
class SerialNumberFailed : public OpenSSLError {};
// RAND_bytes for a certificate serial number.
class RandomSerialNumberFailed : public OpenSSLError {};
// X509_set_version.
class SetX509Version_Failed : public OpenSSLError {};
// X509_set_serialNumber.
class SetX509SerialNumber_Failed : public OpenSSLError {};
// X509_set_issuer_name.
class SetX509IssuerName_Failed : public OpenSSLError {};
// X509_set_subject_name.
class SetX509SubjectName_Failed : public OpenSSLError {};
// X509_set_notBefore.
class SetX509NotBefore_Failed : public OpenSSLError {};
// X509_set_notAfter.
class SetX509NotAfter_Failed : public OpenSSLError {};
// X509_set_pubkey.
class SetX509PublicKey_Failed : public OpenSSLError {};
// X509_add_ext (appended at the end).
class AddCertificateExtension_Failed : public OpenSSLError {};
// X509_sign.
class SignX509_Failed : public OpenSSLError {};
// X509_check_private_key.
class CertificateDoesNotMatchPrivateKey : public OpenSSLError {};
// EVP_PKEY_new.
class CreateEmptyPublicKeyFailed : public OpenSSLError {};
// EVP_PKEY_assign of a key made by RSA_generate_key (also when generation yields nothing).
class CreatePrivateKeyFailed : public OpenSSLError {};
// ASN1_dup through i2d_PrivateKey and d2i_AutoPrivateKey.
class DuplicatePrivateKey_Failed : public OpenSSLError {};
// PEM_read_bio_PrivateKey.
class ReadPrivateKeyFailed : public OpenSSLError {};
// Reading a private key failed because the library refused an algorithm
// that FIPS mode disables.
class DisabledForFIPSReadFailed : public ReadPrivateKeyFailed {};
// PEM_write_bio_PKCS8PrivateKey returns anything other than 1.
class WritePrivateKeyFailed : public OpenSSLError {};
// RSA_public_encrypt returns a negative count.
class RSA_public_encrypt_failed : public OpenSSLError {};
// RAND_bytes.
class RAND_bytesFailed : public OpenSSLError {};
// sk_new_null for a certificate stack.
class CreateX509StackFailed : public OpenSSLError {};
// sk_push onto a certificate stack.
class PushX509Failed : public OpenSSLError {};
// Condition: an index below 0 or not below the stack's count.
class InvalidIndexForX509Stack : public OpenSSLError {};
// Condition: no certificate of the stack issued the given one (X509_check_issued), or the stack or
// the certificate is absent.
class FindIssuerCertificateFailed : public OpenSSLError {};
// d2i_ASN1_SET of certificates.
class ReadX509StackFailed : public OpenSSLError {};
// d2i_X509_ALGOR, d2i_ASN1_OBJECT, d2i_ASN1_INTEGER, d2i_ASN1_SET of recipient infos; condition: a
// DER length in the indefinite form or with more than 4 length bytes.
class ASN1Decode_Failed : public OpenSSLError {};
// i2d_X509_ALGOR, i2d_ASN1_OBJECT, i2d_ASN1_INTEGER, i2d_ASN1_SET of recipient infos, returning
// zero or less.
class ASN1Encode_Failed : public OpenSSLError {};
// ASN1_OCTET_STRING_new.
class NewASN1OctetStringFailed : public OpenSSLError {};
// ASN1_OCTET_STRING_set.
class ASN1OctetStringSetFailed : public OpenSSLError {};
// ASN1_OCTET_STRING_dup.
class DuplicateASN1OctetStringFailed : public OpenSSLError {};
// PKCS7_SIGNER_INFO_new.
class CreatePKCS7_SIGNER_INFOFailed : public OpenSSLError {};
// PKCS7_SIGNER_INFO_set.
class SetSignerInfoFailed : public OpenSSLError {};
// PKCS7_new.
class CreatePKCS7Failed : public OpenSSLError {};
// PKCS7_dup.
class DuplicatePKCS7Failed : public OpenSSLError {};
// PKCS7_set_type.
class PKCS7SetTypeFailed : public OpenSSLError {};
// PKCS7_set_cipher.
class PKCS7SetCipherFailed : public OpenSSLError {};
// PKCS7_add_recipient.
class PKCS7AddRecipientFailed : public OpenSSLError {};
// PKCS7_add_signer.
class PKCS7AddSignerFailed : public OpenSSLError {};
// PKCS7_add_certificate.
class PKCS7AddCertificateFailed : public OpenSSLError {};
// PKCS7_content_new.
class PKCS7ContentNewFailed : public OpenSSLError {};
// PKCS7_dataInit.
class PKCS7DataInitFailed : public OpenSSLError {};
// PKCS7_dataDecode.
class PKCS7DataDecodeFailed : public OpenSSLError {};
// PKCS7_signatureVerify returns zero or less.
class PKCS7SignatureVerifyFailed : public OpenSSLError {};
// d2i_PKCS7_bio.
class ReadPKCS7Failed : public OpenSSLError {};
// i2d_PKCS7_bio.
class WritePKCS7Failed : public OpenSSLError {};
// Condition: a PKCS#7 object that is not signed data (type other than NID 22) or has no signed
// content.
class WrongPKCS7Type : public OpenSSLError {};
// BIO_new, BIO_new_mem_buf.
class NewBIOFailed : public OpenSSLError {};
// BIO_new of a digest filter, or setting its digest.
class NewDigestBIOFailed : public OpenSSLError {};
// BIO_read returns zero or less.
class BIOReadFailed : public OpenSSLError {};
// BIO_write returns zero or less (an empty range is not written).
class BIOWriteFailed : public OpenSSLError {};
// flushing a BIO (BIO_ctrl with the flush command) returns zero or less.
class FlushBIOFailed : public OpenSSLError {};
// opening a file BIO for reading (BIO_read_filename).
class BIO_read_filenameFailed : public OpenSSLError {};
// opening a file BIO for writing (BIO_write_filename).
class BIO_write_filenameFailed : public OpenSSLError {};
// EVP_add_digest.
class EVP_add_digest_Failed : public OpenSSLError {};
// Condition: output space smaller than EVP_PKEY_size; or EVP_DigestInit_ex, EVP_DigestUpdate or
// EVP_SignFinal.
class MakeSignedHashFailed : public OpenSSLError {};
// EVP_DigestInit_ex or EVP_DigestUpdate, or EVP_VerifyFinal returning anything other than 1.
class VerifySignedHashFailed : public OpenSSLError {};
// creating the empty PKCS7_MULTIPLE_SIGNATURES or PKCS7_SIGNED_ATTRS_HASH structure
// (ASN1_item_new).
class NewPKCS7MultipleSignaturesAttributeFailed : public OpenSSLError {};
// decoding a multiple-signatures attribute.
class DeserializePKCS7MultipleSignaturesAttributeFailed : public OpenSSLError {};
// Condition: a multiple-signatures attribute for which no signer info of the signature matches, or
// whose hash differs from the digest of the matching signer info's attributes.
class VerifyMultiSignaturesFailed : public OpenSSLError {};
// X509_ATTRIBUTE_create.
class NewX509AttributeFailed : public OpenSSLError {};
// X509_ATTRIBUTE_dup.
class DuplicateX509AttributeFailed : public OpenSSLError {};
// sk_new_null for an attribute stack.
class CreateX509AttributeStackFailed : public OpenSSLError {};
// sk_push of an attribute.
class X509_ATTRIBUTE_push_Failed : public OpenSSLError {};
// ASN1_item_i2d of an attribute set as signed attributes.
class WriteX509AttributeStackFailed : public OpenSSLError {};
// the size query of that same encoding.
class X509AttributeStackWrittenSizeBoundFailed : public OpenSSLError {};
// X509_STORE_new.
class NewX509_STORE_Failed : public OpenSSLError {};
// X509_STORE_add_cert.
class AddToX509_STORE_Failed : public OpenSSLError {};
// X509_STORE_CTX_init.
class X509_STORE_CTX_init_Failed : public OpenSSLError {};
// Condition: a chain verification asked of an absent trusted store.
class NoTrustedCertificates : public OpenSSLError {};
// SSL_CTX_set_cipher_list.
class SetSSLCipherListFailure : public OpenSSLError {};
// X509_NAME_new.
class CreateX509_NAME_Failed : public OpenSSLError {};
// X509_NAME_add_entry_by_NID.
class AddX509_NAME_Entry_Failed : public OpenSSLError {};
// X509V3_EXT_i2d.
class MakeX509Extension_Failed : public OpenSSLError {};
// X509V3_EXT_add.
class RegisterX509ExtensionType_Failed : public OpenSSLError {};
// ASN1_INTEGER_new.
class NewASN1IntegerFailed : public OpenSSLError {};
// ASN1_INTEGER_set.
class ASN1IntegerSetFailed : public OpenSSLError {};
// ASN1_BIT_STRING_new.
class NewASN1BitStringFailed : public OpenSSLError {};
// ASN1_BIT_STRING_set_bit.
class ASN1BitStringSetBitFailed : public OpenSSLError {};
// X509_gmtime_adj (now plus an offset) or ASN1_TIME_set.
class NewASN1UTCTimeFailed : public OpenSSLError {};
// X509_gmtime_adj (now).
class NewASN1UTCTimeNowFailed : public OpenSSLError {};
// Condition: a time text that is not 13 characters (two-digit year, month, day, hour, minute,
// second) or 15 characters (four-digit year, then the same) of digits followed by "Z", or whose
// fields name no valid time.
class InvalidASN1_TIME : public OpenSSLError {};
// PEM_read_bio_X509_REQ.
class PEMReadX509_REQ_Failed : public OpenSSLError {};
// X509_CRL_new.
class CreateX509_CRL_Failed : public OpenSSLError {};
// X509_CRL_dup.
class DuplicateX509_CRL_Failed : public OpenSSLError {};
// d2i_X509_CRL.
class ReadX509_CRLFailed : public OpenSSLError {};
// sk_new_null for a revocation-list stack.
class CreateX509_CRLStackFailed : public OpenSSLError {};
// sk_push of a revocation list.
class AddX509_CRLFailed : public OpenSSLError {};
// sk_delete_ptr of a revocation list.
class RemoveX509_CRLFailed : public OpenSSLError {};
// d2i_ASN1_SET of revocation lists.
class ReadX509_CRLStackFailed : public OpenSSLError {};
// i2d_ASN1_SET of revocation lists.
class WriteX509_CRLStackFailed : public OpenSSLError {};
// X509_CRL_set_issuer_name.
class SetCRLIssuerName_Failed : public OpenSSLError {};
// X509_CRL_set_lastUpdate.
class SetCRLLastUpdate_Failed : public OpenSSLError {};
// X509_CRL_add_ext.
class AddCRLExtension_Failed : public OpenSSLError {};
// OBJ_nid2obj of the NID whose extensions are to be removed (a NID that the library does not know);
// the removals themselves are not checked.
class DeleteCRLExtensionsByNID_Failed : public OpenSSLError {};
// X509_CRL_sign.
class SignCRL_Failed : public OpenSSLError {};
// AUTHORITY_KEYID_new.
class NewAuthorityKeyID_Failed : public OpenSSLError {};
// Condition: the issuer certificate has no subject key identifier, or copying it
// (ASN1_OCTET_STRING_dup) fails.
class MakeAuthorityKeyID_Failed : public OpenSSLError {};
// X509_REVOKED_new.
class CreateX509_REVOKED_Failed : public OpenSSLError {};
// X509_REVOKED_set_serialNumber.
class SetX509_REVOKEDSerialNumber_Failed : public OpenSSLError {};
// X509_REVOKED_set_revocationDate.
class SetX509_REVOKEDRevocationDate_Failed : public OpenSSLError {};
// X509_CRL_add0_revoked.
class AddX509_REVOKED_Failed : public OpenSSLError {};
// SSL_new.
class SSL_new_Failed : public OpenSSLError {};
// SSL_set_fd.
class SSL_set_fd_Failed : public OpenSSLError {};
// SSL_accept, by the result rule below.
class SSL_accept_Failed : public OpenSSLError {};
// SSL_read, by the result rule below.
class SSL_read_Failed : public OpenSSLError {};
// SSL_write, by the result rule below.
class SSL_write_Failed : public OpenSSLError {};
// Bringing the library into the configured FIPS mode; or the library already runs in the other
// mode.
class ORV_FIPS_mode_set_Failed : public OpenSSLError {};
// RAND_status still reports an unseeded generator after three RAND_poll calls.
class RandomGeneratorNotSeeded : public OpenSSLError {};

// Whether a queued error code says the library refused an algorithm that the
// active FIPS provider does not offer: a fetch in the EVP library that ended
// "unsupported" (the library has no function codes to narrow it further).
inline constexpr int kOpenSSLEVPLibrary = 6;
inline constexpr int kOpenSSLUnsupportedReason = 0x80000 | 268;  // common-reason flag set
constexpr bool IsDisabledForFIPSError(unsigned long code) noexcept {
  return OpenSSLErrorLibrary(code) == kOpenSSLEVPLibrary && OpenSSLErrorReason(code) == kOpenSSLUnsupportedReason;
}

// Throws DisabledForFIPSReadFailed when the oldest error on this thread's queue
// is a FIPS refusal, ReadPrivateKeyFailed otherwise; the queue is left for what().
[[noreturn]] void ThrowReadPrivateKeyFailed();
