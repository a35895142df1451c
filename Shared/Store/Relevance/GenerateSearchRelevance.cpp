#include "Shared/Store/Relevance/GenerateSearchRelevance.h"

#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Store/Relevance/PropertyComparisonRelevance.h"
#include "Shared/Store/SearchDefinition.h"

#include <vector>

namespace {

constexpr char NewClientTest[] = "version of client >= \"6.0.0.0\"";
constexpr char OldClientTest[] = "version of client < \"6.0.0.0\"";
// The reserved "Subscribed Sites" property reports site URLs; searches name
// sites.
constexpr char SubscribedSiteNamesQuestion[] = "names of sites whose (name of it does not start with \"opsite\")";

AutoUString<UTF8> WrappedClause(UTF8Ref relevance, bool negate) {
  AutoUString<UTF8> clause = MakeRelevanceExistsWrapper(relevance);
  return negate ? MakeRelevanceNot(clause) : clause;
}

AutoUString<UTF8> GroupClause(const ORVRemedoMap& items, const Masthead& masthead, const PropagationSite& ownerSite,
                              const SearchComponent& component) {
  const std::optional<ORVRemedoID> found = FindComputerGroupByName(items, component.searchText, ownerSite);
  if (!found)
    throw UnableToGenerateRelevance(
        FormatUString(LookUpFormatOverride("No such group name: {name}"), component.searchText).Ref());
  return WrappedClause(GetComputerGroupMembershipRelevance(items.at(*found), masthead),
                       component.comparison == ComparisonIsNotMember);
}

AutoUString<UTF8> PropertyClause(const RetrievedPropertyMap& properties, SearchComponent& component,
                                 const IANANamedTextEncoding& encoding) {
  const RetrievedPropertyID id{component.siteID, static_cast<std::int32_t>(component.analysisID),
                               component.propertyID};
  const auto found = properties.Find(id);
  if (found == properties.End()) throw NoSuchRetrievedPropertyID();
  const RetrievedProperty& property = found->second;
  UTF8Ref question = property.GetRelevance();
  if (property.GetKind() == RetrievedPropertyKind::Reserved &&
      LookupReservedPropertyID(property.GetName().View()) == ORVRetrievedProperties::SubscribedSitesNumber)
    question = SubscribedSiteNamesQuestion;
  component.relevance = MakePropertyComparisonRelevance(question, component.comparison, component.searchText, encoding);
  return MakeRelevanceExistsWrapper(component.relevance);
}

}  // namespace

AutoUString<UTF8> GenerateSearchRelevance(const ORVRemedoMap& items, const RetrievedPropertyMap& properties,
                                          const Masthead& masthead, const PropagationSite& ownerSite,
                                          SearchDefinition& definition, bool requireNewClient,
                                          const IANANamedTextEncoding& encoding) {
  std::vector<AutoUString<UTF8>> clauses;
  for (SearchComponent& component : definition.components) {
    switch (component.kind) {
      case KindGroupReference:
      case KindPropertyReference:
      case KindIgnored:
        break;
      case KindStaleRelevance:
        component.kind = component.alternativeKind;
        component.siteID = component.alternativeSiteID;
        component.analysisID = component.alternativeAnalysisID;
        component.propertyID = component.alternativePropertyID;
        component.comparison = component.alternativeComparison;
        clauses.push_back(WrappedClause(component.relevance, component.comparison == ComparisonIsFalse));
        break;
      case KindGroupName:
        clauses.push_back(GroupClause(items, masthead, ownerSite, component));
        break;
      case KindRelevance:
        if (component.relevance.Empty())
          throw UnableToGenerateRelevance(
              FormatUString(LookUpFormatOverride("Cannot add blank relevance clause.")).Ref());
        clauses.push_back(WrappedClause(component.relevance, component.comparison == ComparisonIsFalse));
        break;
      default:
        clauses.push_back(PropertyClause(properties, component, encoding));
        break;
    }
  }
  if (clauses.empty()) return AutoUString<UTF8>(UTF8Ref("false"));
  const AutoUString<UTF8> combined =
      definition.joinByIntersection ? MakeRelevanceConjunction(clauses) : MakeRelevanceDisjunction(clauses);
  return requireNewClient ? MakeRelevanceConjunction(NewClientTest, combined)
                          : MakeRelevanceDisjunction(OldClientTest, combined);
}
