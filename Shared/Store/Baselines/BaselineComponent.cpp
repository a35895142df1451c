#include "Shared/Store/Baselines/BaselineComponent.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/URLComparison.h"
#include "Shared/Store/Baselines/BaselineComponentSource.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <utility>

namespace {

AutoUString<UTF8> Translated(UTF8Ref text) { return FormatUString(LookUpFormatOverride(text)); }

bool SameURL(const std::optional<AutoUString<UTF8>>& a, const std::optional<AutoUString<UTF8>>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || URLTextsEquivalent(a->Ref(), b->Ref());
}

[[noreturn]] void ThrowFillError(UTF8Ref message) {
  throw BaselineComponent::CreationFromSourceLinkOnlyError(Translated(message).Ref());
}

bool IsRemedo(const ORVRemedo& item) noexcept { return item.GetContentType() == ContentType::Remedo; }

AutoUString<UTF8> TargetRelevanceOf(const ORVRemedo& item) {
  const PendingFieldText relevance = item.GetTargetRelevance();
  return AutoUString<UTF8>(relevance.Ref());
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

void BaselineComponent::FillFromSource(ContentAuthenticityCheck& authenticity, const ORVRemedo* source) {
  if (source == nullptr)
    ThrowFillError("A baseline component cannot be filled in from source because the provided source link "
                   "references content that does not exist.");
  if (source->GetContentType() != ContentType::Remedo && source->GetContentType() != ContentType::Task)
    ThrowFillError("A baseline component cannot be filled in from source because the provided source link "
                   "references content that is not a remedo or task.");
  if (!authenticity.IsAuthentic(*source))
    throw ORVRemedoIsNotAuthenticError(
        Translated("A baseline component cannot be filled in from source because its specified source is "
                   "inauthentic. (For local content, this means content signature is invalid. For external content, "
                   "this means content hash does not exist in signed site digest, or the site digest is "
                   "inauthentic.)")
            .Ref());
  std::optional<BaselineComponentAction> action = Action;
  if (SourceActionName) {
    if (!source->HasAction(*SourceActionName))
      ThrowFillError("A baseline component cannot be filled in from source because the provided source link "
                     "references an action that the specified source does not have.");
    const RemedoAction& sourceAction = source->FindAction(*SourceActionName);
    action.emplace();
    action->ActionName = *SourceActionName;
    action->Script = sourceAction.Script;
    action->SuccessCriteria = sourceAction.GetSuccessCriteriaOrDefault(IsRemedo(*source));
  }
  // Everything that can fail comes before the first change.
  AutoUString<UTF8> relevance = TargetRelevanceOf(*source);
  Action = std::move(action);
  Name.Assign(source->GetTitle());
  Relevance = std::move(relevance);
  Delay = source->GetDelay();
  SourceActionName.reset();
  PendingFillFromSource = 0;
}

void BaselineComponent::RefillFromSource(ContentAuthenticityCheck& authenticity, BaselineSourceLookup& lookup) {
  if (!HasSourceLink()) return;
  const std::unique_ptr<ORVRemedo> source = lookup.FindContent(*SourceSiteURL, *SourceID);
  std::optional<AutoUString<UTF8>> previous = SourceActionName;
  if (Action)
    SourceActionName = Action->ActionName;
  else
    SourceActionName.reset();
  try {
    FillFromSource(authenticity, source.get());
  } catch (...) {
    SourceActionName = std::move(previous);
    throw;
  }
}

BaselineSyncStatus BaselineComponent::ComputeSyncStatus(const ORVRemedo* source) const {
  if (source == nullptr) return BaselineSourceUnavailable;
  if (Name.Ref() != source->GetTitle()) return BaselineSourceDiffers;
  if (Relevance != TargetRelevanceOf(*source)) return BaselineSourceDiffers;
  if (!Action) return BaselineSynchronized;
  if (!source->HasAction(Action->ActionName)) return BaselineSourceActionDeleted;
  const RemedoAction& sourceAction = source->FindAction(Action->ActionName);
  if (!Action->Script.Equals(sourceAction.Script)) return BaselineSourceDiffers;
  const SuccessCriteria criteria = Action->SuccessCriteria.value_or(MakeRunToCompletionCriteria());
  if (!criteria.Equals(sourceAction.GetSuccessCriteriaOrDefault(IsRemedo(*source)))) return BaselineSourceDiffers;
  return BaselineSynchronized;
}
