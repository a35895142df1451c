// Rebuilding a TargetingFields from the fields of a stored object.
#include "Shared/Database/Interface/TargetingFields.h"

#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/SearchDefinitionXML.h"

#include <map>

namespace {

bool NameIs(const ContentField& field, const char* name) {
  return field.Name.Ref() == UTF8Ref(std::string_view(name));
}

// The definition of an automatic group with the join flag and the group
// relevance that the object's other fields give it.
void SetAutoGroupFromFields(TargetingFields& targeting, const DatabaseObject& object, UTF8Ref groupXML) {
  SearchDefinition definition = ParseSearchDefinitionXML(groupXML);
  if (definition.components.empty()) return;
  AutoUString<UTF8> relevance;
  for (const ContentField& field : object.Fields) {
    if (NameIs(field, "GroupJoinByIntersection"))
      definition.joinByIntersection = field.Contents.Ref() == UTF8Ref("True");
    else if (NameIs(field, "GroupRelevance"))
      relevance = field.Contents;
    else if (NameIs(field, "Relevance") && relevance.Ref().Empty())
      relevance = field.Contents;
  }
  targeting.SetAutoGroup(relevance.Ref(), definition);
}

UTF8Ref LastTargetRelevance(const DatabaseObject& object) {
  UTF8Ref relevance;
  for (const ContentField& field : object.Fields)
    if (NameIs(field, "TargetRelevance")) relevance = field.Contents.Ref();
  return relevance;
}

}  // namespace

MissingTargetingInformation::MissingTargetingInformation()
    : ExceptionPL(GetFormatOverrideContext().GetOverride("Missing targeting information")) {}

TargetingFields::TargetingFields(const DatabaseObject& object) {
  for (const ContentField& field : object.Fields) {
    if (NameIs(field, "GroupSpecificationXML"))
      SetAutoGroupFromFields(*this, object, field.Contents.Ref());
    else if (NameIs(field, "SelectedComputerList"))
      SetTargetIDs(ParseSelectedComputerList(field.Contents.Ref()));
    else if (NameIs(field, "SelectedGroups"))
      SetTargetByProperty(LastTargetRelevance(object), field.Contents.Ref());
    else if (NameIs(field, "TargetByListText"))
      SetTargetNames(ParseTargetByListText(field.Contents.Ref()));
  }
  if (method_ != Untargeted) return;

  const bool isAction = object.IsActionObject();
  std::map<std::uint32_t, UTF8Ref> customs;
  std::map<std::uint32_t, UTF8Ref> parents;
  for (const ContentField& field : object.Fields) {
    if (NameIs(field, "TargetRelevance") || NameIs(field, "CustomRelevance") ||
        (NameIs(field, "Relevance") && !isAction))
      customs[field.Number] = field.Contents.Ref();
    else if (NameIs(field, "Parent Relevance"))
      parents[field.Number] = field.Contents.Ref();
  }
  if (!customs.empty() || !parents.empty()) {
    auto data = std::make_shared<RelevanceTargetingData>();
    for (const auto& [number, text] : customs) data->customRelevances.emplace_back(text);
    for (const auto& [number, text] : parents) data->parentRelevances.emplace_back(text);
    Install(ByRelevance, std::move(data));
    return;
  }
  if (isAction)
    for (const ContentField& field : object.Fields)
      if (NameIs(field, "Relevance")) {
        SetAllComputers();
        break;
      }
  if (method_ == Untargeted) throw MissingTargetingInformation();
}
