// Splits a multipart/signed part nested in a larger message: its content part
// is parsed as a message for the given receiver while it is digested in its
// CR LF form, and its signature part fills a verification of its own. The
// factory verifies nothing: once the part has ended, the caller checks the
// newest signed part's verification against its digests and applies its
// policy. Splitters are released newest first.
#pragma once

#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageSplitterFactory.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/SignatureSplitter.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignatureMaker.h"

#include <memory>
#include <vector>

class CheckSignatureSplitterFactory : public MessageSplitterFactory {
public:
  // The stages of one signed part, which point at each other.
  struct SignedPart {
    HashSet digests;
    PKCS7Verification verification;
    MessageMaker content;
    SignatureMaker signature;
    MessageMaker signatureMessage;
    SignatureSplitter splitter;
    MultipartSplitter parts;
  };

  CheckSignatureSplitterFactory() = default;
  CheckSignatureSplitterFactory(const CheckSignatureSplitterFactory&) = delete;
  CheckSignatureSplitterFactory& operator=(const CheckSignatureSplitterFactory&) = delete;

  // The content type's "micalg" names the digests, its boundary the parts.
  LineReceiver& MakeSplitter(MessageReceiver& partReceiver, const ContentTypeReceiver& contentType) override;
  // Destroys the newest signed part when the splitter is its own.
  void ReleaseSplitter(LineReceiver& splitter) override;

  // Null when no splitter is held.
  SignedPart* Newest() noexcept { return parts_.empty() ? nullptr : parts_.back().get(); }

private:
  std::vector<std::unique_ptr<SignedPart>> parts_;
};
