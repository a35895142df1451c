#include "Shared/Store/ContentItems/ContentActionFields.h"

#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <memory>

namespace {

// The root, the element its content belongs to; nothing outside the text is
// read (no document type, no external entity).
std::unique_ptr<XMLElement> ParseSettingsDocument(UTF8Ref text) {
  std::unique_ptr<XMLElement> root = ParseXMLDocumentRapid(text);
  if (root->GetName().View() != "ActionSettings" || !root->HasChild("Settings")) throw ActionSettingsDocumentRefused();
  return root;
}

AutoUString<UTF8> FormatSettingsDocument(const ActionSettings& settings, const UTF8Ref* actionID) {
  AutoUString<UTF8> document;
  UStringReceiver<AutoUString<UTF8>> receiver(document);
  XMLWriter writer(receiver, XMLLayout::Indented);
  writer.StartDocument();
  writer.StartElement("ActionSettings");
  if (actionID) writer.WriteAttribute("ContentID", *actionID);
  settings.WriteXML(writer, "Settings");
  writer.EndElement();
  writer.Finish(true);
  return document;
}

}  // namespace

ActionSettingsDocumentRefused::ActionSettingsDocumentRefused()
    : ExceptionPL(FormatUString(LookUpFormatOverride("Failed to parse action settings.")).Ref()) {}

ActionSettings ParseActionSettingsXML(UTF8Ref text) { return ParseActionSettingsForAction(text).Settings; }

AutoUString<UTF8> WriteActionSettingsXML(const ActionSettings& settings) {
  return FormatSettingsDocument(settings, nullptr);
}

ActionSettingsForAction ParseActionSettingsForAction(UTF8Ref text) {
  const std::unique_ptr<XMLElement> root = ParseSettingsDocument(text);
  ActionSettingsForAction result;
  if (root->HasAttribute("ContentID")) result.ActionID.Assign(root->GetAttribute("ContentID"));
  result.Settings.ReadXML(*root, "Settings");
  return result;
}

AutoUString<UTF8> WriteActionSettingsForAction(const ActionSettings& settings, UTF8Ref actionID) {
  return FormatSettingsDocument(settings, &actionID);
}

SuccessCriteriaForAction ParseSuccessCriteriaText(UTF8Ref text) {
  const std::unique_ptr<XMLElement> root = ParseXMLDocumentRapid(text);
  if (root->GetName().View() != "ActionSuccessCriteria") throw SuccessCriteriaDocumentRefused();
  SuccessCriteriaForAction result;
  if (root->HasAttribute("ContentID")) result.ActionID.Assign(root->GetAttribute("ContentID"));
  result.SuccessCriteria.ReadXML(*root, "SuccessCriteria");
  return result;
}

AutoUString<UTF8> WriteSuccessCriteriaText(const SuccessCriteria& criteria, UTF8Ref actionID) {
  AutoUString<UTF8> document;
  UStringReceiver<AutoUString<UTF8>> receiver(document);
  XMLWriter writer(receiver, XMLLayout::Indented);
  writer.StartDocument();
  writer.StartElement("ActionSuccessCriteria").WriteAttribute("ContentID", actionID);
  criteria.WriteXML(writer, "SuccessCriteria");
  writer.EndElement();
  writer.Finish(true);
  return document;
}
