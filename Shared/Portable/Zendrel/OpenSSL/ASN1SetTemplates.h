// ASN.1 templates of our own for the SETs the system stores and exchanges:
// [1] IMPLICIT SET OF Certificate, [1] IMPLICIT SET OF CertificateList and the
// universal SET OF RecipientInfo. Their elements are the library's own types,
// reached through the bound function table, so nothing links the library.
// Use them with Crypto::ASN1_item_d2i and Crypto::ASN1_item_i2d; the encoder
// sorts the elements as DER requires.
#pragma once

using ASN1_ITEM = struct ASN1_ITEM_st;

const ASN1_ITEM* CertificateSetItem();
const ASN1_ITEM* CRLSetItem();
const ASN1_ITEM* RecipientInfoSetItem();
