#include "Shared/Store/Relevance/ComputerGroupMembership.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Store/Relevance/PropertyComparisonRelevance.h"

bool IsAutomaticComputerGroup(const ORVRemedo& group) noexcept { return group.TargetingMethod() == ByAutoGroup; }

bool IsComputerGroupUsableFromSite(const ORVRemedo& group, const PropagationSite& ownerSite) {
  if (!IsAutomaticComputerGroup(group) || ownerSite.IsMasterActionSite()) return true;
  const PropagationSite groupSite = group.GetPropagationSite();
  // Operator sites compare by operator name and custom sites by site name,
  // both without regard to ASCII case.
  return groupSite.IsMasterActionSite() || groupSite == ownerSite;
}

std::optional<ORVRemedoID> FindComputerGroupByName(const ORVRemedoMap& items, UTF8Ref name,
                                                   const PropagationSite& ownerSite) {
  for (const auto& [id, item] : items) {
    if (item.GetContentType() != ContentType::ComputerGroup) continue;
    if (!EqualsIgnoringCase(item.GetTitle(), name)) continue;
    if (IsComputerGroupUsableFromSite(item, ownerSite)) return id;
  }
  return std::nullopt;
}

AutoUString<UTF8> GetComputerGroupMembershipRelevance(const ORVRemedo& group, const Masthead& masthead) {
  if (IsAutomaticComputerGroup(group)) {
    const AutoUString<UTF8> storeName = PropagationSite::StoreName(group.GetPropagationSite(), masthead);
    return FormatUString("member of group {id} of site {tag}", FormatDecimalU32(group.GetID().ID, 1),
                         QuoteRelevanceString(storeName));
  }
  AutoUString<UTF8> settingName(UTF8Ref("__Group_0_"));
  settingName.Append(group.GetTitle());
  return FormatUString("exists setting {name} whose (value of it is \"True\") of client",
                       QuoteRelevanceStringInEncoding(settingName, DeploymentTextEncoding()));
}
