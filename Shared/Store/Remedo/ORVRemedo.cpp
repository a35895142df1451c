#include "Shared/Store/Remedo/ORVRemedo.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Store/ContentItems/ContentTextTable.h"
#include "Shared/Store/SearchDefinitionXML.h"

#include <algorithm>

namespace {

constexpr std::int64_t OneSecond = 1000000;

}  // namespace

std::size_t MIMEFieldNameHash::operator()(const std::string& name) const noexcept {
  return std::hash<std::string>()(LowerCasedCopy(name));
}

bool MIMEFieldNameEqual::operator()(const std::string& a, const std::string& b) const noexcept {
  return EqualsIgnoringCase(UTF8Ref(a), UTF8Ref(b));
}

SiteIdentity ORVRemedo::GetSiteIdentity() const {
  if (actionSiteItem_ && IsCustomSite()) return SiteIdentity(GetCustomSiteName());
  if (actionSiteItem_ && IsOperatorSite()) return SiteIdentity(UserID{AutoUString<UTF8>(Issuer())});
  return SiteIdentity(static_cast<DatabaseSiteID>(static_cast<std::int32_t>(id_.SiteID)));
}

std::optional<std::string> ORVRemedo::GetMIMEHeaderValue(UTF8Ref name) const {
  const auto found = mimeFields_.find(name.ToStdString());
  if (found != mimeFields_.end()) return found->second;
  if (EqualsIgnoringCase(name, UTF8Ref("x-remedo-cve")) && cveNames_.IsPresent())
    return cveNames_.Text().ToStdString();
  if (EqualsIgnoringCase(name, UTF8Ref("x-remedo-sans")) && sansID_.IsPresent())
    return sansID_.Text().ToStdString();
  return std::nullopt;
}

const RemedoAction& ORVRemedo::FindAction(UTF8Ref id) const {
  // Texts of different lengths never compare equal, so an empty ID finds
  // only an action whose ID is empty.
  for (const RemedoAction& action : actions_)
    if (EqualsIgnoringCase(action.ID.Ref(), id)) return action;
  throw NoSuchRemedoAction();
}

RemedoAction& ORVRemedo::FindAction(UTF8Ref id) {
  return const_cast<RemedoAction&>(static_cast<const ORVRemedo&>(*this).FindAction(id));
}

bool ORVRemedo::HasAction(UTF8Ref id) const noexcept {
  return std::any_of(actions_.begin(), actions_.end(),
                     [&](const RemedoAction& action) { return EqualsIgnoringCase(action.ID.Ref(), id); });
}

void ORVRemedo::FailNotAnalysis(const char* what) const {
  if (IsLogCategoryEnabled("critical")) {
    LogLine("critical") << "REQUIREMENT ERROR object is not analysis getting " << what << " -> "
                        << "ID=" << id_.ID << ";name='" << title_.Ref() << "'"
                        << ";siteName='" << SiteIdentityText(GetSiteIdentity()).Ref() << "'";
  }
  ThrowRequirementFailure(__FILE__, __LINE__, "IsAnalysisTemplate()");
}

const std::vector<AnalysisProperty>& ORVRemedo::GetAnalysisProperties() const {
  if (!IsAnalysis()) FailNotAnalysis("AnalysisProperties");
  return properties_;
}

std::vector<AnalysisProperty>& ORVRemedo::GetAnalysisProperties() {
  if (!IsAnalysis()) FailNotAnalysis("AnalysisProperties");
  return properties_;
}

const std::set<AnalysisPropertyID>& ORVRemedo::GetPropertyIDSet() const {
  if (!IsAnalysis()) FailNotAnalysis("PropertyIDSet");
  return propertyIDSet_;
}

std::set<AnalysisPropertyID>& ORVRemedo::GetPropertyIDSet() {
  if (!IsAnalysis()) FailNotAnalysis("PropertyIDSet");
  return propertyIDSet_;
}

void ORVRemedo::ClearActionsAndProperties() noexcept {
  actions_.clear();
  properties_.clear();
  propertyIDSet_.clear();
}

std::optional<std::int64_t> ORVRemedo::GetEffectiveDelay() const {
  std::int64_t largest = GetDelay().value_or(OneSecond);
  for (const BaselineComponentGroup& group : components_)
    for (const BaselineComponent& component : group.Components)
      if (component.Delay) largest = std::max(largest, *component.Delay);
  if (largest == OneSecond) return std::nullopt;
  return largest;
}

void ORVRemedo::MakeGroupDefinitionByReference() {
  if (TargetingMethod() != ByAutoGroup) return;
  const SearchDefinition byReference = MakeSearchDefinitionByReference(GetGroupDefinition());
  PendingFieldText relevance = GetTargetRelevance();
  const AutoUString<UTF8> groupRelevance(relevance.Ref());
  relevance.Flush();
  SetAutoGroup(groupRelevance.Ref(), byReference);
}

AutoUString<UTF8> GetRemedoDisplayName(const ORVRemedo& item, const ContentTextTable& texts,
                                       const std::optional<AutoUString<UTF8>>& name) {
  const UTF8Ref defaultText = name ? name->Ref() : item.GetTitle();
  if (item.IsActionSiteItem()) return AutoUString<UTF8>(defaultText);
  const AutoUString<UTF8> key = FormatUString("Remedo_{id}_Name", FormatDecimalU32(item.GetID().ID, 1));
  const SiteIdentity site(static_cast<DatabaseSiteID>(static_cast<std::int32_t>(item.GetID().SiteID)));
  return texts.Lookup(site, key.Ref(), defaultText);
}

std::unique_ptr<RemedoAction> MakeNewRemedoAction() { return std::make_unique<RemedoAction>(); }

RemedoAction MakeRemedoAction(UTF8Ref id, const ActionScript& script, UTF8Ref preLink, UTF8Ref link,
                              UTF8Ref postLink, std::optional<SuccessCriteria> criteria,
                              std::optional<ActionSettings> settings) {
  RemedoAction action;
  action.ID.Assign(id);
  action.Script = script;
  action.PreLink.Assign(preLink);
  action.Link.Assign(link);
  action.PostLink.Assign(postLink);
  action.SuccessCriteria = std::move(criteria);
  action.Settings = std::move(settings);
  return action;
}
