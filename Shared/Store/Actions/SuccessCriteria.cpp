#include "Shared/Store/Actions/SuccessCriteria.h"

#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLWriter.h"

namespace {

SuccessCriteria::Option OptionFromName(UTF8Ref name) noexcept {
  if (name.View() == "CustomRelevance") return SuccessCriteria::CustomRelevance;
  if (name.View() == "RunToCompletion") return SuccessCriteria::RunToCompletion;
  return SuccessCriteria::OriginalRelevance;
}

}  // namespace

UTF8Ref SuccessCriteriaOptionName(SuccessCriteria::Option option) noexcept {
  switch (option) {
    case SuccessCriteria::OriginalRelevance:
      return "OriginalRelevance";
    case SuccessCriteria::RunToCompletion:
      return "RunToCompletion";
    case SuccessCriteria::CustomRelevance:
      return "CustomRelevance";
  }
  return "OriginalRelevance";
}

void SuccessCriteria::ReadXML(const XMLElement& parent, UTF8Ref childName) {
  for (const XMLElement& child : parent.GetChildren()) {
    if (child.GetName().View() != childName.View()) continue;
    if (child.HasAttribute("Option")) Choice = OptionFromName(child.GetAttribute("Option"));
    if (Choice == CustomRelevance) Relevance.Assign(child.GetText());
  }
  for (const XMLElement& child : parent.GetChildren())
    if (child.GetName().View() == "SuccessCriteriaLocked") Locked = child.GetTextAsBool();
}

void SuccessCriteria::WriteXML(XMLWriter& writer, const char* elementName) const {
  writer.StartElement(elementName).WriteAttribute("Option", SuccessCriteriaOptionName(Choice));
  if (Choice == CustomRelevance) writer.WriteTextOrCDATA(Relevance);
  writer.EndElement();
  if (Locked) writer.StartElement("SuccessCriteriaLocked").WriteBool(true).EndElement();
}

SuccessCriteria MakeOriginalRelevanceCriteria() {
  SuccessCriteria criteria;
  criteria.Choice = SuccessCriteria::OriginalRelevance;
  return criteria;
}

SuccessCriteria MakeRunToCompletionCriteria() { return SuccessCriteria(); }

SuccessCriteriaDocumentRefused::SuccessCriteriaDocumentRefused()
    : ExceptionPL(FormatUString(LookUpFormatOverride("Error parsing action success criteria.")).Ref()) {}

SuccessCriteria SuccessCriteriaFromDocument(UTF8Ref text) {
  const std::unique_ptr<XMLElement> root = ParseXMLDocumentRapid(text);
  if (root->GetName().View() != "ActionSuccessCriteria") throw SuccessCriteriaDocumentRefused();
  SuccessCriteria criteria;
  criteria.ReadXML(*root, "SuccessCriteria");
  return criteria;
}
