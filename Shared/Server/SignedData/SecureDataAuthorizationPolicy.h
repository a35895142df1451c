// Who may sign a row's SignedData: a certificate that chains to the
// certificates of the deployment masthead's signer chains, either at depth 3
// or, one level lower, the server signing certificate. Trust the masthead
// certificates before use (ApplySecureDataPolicy does).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"

class MastheadLoader;
class PKCS7Verification;

// The signer's chain is neither 3 nor 4 certificates long.
class SecurityDataSignatureHasUnexpectedChainDepth : public DebuggableException {};
// A chain of 4 whose leaf is not a server signing certificate.
class SecurityDataSignatureHasUnexpectedSigner : public DebuggableException {};

class SecureDataAuthorizationPolicy : public PKCS7SignaturePolicy {
protected:
  void CheckSignature(const SignerChain& signer) override;
};

// Offers the loader's signing certificate and the chain above it for the
// signatures' chains.
void AddLoaderCertificates(PKCS7Verification& verification, const MastheadLoader& loader);
// Judges the verified signers under a SecureDataAuthorizationPolicy that
// trusts each of the loader's masthead certificates.
void ApplySecureDataPolicy(PKCS7Verification& verification, const MastheadLoader& loader);
