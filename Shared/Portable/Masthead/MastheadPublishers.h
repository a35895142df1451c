// Whether a signer chain belongs to one of a masthead's publishers: its
// site-level certificate must be a site certificate of the masthead's own
// signer chains, or a re-issue of one. Asked of the masthead's verification,
// so a caller that holds only that can ask.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"

// The chain is not one of the masthead's publishers.
class CertificateNotAuthorizedToPublish : public DebuggableException {};

// The chain (leaf first) holds 3 or 4 certificates and its certificate third
// from the end is, or re-issues, that of an accepted chain of the masthead
// that holds more than 2.
bool IsAuthorizedPublisher(const PKCS7Verification& masthead, const X509Stack* chain);
// CertificateNotAuthorizedToPublish unless IsAuthorizedPublisher.
void RequireAuthorizedPublisher(const PKCS7Verification& masthead, const X509Stack* chain);
