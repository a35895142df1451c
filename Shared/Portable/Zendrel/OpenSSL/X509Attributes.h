// The authenticated attributes of a PKCS#7 signer: making attributes and the
// attribute set a signer signs (contentType, signingTime, messageDigest, in
// that order), its DER form, and the check of the intended-site attribute.
// Makers that take an owned value free it also when they fail.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"

#include <cstddef>
#include <memory>

class OpenSSLHashValue;
using X509_ATTRIBUTE = struct x509_attributes_st;
using X509AttributeStack = struct stack_st_X509_ATTRIBUTE;
using PKCS7_SIGNER_INFO = struct pkcs7_signer_info_st;

// Null-safe; the stack frees its attributes.
void FreeX509Attribute(X509_ATTRIBUTE* attribute) noexcept;
void FreeX509AttributeStack(X509AttributeStack* stack) noexcept;

struct X509AttributeDeleter {
  void operator()(X509_ATTRIBUTE* attribute) const noexcept { FreeX509Attribute(attribute); }
};
struct X509AttributeStackDeleter {
  void operator()(X509AttributeStack* stack) const noexcept { FreeX509AttributeStack(stack); }
};
using AutoX509Attribute = std::unique_ptr<X509_ATTRIBUTE, X509AttributeDeleter>;
using AutoX509AttributeStack = std::unique_ptr<X509AttributeStack, X509AttributeStackDeleter>;

// One value of the ASN.1 type; the attribute takes the value when it is made.
// NewX509AttributeFailed.
AutoX509Attribute NewX509Attribute(int nid, int valueType, void* value);
// DuplicateX509AttributeFailed.
AutoX509Attribute DuplicateX509Attribute(const X509_ATTRIBUTE* attribute);

AutoX509Attribute MakeContentTypeAttribute(int contentNID);
AutoX509Attribute MakeSigningTimeAttribute(AutoASN1Time time);
AutoX509Attribute MakeMessageDigestAttribute(const OpenSSLHashValue& digest);
AutoX509Attribute MakeOctetStringAttribute(int nid, ConstData bytes);
AutoX509Attribute MakeOctetStringAttributeFrom(int nid, AutoASN1OctetString value);
AutoX509Attribute MakeUTCTimeAttribute(int nid, AutoASN1Time time);
// The name of the site a signature is meant for.
AutoX509Attribute MakeIntendedSiteAttribute(ConstData siteName);

// CreateX509AttributeStackFailed.
AutoX509AttributeStack NewX509AttributeStack();
// The stack takes the attribute, which is freed if the push fails.
// X509_ATTRIBUTE_push_Failed.
void PushX509Attribute(X509AttributeStack* stack, AutoX509Attribute attribute);

// contentType, signingTime and messageDigest.
AutoX509AttributeStack MakeSignedAttributes(const OpenSSLHashValue& digest, int contentNID, AutoASN1Time signingTime);

// The length of the set's DER form (the SET OF Attribute a signer signs).
// X509AttributeStackWrittenSizeBoundFailed.
std::size_t X509AttributeStackDERSize(const X509AttributeStack* stack);
// Writes the DER form at output.begin and moves it past; a range shorter than
// the size raises DataOverflow. WriteX509AttributeStackFailed.
void WriteX509AttributeStack(MutableData& output, const X509AttributeStack* stack);

// Passes when the signer's intended-site attribute holds exactly the site
// name, or when it has none and none is required.
void CheckIntendedSite(const PKCS7_SIGNER_INFO* signer, ConstData siteName, bool required);

// The signer info to check is null.
class GetORVIntendedSiteFailed : public DebuggableException {};
// The signature is meant for another site.
class IntendedSiteDoesNotMatch : public DebuggableException {};
// The signature names no site, and one is required.
class IntendedSiteNotPresent : public DebuggableException {};
