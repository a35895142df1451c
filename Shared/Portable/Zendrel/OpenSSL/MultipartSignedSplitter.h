// Separates the two parts of a multipart/signed message without verifying
// anything: the content part's lines go to the receiver's Content, every
// later part's lines to its Signature. For readers that need a field of a
// signed document before the cryptographic library may be used. A message
// that is not multipart/signed raises NotASignedMessage at its body.
#pragma once

#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MultipartMaker.h"
#include "Shared/Portable/MIME/MultipartReceiver.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"

#include <cstdint>
#include <set>

class LineReceiver;

// The receiver of the two parts. Content gets the digests the "micalg"
// parameter names. Both parts are dropped unless overridden.
class MultipartSignedReceiver {
public:
  virtual ~MultipartSignedReceiver() = default;
  virtual void Start(std::uint64_t offset);
  virtual LineReceiver& Content(std::set<int> micalg);
  virtual LineReceiver& Signature();
  virtual void End(std::uint64_t offset);
};

// Hands the content part to one line receiver and drops the signature.
class MultipartSignedSignatureIgnorer : public MultipartSignedReceiver {
public:
  explicit MultipartSignedSignatureIgnorer(LineReceiver& content) noexcept : content_(&content) {}
  LineReceiver& Content(std::set<int> micalg) override;

private:
  LineReceiver* content_;
};

// Turns the parts of the multipart body into the Content and Signature calls.
class MultipartSignedMaker : public MultipartReceiver {
public:
  void Bind(MultipartSignedReceiver& target, std::set<int> micalg);

  void Start(std::uint64_t offset) override;
  LineReceiver& Part(std::uint64_t offset) override;
  void EndPart(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  MultipartSignedReceiver* target_ = nullptr;
  std::set<int> micalg_;
  bool firstPart_ = true;
};

class MultipartSignedSplitter : public MessageReceiver {
public:
  MultipartSignedSplitter() noexcept;
  // The stages point at each other.
  MultipartSignedSplitter(const MultipartSignedSplitter&) = delete;
  MultipartSignedSplitter& operator=(const MultipartSignedSplitter&) = delete;

  // Not owned; set before Start.
  void SetTarget(MultipartSignedReceiver& target) noexcept { target_ = &target; }

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  MultipartSignedReceiver* target_ = nullptr;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeFields_;
  MultipartSignedMaker signedMaker_;
  MultipartMaker multipartMaker_;
};
