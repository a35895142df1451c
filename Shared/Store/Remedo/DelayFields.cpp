#include "Shared/Store/Remedo/DelayFields.h"

#include "Shared/Portable/Dates/XMLDuration.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/ForEachChildElement.h"

void DelayFields::ReadXML(const XMLElement& element) {
  std::optional<std::int64_t> delay;
  ForEachChildElement(element, "Delay", [&](const XMLElement& child) { delay = ParseXMLDuration(child.GetText()); });
  delay_ = delay;
}

void DelayFields::WriteXML(XMLWriter& writer) const {
  if (!delay_) return;
  writer.StartElement("Delay").WriteText(FormatXMLDuration(*delay_)).EndElement();
}

void ReadDelayFields(const DatabaseObject& object, DelayFields& fields) {
  for (const ContentField& field : object.Fields) {
    if (field.Name.View() == "Delay") {
      fields.SetDelay(ParseTimeInterval(field.Contents));
      return;
    }
  }
  fields.SetDelay(std::nullopt);
}

void WriteDelayFields(const DelayFields& fields, DatabaseObject& object) {
  if (const auto& delay = fields.GetDelay()) object.SetField("Delay", FormatTimeInterval(*delay).Ref());
}
