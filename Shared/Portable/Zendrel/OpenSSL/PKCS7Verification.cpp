#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/MultipleSignatures.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509VerifyError.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types only: nothing here links against the library.
#include <openssl/objects.h>

namespace {

// The failures that a verification keeps as the cause of a refusal come back
// as their own classes when Check throws them again.
const ExceptionCopierRegistration<X509VerifyGenericError> x509VerifyCopier;
// Registered after the generic class, so that they are tried before it.
template <int... Codes>
struct X509VerifyErrorCopiers {
  X509VerifyErrorCopiers() { (RegisterExceptionCopierFor<X509VerifyError<Codes>>(), ...); }
};
const X509VerifyErrorCopiers<2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                             27, 28, 29, 30, 31, 32, 50>
    x509VerifyErrorCopiers;
const ExceptionCopierRegistration<InvalidHashAlgorithmNID> invalidHashAlgorithmCopier;
const ExceptionCopierRegistration<NewDigestBIOFailed> newDigestBIOCopier;
const ExceptionCopierRegistration<NoTrustedCertificates> noTrustedCertificatesCopier;
const ExceptionCopierRegistration<X509_STORE_CTX_init_Failed> storeContextCopier;
const ExceptionCopierRegistration<DeserializePKCS7MultipleSignaturesAttributeFailed> deserializeCopier;
const ExceptionCopierRegistration<VerifyMultiSignaturesFailed> multiSignaturesCopier;
const ExceptionCopierRegistration<NoAuthorizedDigestAlgorithm> digestAlgorithmCopier;
const ExceptionCopierRegistration<NoAuthorizedSignature> noAuthorizedSignatureCopier;
const ExceptionCopierRegistration<NoVerifiedSignature> noVerifiedSignatureCopier;

// SHA-1 and SHA-256: the siblings that a signer info's multiple-signatures
// attributes must prove present.
const std::set<int> requiredSiblings{HashAlgorithms::SHA1, HashAlgorithms::SHA256};

int IndexIn(const X509Stack* stack, const X509* certificate) {
  const int count = stack != nullptr ? Crypto::OPENSSL_sk_num(reinterpret_cast<const stack_st*>(stack)) : 0;
  for (int index = 0; index < count; ++index)
    if (Crypto::OPENSSL_sk_value(reinterpret_cast<const stack_st*>(stack), index) == certificate) return index;
  return -1;
}

// Picks the copying constructor of AutoX509Stack.
const X509Stack* Const(X509Stack* stack) noexcept { return stack; }

X509* CertificateAt(const X509Stack* stack, int index) {
  return static_cast<X509*>(Crypto::OPENSSL_sk_value(reinterpret_cast<const stack_st*>(stack), index));
}

}  // namespace

NoAuthorizedDigestAlgorithm::NoAuthorizedDigestAlgorithm(UTF8Ref digestName)
    : ExceptionPL(FormatUString("Digest Algorithm \"{name}\" not allowed or invalid", digestName)) {}

NoAuthorizedSignature::NoAuthorizedSignature(std::shared_ptr<const CaughtException> cause) : cause_(std::move(cause)) {}

const std::string& NoAuthorizedSignature::Text() const noexcept {
  if (text_.empty()) {
    try {
      std::string text = ClassNameText();
      if (cause_) {
        const UTF8Ref cause = cause_->GetMessage();
        text.append(" (").append(cause.View()).append(")");
      }
      text_ = std::move(text);
    } catch (...) {
      return ClassNameText();
    }
  }
  return text_;
}

const char* NoAuthorizedSignature::what() const noexcept { return Text().c_str(); }

UTF8Ref NoAuthorizedSignature::GetMessage() const noexcept { return UTF8Ref(std::string_view(Text())); }

PKCS7Verification::PKCS7Verification(const PKCS7Verification& other) { CopyFrom(other); }

PKCS7Verification& PKCS7Verification::operator=(const PKCS7Verification& other) {
  if (this != &other) {
    Clear();
    CopyFrom(other);
  }
  return *this;
}

PKCS7Verification::~PKCS7Verification() = default;

void PKCS7Verification::CopyFrom(const PKCS7Verification& other) {
  for (const AutoPKCS7& signature : other.signatures_) signatures_.push_back(DuplicatePKCS7(signature.get()));
  if (other.extraCertificates_) extraCertificates_ = std::make_unique<AutoX509Stack>(Const(other.extraCertificates_->Get()));
  for (const auto& stack : other.mergedStacks_) mergedStacks_.push_back(std::make_unique<AutoX509Stack>(Const(stack->Get())));
  for (const auto& chain : other.acceptedChains_)
    acceptedChains_.push_back(std::make_unique<AutoX509Stack>(Const(chain->Get())));
  // Duplicated signatures hold certificates and signer infos of their own:
  // each signer is found again at the same positions in the copy.
  for (const VerifiedSigner& signer : other.verifiedSigners_) {
    VerifiedSigner copy;
    for (std::size_t s = 0; s < other.signatures_.size() && copy.signerInfo == nullptr; ++s) {
      const PKCS7SignerInfoStack* originals = PKCS7SignerInfos(other.signatures_[s].get());
      for (int i = 0; i < SignerInfoCount(originals); ++i)
        if (SignerInfoAt(originals, i) == signer.signerInfo) {
          copy.signerInfo = SignerInfoAt(PKCS7SignerInfos(signatures_[s].get()), i);
          if (signer.certificates == PKCS7Certificates(other.signatures_[s].get()))
            copy.certificates = PKCS7Certificates(signatures_[s].get());
        }
    }
    for (std::size_t m = 0; m < other.mergedStacks_.size(); ++m)
      if (other.mergedStacks_[m]->Get() == signer.certificates) copy.certificates = mergedStacks_[m]->Get();
    if (other.extraCertificates_ && signer.certificates == other.extraCertificates_->Get())
      copy.certificates = extraCertificates_->Get();
    const int position = IndexIn(signer.certificates, signer.certificate);
    if (copy.signerInfo == nullptr || copy.certificates == nullptr || position < 0) continue;
    copy.certificate = CertificateAt(copy.certificates, position);
    verifiedSigners_.push_back(copy);
  }
}

void PKCS7Verification::AddSignature(AutoPKCS7 signature) {
  if (!signature || !IsDetachedSignedData(signature.get())) return;
  signatures_.push_back(std::move(signature));
}

void PKCS7Verification::AddChainCertificates(const X509Stack* certificates) {
  if (certificates == nullptr || Crypto::OPENSSL_sk_num(reinterpret_cast<const stack_st*>(certificates)) <= 0) return;
  if (!extraCertificates_) extraCertificates_ = std::make_unique<AutoX509Stack>();
  extraCertificates_->PushAll(certificates);
}

void PKCS7Verification::VerifyDigests(const HashSet& contentDigests) {
  verifiedSigners_.clear();
  for (const AutoPKCS7& signature : signatures_) {
    X509Stack* own = PKCS7Certificates(signature.get());
    const bool carriesCertificates = own != nullptr && Crypto::OPENSSL_sk_num(reinterpret_cast<stack_st*>(own)) > 0;
    X509Stack* certificates = own;
    if (extraCertificates_) {
      if (carriesCertificates) {
        mergedStacks_.push_back(std::make_unique<AutoX509Stack>(own, extraCertificates_->Get()));
        certificates = mergedStacks_.back()->Get();
      } else {
        certificates = extraCertificates_->Get();
      }
    }
    const PKCS7SignerInfoStack* signers = PKCS7SignerInfos(signature.get());
    const int certificateCount =
        certificates != nullptr ? Crypto::OPENSSL_sk_num(reinterpret_cast<stack_st*>(certificates)) : 0;
    for (int s = 0; s < SignerInfoCount(signers); ++s) {
      PKCS7_SIGNER_INFO* signerInfo = SignerInfoAt(signers, s);
      for (int c = 0; c < certificateCount; ++c) {
        X509* certificate = CertificateAt(certificates, c);
        if (SignerInfoMatchesCertificate(signerInfo, certificate))
          VerifySignerInfo(signature.get(), signerInfo, certificate, certificates, contentDigests);
      }
    }
  }
}

void PKCS7Verification::VerifySignerInfo(PKCS7* signature, PKCS7_SIGNER_INFO* signerInfo, X509* certificate,
                                         X509Stack* certificates, const HashSet& contentDigests) {
  if (PKCS7TypeNID(signature) != NID_pkcs7_signed) return;
  const int digestNID = SignerInfoDigestNID(signerInfo);
  OpenSSLHashReceiver* digest = contentDigests.Find(digestNID);
  if (digest == nullptr || digest->DigestChain() == nullptr) return;
  try {
    const UTF8Ref name = HashAlgorithmName(digestNID);
    if (!HashAlgorithmSettings::Instance().IsSignatureAlgorithm(name)) throw NoAuthorizedDigestAlgorithm(name);
    if (Crypto::PKCS7_signatureVerify(digest->DigestChain(), signature, signerInfo, certificate) <= 0)
      throw PKCS7SignatureVerifyFailed();
    VerifyMultipleSignatures(PKCS7SignerInfos(signature), signerInfo, requiredSiblings, certificates);
  } catch (...) {
    CaptureFailure();
    return;
  }
  verifiedSigners_.push_back(VerifiedSigner{certificate, certificates, signerInfo});
}

void PKCS7Verification::ApplyPolicy(SignatureAcceptancePolicy& policy) {
  auto* pkcs7Policy = dynamic_cast<PKCS7SignaturePolicy*>(&policy);
  if (pkcs7Policy == nullptr) return;
  acceptedChains_.clear();
  // The revocation store admits a CRL only when its signer chains to a
  // trusted certificate, so the lists the signatures carry are offered once
  // the policy's trusted store is known.
  for (const AutoPKCS7& signature : signatures_) {
    try {
      const AutoX509Stack candidates(PKCS7Certificates(signature.get()),
                                     extraCertificates_ ? extraCertificates_->Get() : nullptr);
      RevocationStore::Instance().AddCRLsFromSignedData(signature.get(), candidates.Get(),
                                                        pkcs7Policy->TrustedStore());
    } catch (...) {
      CaptureFailure();
    }
  }
  for (const VerifiedSigner& signer : verifiedSigners_) {
    try {
      acceptedChains_.push_back(std::make_unique<AutoX509Stack>(pkcs7Policy->Evaluate(signer)));
    } catch (...) {
      CaptureFailure();
    }
  }
}

void PKCS7Verification::Check() {
  if (!verifiedSigners_.empty() && !acceptedChains_.empty()) return;
  if (lastFailure_) throw NoAuthorizedSignature(std::shared_ptr<const CaughtException>(std::move(lastFailure_)));
  if (!verifiedSigners_.empty()) throw NoAuthorizedSignature();
  throw NoVerifiedSignature();
}

void PKCS7Verification::Clear() {
  verifiedSigners_.clear();
  acceptedChains_.clear();
  mergedStacks_.clear();
  extraCertificates_.reset();
  signatures_.clear();
}

void PKCS7Verification::CaptureFailure() noexcept {
  try {
    // A library failure reads its reasons from this thread's error queue at
    // its first what(): read them now, before later calls queue others.
    try {
      throw;
    } catch (const std::exception& failure) {
      (void)failure.what();
    } catch (...) {
    }
    lastFailure_ = CaughtException::Capture();
  } catch (...) {
    lastFailure_.reset();
  }
}
