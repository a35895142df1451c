// Writes content text as an S/MIME multipart/signed message whose second part
// is a detached PKCS#7 signature made with one key under each digest of the
// signers (SHA-1 and SHA-256 in the system's own use). With more than one
// signer info, each carries a multiple-signatures attribute about every
// sibling. The content is signed in its canonical form, every line break
// CR LF; the message carries that form. The library must be initialised.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

class DataReceiver;
class HashSet;

// A certificate and the digests (the library's NIDs) to sign with under it.
struct MessageSigner {
  X509* certificate = nullptr;
  std::set<int> digests;
};

// A signer's certificate holds no public key.
class SigningCertificateWithoutPublicKey : public ExceptionPL {
public:
  SigningCertificateWithoutPublicKey();
};

// MD5 was asked for as a signature digest; no verifier of the system accepts it.
class MD5SignatureRefused : public DebuggableException {};

// The text with every line break written as CR LF and no break added after
// the last line; the digest sink gets the same bytes (Start to End). The
// text's character set is kept.
std::string CanonicalizeText(ConstData text, DataReceiver& digestSink);

// The detached signature of content whose digests the set holds: one signer
// info per signer and digest, SHA-1 before SHA-256. Unless leaveOutCertificates,
// the signers' certificates (each once) and the further ones are included.
AutoPKCS7 MakeDetachedSignature(const std::vector<MessageSigner>& signers, EVP_PKEY* key, const HashSet& contentDigests,
                                const X509Stack* furtherCertificates, std::optional<ConstData> intendedSite,
                                bool leaveOutCertificates);

// The S/MIME text around canonical content, micalg naming SHA-1 and SHA-256
// when they are among the digests. The boundary is "----" and 32 random
// upper-case hex digits. NewBIOFailed, WritePKCS7Failed, FlushBIOFailed.
void WriteSMIMESignedMessage(DataReceiver& output, ConstData canonicalContent, PKCS7* signature,
                             const std::set<int>& digests);

// The signed message text. OpenSSLNotInitialized before the library is bound.
std::string MakeSignedMessage(ConstData text, const std::vector<MessageSigner>& signers, EVP_PKEY* key,
                              const X509Stack* furtherCertificates = nullptr,
                              std::optional<ConstData> intendedSite = std::nullopt,
                              bool leaveOutCertificates = false);
std::string MakeSignedMessage(ConstData text, const MessageSigner& signer, EVP_PKEY* key,
                              const X509Stack* furtherCertificates = nullptr,
                              std::optional<ConstData> intendedSite = std::nullopt,
                              bool leaveOutCertificates = false);
