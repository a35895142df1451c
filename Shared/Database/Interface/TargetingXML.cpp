#include "Shared/Database/Interface/TargetingXML.h"

#include "Shared/Database/Interface/TargetingFields.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/SearchDefinitionXML.h"

#include <memory>
#include <set>

namespace {

bool NameIs(const XMLElement& element, const char* name) {
  return element.GetName().Ref() == UTF8Ref(std::string_view(name));
}

AutoUString<UTF8> FirstChildText(const XMLElement& element, const char* name) {
  for (const XMLElement& child : element.GetChildren())
    if (NameIs(child, name)) return child.GetTextCopy();
  return AutoUString<UTF8>();
}

void RefuseIf(bool otherMethodSeen) {
  if (otherMethodSeen) throw MixedTargetingMethods();
}

}  // namespace

MixedTargetingMethods::MixedTargetingMethods()
    : ExceptionPL(GetFormatOverrideContext().GetOverride("The imput XML contains more than one targeting method.")) {}

void ReadTargetingXML(const XMLElement& element, TargetingFields& targeting) {
  ComputerNameSet names;
  std::set<std::uint32_t> ids;
  std::vector<AutoUString<UTF8>> relevances;
  ComputerGroupMap groups;
  for (const XMLElement& child : element.GetChildren()) {
    if (NameIs(child, "ComputerName")) {
      RefuseIf(!ids.empty() || !relevances.empty() || !groups.empty());
      names.insert(child.GetTextCopy());
    } else if (NameIs(child, "ComputerID")) {
      RefuseIf(!names.empty() || !relevances.empty() || !groups.empty());
      ids.insert(ParseUnsigned32(child.GetText()));
    } else if (NameIs(child, "CustomRelevance")) {
      RefuseIf(!names.empty() || !ids.empty() || !groups.empty());
      relevances.push_back(child.GetTextCopy());
    } else if (NameIs(child, "ComputerGroup")) {
      RefuseIf(!names.empty() || !ids.empty() || !relevances.empty());
      AutoUString<UTF8> name = FirstChildText(child, "Name");
      AutoUString<UTF8> site = FirstChildText(child, "SiteName");
      if (!name.Ref().Empty() && !site.Ref().Empty()) groups.insert_or_assign(std::move(name), std::move(site));
    } else if (NameIs(child, "AllComputers")) {
      if (child.GetText() == UTF8Ref("1")) {
        targeting.SetAllComputers();
        return;
      }
    }
  }
  if (!names.empty()) targeting.SetTargetNames(names);
  else if (!ids.empty()) targeting.SetTargetIDs(ids);
  else if (!relevances.empty()) targeting.SetCustomRelevances(relevances);
  else if (!groups.empty()) targeting.SetTargetGroups(groups);
}

void WriteTargetingXML(XMLWriter& writer, const TargetingFields& targeting) {
  switch (targeting.TargetingMethod()) {
  case ByComputerID:
    for (std::uint32_t id : targeting.GetTargetIDs())
      writer.StartElement("ComputerID").WriteText(FormatDecimalU32(id, 1).Ref()).EndElement();
    break;
  case ByComputerName:
    for (const AutoUString<UTF8>& name :
         static_cast<const NameSetTargetingData*>(targeting.GetTargetingData())->names)
      writer.StartElement("ComputerName").WriteTextOrCDATA(name.Ref()).EndElement();
    break;
  case ByRelevance: {
    const PendingFieldText relevance = targeting.GetTargetRelevance();
    writer.StartElement("CustomRelevance").WriteTextOrCDATA(relevance.Ref()).EndElement();
    break;
  }
  case ByGroupSet:
    for (const auto& [name, site] : static_cast<const GroupSetTargetingData*>(targeting.GetTargetingData())->groups)
      WriteComputerGroupXML(writer, name.Ref(), site.Ref());
    break;
  case ByProperty:
    if (targeting.IsAllComputers()) writer.StartElement("AllComputers").WriteText("1").EndElement();
    break;
  case ByAutoGroup:
  case Untargeted:
    break;
  }
}

void WriteComputerGroupXML(XMLWriter& writer, UTF8Ref groupName, UTF8Ref siteName) {
  writer.SetLineBreakEscaping(true);
  writer.StartElement("ComputerGroup");
  writer.StartElement("Name").WriteText(groupName).EndElement();
  writer.StartElement("SiteName").WriteText(siteName).EndElement();
  writer.EndElement();
}

void ReadGroupRelevanceElements(const XMLElement& element, std::optional<SearchDefinition>& definition) {
  for (const XMLElement& child : element.GetChildren()) {
    if (!NameIs(child, "GroupRelevance")) continue;
    if (!definition) definition.emplace();
    ReadSearchDefinitionElement(child, *definition);
  }
}

void GetChildTexts(const XMLElement& element, UTF8Ref name, std::vector<CompressedUTF8String>& texts) {
  for (const XMLElement& child : element.GetChildren())
    if (child.GetName().Ref() == name) texts.emplace_back(child.GetText());
}

void WriteTextElements(XMLWriter& writer, UTF8Ref name, const std::vector<CompressedUTF8String>& texts) {
  for (const CompressedUTF8String& text : texts)
    writer.StartElement(name).WriteTextOrCDATA(text.GetText().Ref()).EndElement();
}

void TargetingFields::ReadRelevanceElements(const XMLElement& element) {
  std::optional<SearchDefinition> definition;
  ReadGroupRelevanceElements(element, definition);
  if (definition) {
    SetAutoGroup(UTF8Ref(), *definition);
    return;
  }
  auto data = std::make_shared<RelevanceTargetingData>();
  GetChildTexts(element, "Relevance", data->customRelevances);
  Install(ByRelevance, std::move(data));
}

void TargetingFields::WriteRelevanceElements(XMLWriter& writer) const {
  switch (method_) {
  case ByAutoGroup:
    writer.StartElement("GroupRelevance");
    WriteSearchDefinitionElement(writer, GetGroupDefinition());
    writer.EndElement();
    return;
  case ByProperty: {
    const PendingFieldText relevance = GetTargetRelevance();
    writer.StartElement("Relevance").WriteTextOrCDATA(relevance.Ref()).EndElement();
    return;
  }
  default:
    ORV_REQUIRE(TargetingMethod() == ByRelevance);
    WriteTextElements(writer, "Relevance", GetParentRelevances());
    WriteTextElements(writer, "Relevance", GetCustomRelevances());
  }
}
