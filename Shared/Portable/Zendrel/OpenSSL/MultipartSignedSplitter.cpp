#include "Shared/Portable/Zendrel/OpenSSL/MultipartSignedSplitter.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"

void MultipartSignedReceiver::Start(std::uint64_t /*offset*/) {}

LineReceiver& MultipartSignedReceiver::Content(std::set<int> /*micalg*/) { return IgnoreLineReceiver::Instance(); }

LineReceiver& MultipartSignedReceiver::Signature() { return IgnoreLineReceiver::Instance(); }

void MultipartSignedReceiver::End(std::uint64_t /*offset*/) {}

LineReceiver& MultipartSignedSignatureIgnorer::Content(std::set<int> /*micalg*/) { return *content_; }

void MultipartSignedMaker::Bind(MultipartSignedReceiver& target, std::set<int> micalg) {
  target_ = &target;
  micalg_ = std::move(micalg);
}

void MultipartSignedMaker::Start(std::uint64_t offset) {
  firstPart_ = true;
  target_->Start(offset);
}

LineReceiver& MultipartSignedMaker::Part(std::uint64_t /*offset*/) {
  return firstPart_ ? target_->Content(micalg_) : target_->Signature();
}

void MultipartSignedMaker::EndPart(std::uint64_t /*offset*/) { firstPart_ = false; }

void MultipartSignedMaker::End(std::uint64_t offset) { target_->End(offset); }

MultipartSignedSplitter::MultipartSignedSplitter() noexcept : contentTypeFields_(contentType_) {}

void MultipartSignedSplitter::Start(std::uint64_t /*offset*/) { contentType_.Reset(MediaTypes::TextPlain); }

DataReceiver& MultipartSignedSplitter::Header(std::uint64_t /*offset*/, ConstData name) {
  if (name.View() == "content-type") return contentTypeFields_;
  return GetIgnoreDataReceiver();
}

void MultipartSignedSplitter::EndHeader(std::uint64_t /*offset*/) {}

LineReceiver& MultipartSignedSplitter::Body(std::uint64_t /*offset*/) {
  if (contentType_.MediaSubtype() != MediaTypes::MultipartSigned) throw NotASignedMessage();
  signedMaker_.Bind(*target_, contentType_.Micalg());
  return multipartMaker_.Init(contentType_.Boundary(), signedMaker_);
}

void MultipartSignedSplitter::End(std::uint64_t /*offset*/) {}
