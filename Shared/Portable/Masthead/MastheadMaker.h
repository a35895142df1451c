// The receivers that read a masthead's signed content: MastheadMaker takes
// the entity's headers and splits its multipart/related body into parts for
// the MastheadPartLocator, which records where each body lies. Signed content
// inside is unwrapped unverified; deeper nesting raises NotAMasthead.
#pragma once

#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/SignatureRemover.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Masthead/Masthead.h"

#include <cstdint>
#include <memory>
#include <vector>

class MastheadHeaderReceiver;
class MastheadHeaderSetMaker;
class SignatureAcceptancePolicy;

// The value of the "type" parameter of a masthead's multipart/related body
// (compared without ASCII case).
inline constexpr char MastheadMediaType[] = "Application/x-Remedo-Site-Masthead";

// Signed content wrapped in signed content more often than this is no masthead.
inline constexpr std::size_t MaximumMastheadNesting = 8;

class MastheadPartLocator : public MessageReceiver {
public:
  MastheadPartLocator() noexcept;
  MastheadPartLocator(const MastheadPartLocator&) = delete;
  MastheadPartLocator& operator=(const MastheadPartLocator&) = delete;
  ~MastheadPartLocator() override;

  // Binds the ranges (not owned) and zeroes them.
  void Reset(MastheadPartRanges& ranges) noexcept;

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  // RequiredValueWouldOverflow for a part beyond 4 GiB.
  void End(std::uint64_t offset) override;

private:
  struct SignedPart;
  struct Frame {
    std::uint32_t mediaSubtype = 0;
    std::uint64_t bodyStart = 0;
    std::unique_ptr<SignedPart> signedPart;
  };

  MastheadPartRanges* ranges_ = nullptr;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeFields_;
  MastheadText<256> contentID_;
  class ContentIDReceiver : public DataReceiver {
  public:
    explicit ContentIDReceiver(MastheadText<256>& target) noexcept : target_(target) {}
    void Start() override { target_.Clear(); }
    void Receive(ConstData range) override;
    void End() override {}

  private:
    MastheadText<256>& target_;
  } contentIDReceiver_{contentID_};
  std::vector<Frame> frames_;
};

class MastheadMaker : public MessageReceiver {
public:
  MastheadMaker() noexcept;
  MastheadMaker(const MastheadMaker&) = delete;
  MastheadMaker& operator=(const MastheadMaker&) = delete;
  ~MastheadMaker() override;

  // Binds the receivers (not owned): the headers go to the first, each part of
  // the masthead body to the locator.
  void Reset(MastheadHeaderReceiver& headers, MastheadPartLocator& parts);

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  // NotAMasthead unless the entity is the masthead's multipart/related or
  // multipart/signed content.
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  struct Helpers;

  MastheadHeaderReceiver* headers_ = nullptr;
  MessageMaker partMessages_;
  ContentTypeReceiver contentType_;
  StructuredFieldMaker contentTypeFields_;
  std::vector<std::unique_ptr<Helpers>> helpers_;
};

// Reads a signed masthead held in memory: verifies its signature into the
// verification, stores its headers through the bound header-set maker and
// locates its parts through the reset locator, then applies the policy and
// raises unless a signer was accepted.
void ParseMastheadMessage(ConstData text, MastheadHeaderSetMaker& headers, MastheadPartLocator& parts,
                          PKCS7Verification& verification, SignatureAcceptancePolicy& policy);

// Reads the headers and parts of a masthead without checking its signature
// (none is needed for what can be read before the library is bound).
void ParseUnverifiedMasthead(ConstData text, MastheadHeaderSetMaker& headers, MastheadPartLocator& parts);

// Every header of a masthead file, read without checking its signature: use
// the result only where a forged value can do no more harm than a wrong
// setting would. The file layer's errors and NotAMasthead pass through.
MastheadHeaderFields ReadUnverifiedMastheadHeaders(const FileLocation& mastheadFile);
