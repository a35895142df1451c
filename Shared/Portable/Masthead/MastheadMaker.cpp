#include "Shared/Portable/Masthead/MastheadMaker.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/Masthead/MastheadHeaderSetMaker.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"

#include <limits>
#include <string>
#include <string_view>

namespace {

std::uint32_t MultipartRelated() noexcept {
  static const std::uint32_t code = MediaSubtypeFromName(MediaTypes::Multipart, ConstData(std::string_view("related")));
  return code;
}

std::uint32_t ImageBMP() noexcept {
  static const std::uint32_t code = MediaSubtypeFromName(MediaTypes::Image, ConstData(std::string_view("x-bmp")));
  return code;
}

bool SameIgnoringCase(ConstData a, std::string_view b) noexcept { return EqualsIgnoringCase(UTF8Ref::FromData(a), UTF8Ref(b)); }

}  // namespace

// What a signed body inside the masthead needs: its parts split, the
// signature part dropped, the content read as a message of its own.
struct MastheadPartLocator::SignedPart {
  explicit SignedPart(MessageReceiver& content, ConstData boundary) : message(content), remover(message) {
    splitter.Set(remover, boundary);
  }
  MessageMaker message;
  SignatureRemover remover;
  MultipartSplitter splitter;
};

struct MastheadMaker::Helpers {
  MessageMaker message;
  SignatureRemover remover;
  MultipartSplitter splitter;
};

MastheadPartLocator::MastheadPartLocator() noexcept : contentTypeFields_(contentType_) {}
MastheadPartLocator::~MastheadPartLocator() = default;

void MastheadPartLocator::Reset(MastheadPartRanges& ranges) noexcept {
  ranges_ = &ranges;
  ranges = MastheadPartRanges{};
  frames_.clear();
}

void MastheadPartLocator::Start(std::uint64_t /*offset*/) {
  contentType_.Reset(MediaTypes::TextPlain);
  // A Content-ID belongs to its own part only.
  contentID_.Clear();
}

DataReceiver& MastheadPartLocator::Header(std::uint64_t /*offset*/, ConstData name) {
  if (name.View() == "content-type") return contentTypeFields_;
  if (name.View() == "content-id") return contentIDReceiver_;
  return GetIgnoreDataReceiver();
}

void MastheadPartLocator::ContentIDReceiver::Receive(ConstData range) {
  for (const std::uint8_t* p = range.begin; p < range.end; ++p) {
    const std::uint8_t c = *p >= 'A' && *p <= 'Z' ? static_cast<std::uint8_t>(*p - 'A' + 'a') : *p;
    target_.Append(ConstData(&c, &c + 1));
  }
}

void MastheadPartLocator::EndHeader(std::uint64_t /*offset*/) {}

LineReceiver& MastheadPartLocator::Body(std::uint64_t offset) {
  Frame frame;
  frame.mediaSubtype = contentType_.MediaSubtype();
  frame.bodyStart = offset;
  if (frame.mediaSubtype == MediaTypes::MultipartSigned) {
    if (frames_.size() >= MaximumMastheadNesting) throw NotAMasthead();
    frame.signedPart = std::make_unique<SignedPart>(*this, contentType_.Boundary());
  }
  frames_.push_back(std::move(frame));
  if (frames_.back().signedPart) return frames_.back().signedPart->splitter;
  return IgnoreLineReceiver::Instance();
}

void MastheadPartLocator::End(std::uint64_t offset) {
  if (frames_.empty()) return;  // a part that never reached its body
  const Frame frame = std::move(frames_.back());
  frames_.pop_back();
  if (frame.signedPart) return;
  constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
  if (frame.bodyStart > limit || offset > limit) throw RequiredValueWouldOverflow();
  const std::uint64_t range = frame.bodyStart | (offset << 32);
  if (frame.mediaSubtype == MediaTypes::TextPlain) {
    if (SameIgnoringCase(contentID_.Data(), "Operator-List"))
      ranges_->operatorList = range;
    else if (SameIgnoringCase(contentID_.Data(), "Encryption-Certificate"))
      ranges_->encryptionCertificate = range;
    else
      ranges_->displayName = range;
    contentID_.Clear();
  } else if (frame.mediaSubtype == ImageBMP()) {
    ranges_->icon = range;
  }
}

MastheadMaker::MastheadMaker() noexcept : contentTypeFields_(contentType_) {}
MastheadMaker::~MastheadMaker() = default;

void MastheadMaker::Reset(MastheadHeaderReceiver& headers, MastheadPartLocator& parts) {
  headers_ = &headers;
  partMessages_.SetTarget(parts);
  helpers_.clear();
  headers.StartHeaders();
}

void MastheadMaker::Start(std::uint64_t /*offset*/) {
  contentType_.Reset(MediaTypes::TextPlain);
  headers_->StartHeaders();
}

DataReceiver& MastheadMaker::Header(std::uint64_t offset, ConstData name) {
  if (name.View() == "content-type") return contentTypeFields_;
  return headers_->Header(offset, name);
}

void MastheadMaker::EndHeader(std::uint64_t /*offset*/) {}

LineReceiver& MastheadMaker::Body(std::uint64_t /*offset*/) {
  const std::uint32_t type = contentType_.MediaSubtype();
  if (helpers_.size() >= MaximumMastheadNesting) throw NotAMasthead();
  if (type == MultipartRelated()) {
    if (!SameIgnoringCase(contentType_.TypeParameter(), MastheadMediaType)) throw NotAMasthead();
    auto helpers = std::make_unique<Helpers>();
    helpers->splitter.Set(partMessages_, contentType_.Boundary());
    helpers_.push_back(std::move(helpers));
    return helpers_.back()->splitter;
  }
  if (type == MediaTypes::MultipartSigned) {
    auto helpers = std::make_unique<Helpers>();
    helpers->message.SetTarget(*this);
    helpers->remover.SetTarget(helpers->message);
    helpers->splitter.Set(helpers->remover, contentType_.Boundary());
    helpers_.push_back(std::move(helpers));
    return helpers_.back()->splitter;
  }
  throw NotAMasthead();
}

void MastheadMaker::End(std::uint64_t /*offset*/) {
  if (!helpers_.empty()) helpers_.pop_back();
}

void ParseMastheadMessage(ConstData text, MastheadHeaderSetMaker& headers, MastheadPartLocator& parts,
                          PKCS7Verification& verification, SignatureAcceptancePolicy& policy) {
  MastheadMaker maker;
  maker.Reset(headers, parts);
  MessageMaker content(maker);
  VerifySignedText(text, content, verification, policy);
}

void ParseUnverifiedMasthead(ConstData text, MastheadHeaderSetMaker& headers, MastheadPartLocator& parts) {
  MastheadMaker maker;
  maker.Reset(headers, parts);
  MessageMaker message(maker);
  LineMaker lines(message);
  lines.Start();
  lines.Receive(text);
  lines.End();
}

MastheadHeaderFields ReadUnverifiedMastheadHeaders(const FileLocation& mastheadFile) {
  const std::string text = ReadMastheadFileText(mastheadFile);
  MastheadHeaderFields fields;
  MastheadPartRanges ranges;
  MastheadHeaderSetMaker headers;
  headers.Bind(fields, MastheadFormatVersion);
  MastheadPartLocator parts;
  parts.Reset(ranges);
  ParseUnverifiedMasthead(ConstData(text), headers, parts);
  return fields;
}
