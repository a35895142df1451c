#include "Shared/Portable/Masthead/MastheadSettings.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Charsets/EncodingNames.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Masthead/MastheadHeaderSetMaker.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <string_view>

const char* const MastheadPeriodWords[MastheadPeriodWordCount] = {
    "Fifteen Minutes", "Half Hour", "Hour",      "Eight Hours", "Half Day",   "Day",
    "Two Days",        "Week",      "Two Weeks", "Month",       "Two Months",
};

std::int64_t PeriodWordValue(ConstData word) noexcept { return MastheadPeriodMaker::WordValue(word); }

namespace {

std::int32_t ActionLockControllerCode(std::string_view text) noexcept {
  if (text == "client") return 1;
  if (text == "nobody") return 2;
  return 0;  // "console" and anything else
}

}  // namespace

MastheadSettings::MastheadSettings() : qdxCharset(DefaultEncodingName().Ref().ToStdString()) {}

MastheadSettings::MastheadSettings(Masthead& masthead) : MastheadSettings() {
  const MastheadHeaderFields& fields = masthead.Headers();

  const URLInfo gatherURL(fields.gatherURL.Text());
  if (gatherURL.HasPort()) {
    try {
      port = gatherURL.GetPort();
    } catch (const InvalidURLInfoUse&) {
      // A port that is no number keeps the default.
    }
  }

  for (std::size_t i = 0; i < MastheadPeriodWordCount; ++i)
    if (PeriodWordValue(ConstData(std::string_view(MastheadPeriodWords[i]))) == fields.updateFrequency)
      updateFrequencyIndex = static_cast<std::int32_t>(i);

  actionLockController = ActionLockControllerCode(fields.actionLockController.Text().View());

  const UTF8Ref initial = fields.actionLockInitial.Text();
  if (!initial.Empty() && EqualsIgnoringCase(initial, UTF8Ref("on"))) {
    initialLockMode = 0;
  } else if (!initial.Empty() && EqualsIgnoringCase(initial, UTF8Ref("off"))) {
    initialLockMode = 2;
  } else {
    initialLockMode = 1;
    std::uint32_t seconds = 0;
    initialLockMinutes = TryParseUnsigned32(initial, seconds) == ParseStatus::Parsed ? seconds / 60 : 0;
  }

  if (masthead.OmittedSiteCount() > 1) omittedSite = masthead.OmittedSite(1);
  archiveAllowUTF8 = fields.archiveAllowUTF8 != 0;
  if (!fields.qdxCharset.Empty()) qdxCharset = fields.qdxCharset.ToString();
  if (!fields.reportCharset.Empty()) reportCharset = fields.reportCharset.ToString();
  requireFIPS = fields.requireFIPS != 0;
  downloadExcludesSHA1 = masthead.DownloadListExcludesSHA1();
  signatureExcludesSHA1 = masthead.SignatureListExcludesSHA1();
  requireTLS12 = fields.requireTLS12 != 0;
  minimumClientLevel = fields.minimumClientLevel.ToString();
  minimumRelayLevel = fields.minimumRelayLevel.ToString();
  tlsCiphers = fields.tlsCiphers;
  fallbackServer = fields.fallbackServer.ToString();
}
