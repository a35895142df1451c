#include "Shared/Store/Baselines/BaselineComponent.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/URLComparison.h"

namespace {

AutoUString<UTF8> Translated(UTF8Ref text) { return FormatUString(LookUpFormatOverride(text)); }

bool SameURL(const std::optional<AutoUString<UTF8>>& a, const std::optional<AutoUString<UTF8>>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || URLTextsEquivalent(a->Ref(), b->Ref());
}

}  // namespace

AutoUString<UTF8> BaselineSyncStatusText(std::uint32_t status) {
  switch (status) {
    case BaselineSynchronized:
      return Translated("synchronized");
    case BaselineSourceActionDeleted: {
      AutoUString<UTF8> text = Translated("source remedo differs");
      text.Append(UTF8Ref(" "));
      text.Append(Translated("(source action has been deleted)").Ref());
      return text;
    }
    case BaselineSourceDiffers:
      return Translated("source remedo differs");
    case BaselineSourceUnavailable:
      return Translated("source unavailable");
  }
  ThrowRequirementFailure(__FILE__, __LINE__, "false");
}

bool operator==(const BaselineComponentAction& a, const BaselineComponentAction& b) {
  if (a.ActionName != b.ActionName || !a.Script.Equals(b.Script)) return false;
  if (a.SuccessCriteria.has_value() != b.SuccessCriteria.has_value()) return false;
  return !a.SuccessCriteria || a.SuccessCriteria->Equals(*b.SuccessCriteria);
}

bool operator==(const BaselineComponent& a, const BaselineComponent& b) {
  return a.Name == b.Name && a.Action == b.Action && a.Relevance == b.Relevance &&
         SameURL(a.SourceSiteURL, b.SourceSiteURL) && a.SourceID == b.SourceID && a.Index == b.Index &&
         a.IncludeInRelevance == b.IncludeInRelevance && a.Delay == b.Delay;
}

BaselineComponent::CreationFromSourceLinkOnlyError::CreationFromSourceLinkOnlyError()
    : ExceptionPL(Translated("A baseline component cannot be filled in from source because the provided source link "
                             "is invalid. (The gather URL of the site of the source, and/or the id of the source, are "
                             "missing.")) {}
