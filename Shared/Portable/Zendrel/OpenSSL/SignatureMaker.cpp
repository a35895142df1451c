#include "Shared/Portable/Zendrel/OpenSSL/SignatureMaker.h"

#include "Shared/Portable/Ascii/CaseLoweringFilter.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

void PKCS7SignatureMaker::Start() { bio_ = NewBIO(Crypto::BIO_s_mem()); }

void PKCS7SignatureMaker::Receive(ConstData range) { BIOWrite(bio_.get(), range); }

void PKCS7SignatureMaker::End() {
  AutoBIO bio = std::move(bio_);
  AutoPKCS7 signature = ReadPKCS7(bio.get());
  // A part that does not decode is dropped; so are the library's reasons.
  if (!signature) Crypto::ERR_clear_error();
  // Only a detached signature says anything about the content beside it.
  if (target_ != nullptr && signature && IsDetachedSignedData(signature.get()))
    target_->AddSignature(std::move(signature));
}

SignatureMaker::SignatureMaker() noexcept
    : contentTypeFields_(contentType_), encoding_(MutableData(encodingBytes_, EncodingCapacity)) {}

void SignatureMaker::Start(std::uint64_t /*offset*/) {
  contentType_.Reset(MediaTypes::TextPlain);
  encoding_.cursor = encoding_.start;
}

DataReceiver& SignatureMaker::Header(std::uint64_t /*offset*/, ConstData name) {
  if (name.View() == "content-type") return contentTypeFields_;
  if (name.View() == "content-transfer-encoding") {
    // The encoding is matched without regard to case, so lower-casing it
    // loses nothing; a value longer than the buffer is cut.
    encodingFiller_.SetBuffer(&encoding_);
    encodingFiller_.SetFilter(&Ascii::CaseLoweringFilter::Instance());
    return encodingFiller_;
  }
  return GetIgnoreDataReceiver();
}

void SignatureMaker::EndHeader(std::uint64_t /*offset*/) {}

LineReceiver& SignatureMaker::Body(std::uint64_t /*offset*/) {
  if (contentType_.MediaSubtype() != MediaTypes::ApplicationPKCS7Signature || target_ == nullptr)
    return IgnoreLineReceiver::Instance();
  signatureSink_.SetTarget(*target_);
  return decoders_.SelectTransferDecoder(encoding_.Filled(), signatureSink_);
}

void SignatureMaker::End(std::uint64_t /*offset*/) {}
