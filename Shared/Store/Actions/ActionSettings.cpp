#include "Shared/Store/Actions/ActionSettings.h"

#include "Shared/Portable/XML/XMLWriter.h"

#include <string>

namespace {

// Text is written only for an element without children: the text of a
// container is the layout between its children.
void WriteContent(XMLWriter& writer, const XMLElement& element) {
  for (const auto& [name, value] : element.GetAttributes()) writer.WriteAttribute(UTF8Ref(name), UTF8Ref(value));
  if (element.GetChildren().empty()) {
    writer.WriteTextOrCDATA(element.GetText());
    return;
  }
  // Nesting is bounded by the XML readers' depth limit.
  for (const XMLElement& child : element.GetChildren()) {
    writer.StartElement(UTF8Ref(child.GetName()));
    WriteContent(writer, child);
    writer.EndElement();
  }
}

}  // namespace

void ActionSettings::ReadXML(const XMLElement& parent, UTF8Ref elementName) {
  std::string lockName(elementName.View());
  lockName += "Locks";
  settings_.clear();
  locks_.clear();
  for (const XMLElement& child : parent.GetChildren()) {
    if (child.GetName().View() == elementName.View())
      settings_.push_back(child);
    else if (child.GetName().View() == lockName)
      locks_.push_back(child);
  }
}

void ActionSettings::WriteXML(XMLWriter& writer, UTF8Ref elementName) const {
  std::string lockName(elementName.View());
  lockName += "Locks";
  for (const XMLElement& element : settings_) {
    writer.StartElement(elementName);
    WriteContent(writer, element);
    writer.EndElement();
  }
  for (const XMLElement& element : locks_) {
    writer.StartElement(UTF8Ref(lockName));
    WriteContent(writer, element);
    writer.EndElement();
  }
}
