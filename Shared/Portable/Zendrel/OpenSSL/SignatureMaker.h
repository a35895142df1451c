// Reads the signature part of a multipart/signed message: a part whose
// Content-Type is application/(x-)pkcs7-signature has its body decoded by its
// Content-Transfer-Encoding and each detached PKCS#7 signature in it handed
// to the target PKCS7Verification. Anything else is dropped without error, so
// that the verification later reports that no signature verified.
#pragma once

#include "Shared/Portable/Codecs/BufferFiller.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/MIME/TransferDecoderSet.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Pipeline/FillBuffer.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"

#include <cstdint>

class PKCS7Verification;

// Collects the DER bytes of one signature and decodes them at End.
class PKCS7SignatureMaker : public DataReceiver {
public:
  PKCS7SignatureMaker() noexcept = default;
  void SetTarget(PKCS7Verification& target) noexcept { target_ = &target; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  PKCS7Verification* target_ = nullptr;
  AutoBIO bio_;
};

class SignatureMaker : public MessageReceiver {
public:
  SignatureMaker() noexcept;
  // The parsers point into this object.
  SignatureMaker(const SignatureMaker&) = delete;
  SignatureMaker& operator=(const SignatureMaker&) = delete;

  // The verification that receives the signatures; set before Start.
  void SetTarget(PKCS7Verification& target) noexcept { target_ = &target; }

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  static constexpr std::size_t EncodingCapacity = 32;

  PKCS7Verification* target_ = nullptr;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeFields_;
  std::uint8_t encodingBytes_[EncodingCapacity] = {};
  FillBuffer encoding_;
  BufferFiller encodingFiller_;
  PKCS7SignatureMaker signatureSink_;
  TransferDecoderSet decoders_;
};
