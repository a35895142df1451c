// The check of a stored subscribe or unsubscribe action before it is
// published into a site: its signature must come from a signer that the
// action site's masthead vouches for, and its Subject must name the site
// ("Subscribe to Site {url}" or "Unsubscribe from Site {url}", ASCII case
// ignored), so that an action stored for one site is never sent out for
// another.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

class Masthead;
class PKCS7Verification;

// The action's Subject names neither the subscription nor the
// unsubscription of the expected site.
class InvalidSubscription : public DebuggableException {};

// Forwards every line event to two receivers, the first one first.
class LineTee2 : public LineReceiver {
public:
  LineTee2(LineReceiver& first, LineReceiver& second) noexcept : first_(first), second_(second) {}

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  LineReceiver& first_;
  LineReceiver& second_;
};

// The signature goes into `verification`, then the action-site policy of the
// masthead judges it (its exception when no signer is acceptable); `content`
// also receives the lines of the signed content. InvalidSubscription, raised
// while the content is read, comes first.
void VerifySubscription(ConstData signedAction, UTF8Ref siteURL, const Masthead& masthead,
                        PKCS7Verification& verification, LineReceiver& content);
// The same with the certificate offered for the signer's chain.
void VerifySubscription(ConstData signedAction, UTF8Ref siteURL, const Masthead& masthead, X509* certificate);
