#include "Shared/Portable/Zendrel/OpenSSL/ASN1SetTemplates.h"

#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// The template macros only lay out data; the items they point to are the
// functions below, which ask the bound library for its own.
#include <openssl/asn1t.h>

namespace {

const ASN1_ITEM* LibraryX509_it() { return Crypto::X509_it(); }
const ASN1_ITEM* LibraryX509_CRL_it() { return Crypto::X509_CRL_it(); }
const ASN1_ITEM* LibraryPKCS7_RECIP_INFO_it() { return Crypto::PKCS7_RECIP_INFO_it(); }

ASN1_ITEM_TEMPLATE(CertificateSet) =
    ASN1_EX_TEMPLATE_TYPE(ASN1_TFLG_SET_OF | ASN1_TFLG_IMPTAG | ASN1_TFLG_CONTEXT, 1, Certificates, LibraryX509)
static_ASN1_ITEM_TEMPLATE_END(CertificateSet)

ASN1_ITEM_TEMPLATE(CRLSet) =
    ASN1_EX_TEMPLATE_TYPE(ASN1_TFLG_SET_OF | ASN1_TFLG_IMPTAG | ASN1_TFLG_CONTEXT, 1, CertificateLists,
                          LibraryX509_CRL)
static_ASN1_ITEM_TEMPLATE_END(CRLSet)

ASN1_ITEM_TEMPLATE(RecipientInfoSet) =
    ASN1_EX_TEMPLATE_TYPE(ASN1_TFLG_SET_OF, 0, RecipientInfos, LibraryPKCS7_RECIP_INFO)
static_ASN1_ITEM_TEMPLATE_END(RecipientInfoSet)

}  // namespace

const ASN1_ITEM* CertificateSetItem() { return ASN1_ITEM_rptr(CertificateSet); }
const ASN1_ITEM* CRLSetItem() { return ASN1_ITEM_rptr(CRLSet); }
const ASN1_ITEM* RecipientInfoSetItem() { return ASN1_ITEM_rptr(RecipientInfoSet); }
