#include "Shared/Store/Remedo/RemedoAction.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/ForEachChildElement.h"

namespace {

// The last child of that name sets the text; without one it stays.
void ReadLastChildText(const XMLElement& element, UTF8Ref name, AutoUString<UTF8>& text) {
  ForEachChildElement(element, name, [&](const XMLElement& child) { text.Assign(child.GetText()); });
}

void WriteTextElement(XMLWriter& writer, const char* name, UTF8Ref text) {
  writer.StartElement(name).WriteTextOrCDATA(text).EndElement();
}

}  // namespace

bool RemedoAction::IsURLAction() const noexcept { return Script.MIMEType.View() == "text/x-uri"; }

AutoUString<UTF8> RemedoAction::GetDescriptionLink() const {
  if (IsURLAction()) return Script.Script;
  return FormatUString("cid:{x}", ID);
}

::SuccessCriteria RemedoAction::GetSuccessCriteriaOrDefault(bool isRemedo) const {
  if (SuccessCriteria) return *SuccessCriteria;
  return isRemedo ? MakeOriginalRelevanceCriteria() : MakeRunToCompletionCriteria();
}

void ReadRemedoAction(const XMLElement& element, RemedoAction& action) {
  action.ID.Assign(element.GetAttribute("ID"));
  ForEachChildElement(element, "Description", [&](const XMLElement& description) {
    ReadLastChildText(description, "PreLink", action.PreLink);
    ReadLastChildText(description, "Link", action.Link);
    ReadLastChildText(description, "PostLink", action.PostLink);
  });
  ForEachChildElement(element, "ActionScript", [&](const XMLElement& script) { action.Script.ReadXML(script); });
  if (element.HasChild("SuccessCriteria")) {
    SuccessCriteria criteria;
    criteria.ReadXML(element, "SuccessCriteria");
    action.SuccessCriteria = std::move(criteria);
  } else {
    action.SuccessCriteria.reset();
  }
  if (element.HasChild("Settings")) {
    ActionSettings settings;
    settings.ReadXML(element, "Settings");
    action.Settings = std::move(settings);
  } else {
    action.Settings.reset();
  }
}

void WriteRemedoAction(XMLWriter& writer, const RemedoAction& action) {
  writer.WriteAttribute("ID", action.ID);
  writer.StartElement("Description");
  WriteTextElement(writer, "PreLink", action.PreLink);
  WriteTextElement(writer, "Link", action.Link);
  WriteTextElement(writer, "PostLink", action.PostLink);
  writer.EndElement();
  writer.StartElement("ActionScript");
  action.Script.WriteXML(writer);
  writer.EndElement();
  if (action.SuccessCriteria) action.SuccessCriteria->WriteXML(writer, "SuccessCriteria");
  if (action.Settings) action.Settings->WriteXML(writer, "Settings");
}
