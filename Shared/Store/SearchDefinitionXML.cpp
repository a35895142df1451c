#include "Shared/Store/SearchDefinitionXML.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLTreeParser.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <array>
#include <string>
#include <memory>

namespace {

constexpr SearchFilterType SiteFilterType = 10;

constexpr std::array<const char*, 13> FilterTypeNames = {
    "Computer Group", "Action", "Computer", "Remedo", "Task", "Analysis", "Baseline",
    "Computer Group Search", "User", "Unmanaged Asset", "Site", "Wizard", "Role"};

constexpr std::array<const char*, 8> ComparisonNames = {"Contains", "DoesNotContain", "Equals", "DoesNotEqual",
                                                       "IsTrue", "IsFalse", "IsMember", "IsNotMember"};

UTF8Ref NameRef(const char* name) noexcept { return UTF8Ref(name, name + std::char_traits<char>::length(name)); }

// Kinds from this unsigned value up are the negative kinds -12 to -1.
constexpr std::uint32_t FirstNegativeKind = 4294967284u;

// The comparison named among the values first..last, else 0.
std::uint32_t ComparisonFromName(UTF8Ref name, std::uint32_t first, std::uint32_t last) noexcept {
  for (std::uint32_t c = first; c <= last; ++c)
    if (name == NameRef(ComparisonNames[c])) return c;
  return 0;
}

void WriteComparisonName(XMLWriter& writer, std::uint32_t comparison, std::uint32_t first, std::uint32_t last) {
  if (comparison >= first && comparison <= last) writer.WriteAttribute("Comparison", NameRef(ComparisonNames[comparison]));
}

std::uint32_t AttributeNumber(const XMLElement& element, const char* name) noexcept {
  return element.HasAttribute(name) ? ParseUnsigned32OrDefault(element.GetAttribute(name), 0) : 0;
}

SearchComponent ReadComponent(const XMLElement& element) {
  SearchComponent component;
  UTF8Ref capabilityID, comparisonID, comparison;
  for (const auto& [name, value] : element.GetAttributes()) {
    const UTF8Ref n = name.Ref();
    if (n == UTF8Ref("CapabilityID")) capabilityID = value.Ref();
    else if (n == UTF8Ref("ComparisonID")) comparisonID = value.Ref();
    else if (n == UTF8Ref("Comparison")) comparison = value.Ref();
    else if (n == UTF8Ref("PropertyName")) component.propertyName.Assign(value.Ref());
    else if (n == UTF8Ref("GroupName")) component.searchText.Assign(value.Ref());
    else if (n == UTF8Ref("CapabilityName")) component.capabilityName.Assign(value.Ref());
  }
  for (const XMLElement& child : element.GetChildren()) {
    if (child.GetName().Ref() == UTF8Ref("SearchText")) component.searchText = child.GetTextCopy();
    else if (child.GetName().Ref() == UTF8Ref("Relevance")) component.relevance = child.GetTextCopy();
  }
  const UTF8Ref elementName = element.GetName().Ref();
  if (elementName == UTF8Ref("SearchComponentRelevance")) {
    component.kind = KindRelevance;
    component.comparison = ComparisonFromName(comparison, ComparisonIsTrue, ComparisonIsFalse);
  } else if (elementName == UTF8Ref("SearchComponentPropertyReference")) {
    component.kind = KindPropertyReference;
    component.comparison = ComparisonFromName(comparison, ComparisonContains, ComparisonDoesNotEqual);
  } else if (elementName == UTF8Ref("SearchComponentGroupReference")) {
    component.kind = KindGroupReference;
    component.comparison = ComparisonFromName(comparison, ComparisonIsMember, ComparisonIsNotMember);
  } else {
    if (!capabilityID.Empty()) {
      const std::uint32_t a = ParseUnsigned32OrDefault(capabilityID, 0);
      if (a < FirstNegativeKind) {
        component.kind = KindAnalysisID;
        component.analysisID = a;
      } else {
        component.kind = static_cast<std::int32_t>(a);
      }
    } else {
      for (const XMLElement& child : element.GetChildren()) {
        if (child.GetName().Ref() != UTF8Ref("Capability")) continue;
        component.kind = static_cast<std::int32_t>(AttributeNumber(child, "IntegerID"));
        component.siteID = component.kind == KindPropertyID ? AttributeNumber(child, "SiteID") : 0;
        component.analysisID = component.kind == KindPropertyID || component.kind == KindAnalysisID
                                   ? AttributeNumber(child, "AnalysisID")
                                   : 0;
        component.propertyID = component.kind == KindPropertyID ? AttributeNumber(child, "PropertyID") : 0;
      }
    }
    component.comparison = ParseUnsigned32OrDefault(comparisonID, 0);
    component.searchNumber = ParseUnsigned32OrDefault(component.searchText.Ref(), 0);
  }
  return component;
}

void WriteTextChild(XMLWriter& writer, const char* name, UTF8Ref text) {
  writer.StartElement(name).WriteText(text).EndElement();
}

void WriteRelevanceChild(XMLWriter& writer, UTF8Ref relevance) {
  writer.StartElement("Relevance").WriteTextOrCDATA(relevance).EndElement();
}

void WriteComponent(XMLWriter& writer, const SearchComponent& c) {
  switch (c.kind) {
    case KindGroupReference:
      writer.StartElement("SearchComponentGroupReference").WriteAttribute("GroupName", c.searchText.Ref());
      WriteComparisonName(writer, c.comparison, ComparisonIsMember, ComparisonIsNotMember);
      break;
    case KindPropertyReference:
      writer.StartElement("SearchComponentPropertyReference").WriteAttribute("PropertyName", c.propertyName.Ref());
      WriteComparisonName(writer, c.comparison, ComparisonContains, ComparisonDoesNotEqual);
      WriteTextChild(writer, "SearchText", c.searchText.Ref());
      WriteRelevanceChild(writer, c.relevance.Ref());
      break;
    case KindRelevance:
      writer.StartElement("SearchComponentRelevance");
      WriteComparisonName(writer, c.comparison, ComparisonIsTrue, ComparisonIsFalse);
      WriteRelevanceChild(writer, c.relevance.Ref());
      break;
    default: {
      writer.StartElement("SearchComponent").WriteAttribute("ComparisonID", FormatDecimalU32(c.comparison, 1).Ref());
      if (c.kind == KindAnalysisID || c.kind == KindPropertyID) writer.WriteAttribute("PropertyName", c.propertyName.Ref());
      writer.StartElement("Capability")
          .WriteAttribute("IntegerID", FormatDecimalU32(static_cast<std::uint32_t>(c.kind), 1).Ref());
      if (c.kind == KindPropertyID) writer.WriteAttribute("SiteID", FormatDecimalU32(c.siteID, 1).Ref());
      if (c.kind == KindPropertyID || c.kind == KindAnalysisID)
        writer.WriteAttribute("AnalysisID", FormatDecimalU32(c.analysisID, 1).Ref());
      if (c.kind == KindPropertyID) writer.WriteAttribute("PropertyID", FormatDecimalU32(c.propertyID, 1).Ref());
      writer.EndElement();
      WriteTextChild(writer, "SearchText", c.searchText.Ref());
      WriteRelevanceChild(writer, c.relevance.Ref());
      break;
    }
  }
  writer.EndElement();
}

}  // namespace

AutoUString<UTF8> FourCharCodeToText(std::uint32_t code) {
  AutoUString<UTF8> text;
  if (code == 0) return text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<unsigned char>(code >> shift);
    if (byte >= 128) return AutoUString<UTF8>();
    text.Append(static_cast<char>(byte));
  }
  return text;
}

std::uint32_t ParseDomainID(UTF8Ref text) noexcept {
  if (text.Length() != 4) return 0;
  std::uint32_t value = 0;
  for (const char* p = text.begin; p != text.end; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= 128) return 0;
    value = (value << 8) | byte;
  }
  return value;
}

SearchFilterType SearchFilterTypeFromName(UTF8Ref name) {
  for (SearchFilterType type = 0; type < FilterTypeNames.size(); ++type) {
    if (name == NameRef(FilterTypeNames[type])) return type;
  }
  throw InvalidSearchFilterType();
}

UTF8Ref SearchFilterTypeName(SearchFilterType type) {
  if (type >= FilterTypeNames.size() || type == SiteFilterType) throw InvalidSearchFilterType();
  return NameRef(FilterTypeNames[type]);
}

SearchDefinition ParseSearchDefinitionXML(UTF8Ref text) {
  XMLTreeParser tree;
  ParseXMLRapid(text, tree);
  if (!tree.HasRoot()) throw InvalidSearchDefinitionXML();
  const std::unique_ptr<XMLElement> root = tree.TakeRoot();
  if (root->GetName().Ref() != UTF8Ref("SearchFilter")) throw InvalidSearchDefinitionXML();
  SearchDefinition definition;
  definition.type = SearchFilterTypeFromName(root->GetAttribute("SearchType"));
  ReadSearchDefinitionElement(*root, definition);
  return definition;
}

AutoUString<UTF8> SearchDefinitionToXML(const SearchDefinition& definition) {
  const UTF8Ref typeName = SearchFilterTypeName(definition.type);
  AutoUString<UTF8> document;
  UStringReceiver<AutoUString<UTF8>> receiver(document);
  XMLWriter writer(receiver, XMLLayout::Indented);
  writer.StartDocument();
  writer.StartElement("SearchFilter").WriteAttribute("SearchType", typeName);
  WriteSearchDefinitionElement(writer, definition);
  writer.EndElement();
  writer.Finish();
  return document;
}

void ReadSearchDefinitionElement(const XMLElement& element, SearchDefinition& definition) {
  definition.joinByIntersection =
      element.HasAttribute("JoinByIntersection") && element.GetAttribute("JoinByIntersection") == UTF8Ref("true");
  if (element.HasAttribute("DomainID")) definition.domainID = ParseDomainID(element.GetAttribute("DomainID"));
  ReadSearchComponentElements(element, definition.components);
}

void WriteSearchDefinitionElement(XMLWriter& writer, const SearchDefinition& definition) {
  writer.WriteAttribute("JoinByIntersection", definition.joinByIntersection ? UTF8Ref("true") : UTF8Ref("false"));
  if (definition.domainID) writer.WriteAttribute("DomainID", FourCharCodeToText(*definition.domainID).Ref());
  WriteSearchComponentElements(writer, definition.components);
}

void ReadSearchComponentElements(const XMLElement& element, std::vector<SearchComponent>& components) {
  for (const XMLElement& child : element.GetChildren()) {
    const UTF8Ref name = child.GetName().Ref();
    if (name == UTF8Ref("SearchComponentGroupReference") || name == UTF8Ref("SearchComponentPropertyReference") ||
        name == UTF8Ref("SearchComponentRelevance") || name == UTF8Ref("SearchComponent"))
      components.push_back(ReadComponent(child));
  }
}

void WriteSearchComponentElements(XMLWriter& writer, const std::vector<SearchComponent>& components) {
  for (const SearchComponent& component : components) WriteComponent(writer, component);
}

SearchDefinition MakeSearchDefinitionByReference(const SearchDefinition& definition) {
  SearchDefinition copy = definition;
  for (SearchComponent& c : copy.components) {
    if (c.kind == KindGroupName) c.kind = KindGroupReference;
    else if (c.kind == KindAnalysisID || c.kind == KindPropertyID) c.kind = KindPropertyReference;
    else continue;
    c.siteID = c.analysisID = c.propertyID = 0;
  }
  return copy;
}
