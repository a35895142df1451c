#include "Shared/Sites/Subscription/SiteSubscriptionActions.h"

#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Sites/SitePropagator.h"
#include "Shared/Sites/Subscription/ContentImportDataProvider.h"
#include "Shared/Sites/Subscription/SiteSubscription.h"

// Apart from the action builders: the content item headers that the
// targeting needs and the action record's headers define names alike.

AutoUString<UTF8> SubscriptionTargetingRelevance(SitePropagator& propagator, const SiteSubscription& subscription) {
  if (subscription.mode == SubscriptionMode::All) return AutoUString<UTF8>("true");
  if (subscription.mode != SubscriptionMode::Custom) return AutoUString<UTF8>("false");
  const Masthead masthead = GetDatabaseMasthead(propagator.Connection());
  DatabaseContentImportDataProvider provider(propagator.Connection());
  const RetrievedPropertyMap& properties = provider.GetRetrievedProperties({});
  const ORVRemedoMap& groups = provider.GetComputerGroups();
  // The generator records its clauses in the definition it is given.
  SearchDefinition group = subscription.customGroup;
  return GenerateSearchRelevance(groups, properties, masthead, PropagationSite::MasterActionSite(), group, true,
                                 DeploymentTextEncoding());
}

AutoUString<UTF8> SiteTargetingRelevance(SitePropagator& propagator, const Masthead& siteMasthead,
                                         const SiteSubscription& subscription, UTF8Ref extraRelevance) {
  AutoUString<UTF8> targeting = SubscriptionTargetingRelevance(propagator, subscription);
  const std::string& relevantWhen = siteMasthead.Headers().relevance;
  if (!relevantWhen.empty()) targeting = MakeRelevanceConjunction(targeting.Ref(), UTF8Ref(relevantWhen));
  if (!extraRelevance.Empty()) targeting = MakeRelevanceConjunction(targeting.Ref(), extraRelevance);
  return targeting;
}
