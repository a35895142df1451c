#include "Shared/Store/ContentItems/ContentItemXML.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/XMLDates.h"
#include "Shared/Portable/Dates/XMLDuration.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/Baselines/BaselineComponentXML.h"
#include "Shared/Store/ForEachChildElement.h"
#include "Shared/Store/Remedo/ORVRemedo.h"
#include "Shared/Store/SearchDefinitionXML.h"

namespace {

constexpr char ModificationTimeName[] = "x-remedo-modification-time";

// Every child of that name in document order: the last one's text stays.
void ReadLastChildText(const XMLElement& element, UTF8Ref name, AutoUString<UTF8>& text) {
  ForEachChildElement(element, name, [&](const XMLElement& child) { text.Assign(child.GetText()); });
}

void ReadLastChildBool(const XMLElement& element, UTF8Ref name, bool& value) {
  ForEachChildElement(element, name, [&](const XMLElement& child) { value = child.GetTextAsBool(); });
}

void WriteTextElement(XMLWriter& writer, const char* name, UTF8Ref text) {
  writer.StartElement(name).WriteTextOrCDATA(text).EndElement();
}

void ReadWizardData(const XMLElement& element, std::optional<WizardData>& wizard) {
  if (!element.HasChild("WizardData")) {
    wizard.reset();
    return;
  }
  WizardData data;
  ForEachChildElement(element, "WizardData", [&](const XMLElement& child) {
    ReadLastChildText(child, "Name", data.Name);
    ReadLastChildText(child, "DataStore", data.DataStore);
    ReadLastChildText(child, "StartURL", data.StartURL);
    ReadLastChildBool(child, "SkipUI", data.SkipUI);
  });
  wizard = std::move(data);
}

void WriteWizardData(XMLWriter& writer, const WizardData& wizard) {
  writer.StartElement("WizardData");
  WriteTextElement(writer, "Name", wizard.Name);
  WriteTextElement(writer, "DataStore", wizard.DataStore);
  WriteTextElement(writer, "StartURL", wizard.StartURL);
  writer.StartElement("SkipUI").WriteBool(wizard.SkipUI).EndElement();
  writer.EndElement();
}

void ReadDownloadSize(const XMLElement& element, std::optional<std::uint64_t>& size) {
  std::optional<std::uint64_t> value;
  ForEachChildElement(element, "DownloadSize",
                      [&](const XMLElement& child) { value = ParseUnsigned64(child.GetText()); });
  size = value;
}

// The year from bytes 1-4, the month from 6-7, the day from 9-10; a shorter
// text is refused by the date reader.
void ReadSourceReleaseDate(const XMLElement& element, std::optional<Date>& date) {
  std::optional<Date> value;
  ForEachChildElement(element, "SourceReleaseDate",
                      [&](const XMLElement& child) { value = ParseXMLDate(child.GetText()); });
  date = value;
}

void ReadDomain(const XMLElement& element, ORVRemedo& item) {
  ForEachChildElement(element, "Domain", [&](const XMLElement& child) { item.SetDomain(ParseDomainID(child.GetText())); });
}

void WriteDomain(XMLWriter& writer, std::uint32_t domain) {
  if (domain == 0) return;
  writer.StartElement("Domain").WriteText(FourCharCodeToText(domain)).EndElement();
}

void ReadDescription(const XMLElement& element, ORVRemedo& item) {
  ForEachChildElement(element, "Description",
                      [&](const XMLElement& child) { item.SetDescription(CompressedUTF8String(child.GetText())); });
}

void ReadComputerGroupRule(const XMLElement& element, ORVRemedo& item) {
  SearchDefinition definition;
  ReadLastChildBool(element, "JoinByIntersection", definition.joinByIntersection);
  ReadSearchComponentElements(element, definition.components);
  item.SetAutoGroup(UTF8Ref(), definition);
}

// A manual group has no rule: it is written as a union of no components.
void WriteComputerGroupRule(XMLWriter& writer, const ORVRemedo& item) {
  const bool automatic = item.TargetingMethod() == ByAutoGroup;
  const bool join = automatic && item.GetGroupDefinition().joinByIntersection;
  writer.StartElement("JoinByIntersection").WriteBool(join).EndElement();
  if (automatic) WriteSearchComponentElements(writer, item.GetGroupDefinition().components);
}

void ReadBaselineParts(const XMLElement& element, ORVRemedo& item) {
  ReadBaselineComponentCollectionElements(element, item.Components());
  if (element.HasChild("Settings")) {
    ActionSettings settings;
    settings.ReadXML(element, "Settings");
    item.BaselineSettings() = std::move(settings);
  } else {
    item.BaselineSettings().reset();
  }
}

}  // namespace

void ReadAnalysisProperty(const XMLElement& element, AnalysisProperty& property) {
  property.ID = ParseUnsigned32(element.GetAttribute("ID"));
  property.Name.Assign(element.GetAttribute("Name"));
  if (element.HasAttribute("EvaluationPeriod"))
    property.EvaluationPeriod = ParseXMLDuration(element.GetAttribute("EvaluationPeriod"));
  if (element.HasAttribute("KeepStatistics")) {
    const UTF8Ref keep = element.GetAttribute("KeepStatistics");
    property.KeepStatistics = keep.View() != "false" && keep.View() != "0";
  }
  property.Relevance.Assign(element.GetText());
}

void WriteAnalysisProperty(XMLWriter& writer, const AnalysisProperty& property) {
  writer.WriteAttribute("Name", property.Name);
  writer.WriteAttribute("ID", FormatDecimalU32(property.ID, 1));
  if (property.EvaluationPeriod) writer.WriteAttribute("EvaluationPeriod", FormatXMLDuration(*property.EvaluationPeriod));
  if (property.KeepStatistics) writer.WriteAttribute("KeepStatistics", "true");
  writer.WriteTextOrCDATA(property.Relevance);
}

void ReadContentItemFields(ORVRemedo& item, const XMLElement& element, ContentType kind) {
  AutoUString<UTF8> title(item.GetTitle());
  ReadLastChildText(element, "Title", title);
  item.SetTitle(title);
  const bool group = kind == ContentType::ComputerGroup;
  if (!group) {
    ReadDescription(element, item);
    item.ReadRelevanceElements(element);
    ReadOptionalChildText(element, "Category", item.Category());
    ReadWizardData(element, item.WizardData());
    ReadDownloadSize(element, item.DownloadSize());
    ReadOptionalChildText(element, "Source", item.Source());
    ReadOptionalChildText(element, "SourceID", item.SourceID());
    ReadSourceReleaseDate(element, item.SourceReleaseDate());
    ReadOptionalChildText(element, "SourceSeverity", item.SourceSeverity());
    ReadOptionalChildText(element, "CVENames", item.CVENames());
    ReadOptionalChildText(element, "SANSID", item.SANSID());
  }
  ReadDomain(element, item);
  item.DelayFields::ReadXML(element);

  switch (kind) {
  case ContentType::Remedo:
  case ContentType::Task:
    return;
  case ContentType::Baseline:
    ReadBaselineParts(element, item);
    return;
  case ContentType::Analysis:
    ForEachChildElement(element, "Property", [&](const XMLElement& child) {
      AnalysisProperty property;
      ReadAnalysisProperty(child, property);
      item.GetAnalysisProperties().push_back(std::move(property));
    });
    return;
  case ContentType::ComputerGroup:
    ReadComputerGroupRule(element, item);
    return;
  }
}

void WriteContentItemFields(const ORVRemedo& item, XMLWriter& writer, ContentType kind) {
  WriteTextElement(writer, "Title", item.GetTitle());
  const bool group = kind == ContentType::ComputerGroup;
  if (!group) {
    writer.StartElement("Description").WriteTextOrCDATA(item.GetDescription().GetText()).EndElement();
    item.WriteRelevanceElements(writer);
    WriteOptionalTextElement(writer, "Category", item.Category());
    if (item.WizardData()) WriteWizardData(writer, *item.WizardData());
    if (item.DownloadSize())
      writer.StartElement("DownloadSize").WriteText(FormatDecimalU64(*item.DownloadSize(), 1)).EndElement();
    WriteOptionalTextElement(writer, "Source", item.Source());
    WriteOptionalTextElement(writer, "SourceID", item.SourceID());
    if (item.SourceReleaseDate())
      writer.StartElement("SourceReleaseDate").WriteText(FormatXMLDate(*item.SourceReleaseDate())).EndElement();
    WriteOptionalTextElement(writer, "SourceSeverity", item.SourceSeverity());
    WriteOptionalTextElement(writer, "CVENames", item.CVENames());
    WriteOptionalTextElement(writer, "SANSID", item.SANSID());
    WriteMIMEFieldElements(writer, item);
  }
  WriteDomain(writer, item.GetDomain());
  item.DelayFields::WriteXML(writer);

  switch (kind) {
  case ContentType::Remedo:
  case ContentType::Task:
    WriteRemedoActionElements(writer, item);
    return;
  case ContentType::Baseline:
    WriteBaselineComponentCollectionElement(writer, item.Components());
    if (item.BaselineSettings()) item.BaselineSettings()->WriteXML(writer, "Settings");
    return;
  case ContentType::Analysis:
    for (const AnalysisProperty& property : item.GetAnalysisProperties()) {
      writer.StartElement("Property");
      WriteAnalysisProperty(writer, property);
      writer.EndElement();
    }
    return;
  case ContentType::ComputerGroup:
    WriteComputerGroupRule(writer, item);
    return;
  }
}

void ReadContentItemElement(const XMLElement& element, ORVRemedo& item) {
  const ContentType kind = ParseContentTypeName(element.GetName().Ref());
  item.SetContentType(kind);
  ReadContentItemFields(item, element, kind);
  if (kind == ContentType::ComputerGroup) return;
  ReadMIMEFieldElements(element, item);
  if (kind == ContentType::Remedo || kind == ContentType::Task) ReadRemedoActionElements(element, item);
}

void WriteContentItemElement(XMLWriter& writer, const ORVRemedo& item) {
  writer.StartElement(ContentTypeName(item.GetContentType()));
  WriteContentItemFields(item, writer, item.GetContentType());
  writer.EndElement();
}

void ReadMIMEFieldElements(const XMLElement& element, ORVRemedo& item) {
  ForEachChildElement(element, "MIMEField", [&](const XMLElement& field) {
    AutoUString<UTF8> name;
    AutoUString<UTF8> value;
    ReadLastChildText(field, "Name", name);
    ReadLastChildText(field, "Value", value);
    if (name.View() == ModificationTimeName)
      item.ModificationTime() = ParseDateTime(value.Ref());
    else
      item.MIMEFields()[name.ToStdString()] = value.ToStdString();
  });
}

void WriteMIMEFieldElements(XMLWriter& writer, const ORVRemedo& item) {
  const auto writeField = [&](UTF8Ref name, UTF8Ref value) {
    writer.StartElement("MIMEField");
    WriteTextElement(writer, "Name", name);
    WriteTextElement(writer, "Value", value);
    writer.EndElement();
  };
  for (const auto& [name, value] : item.MIMEFields()) writeField(UTF8Ref(name), UTF8Ref(value));
  if (item.ModificationTime()) writeField(ModificationTimeName, FormatDateTime(*item.ModificationTime()).Ref());
}

void ReadRemedoActionElements(const XMLElement& element, ORVRemedo& item) {
  AutoUString<UTF8> defaultID;
  bool first = true;
  ForEachChildElement(element, "DefaultAction", [&](const XMLElement& child) {
    RemedoAction action;
    ReadRemedoAction(child, action);
    if (first) defaultID = action.ID;
    first = false;
    item.Actions().push_back(std::move(action));
  });
  item.SetDefaultActionID(defaultID);
  ForEachChildElement(element, "Action", [&](const XMLElement& child) {
    RemedoAction action;
    ReadRemedoAction(child, action);
    item.Actions().push_back(std::move(action));
  });
}

void WriteRemedoActionElements(XMLWriter& writer, const ORVRemedo& item) {
  const auto isDefault = [&](const RemedoAction& action) { return action.ID.View() == item.GetDefaultActionID().View(); };
  for (const RemedoAction& action : item.Actions()) {
    if (!isDefault(action)) continue;
    writer.StartElement("DefaultAction");
    WriteRemedoAction(writer, action);
    writer.EndElement();
  }
  for (const RemedoAction& action : item.Actions()) {
    if (isDefault(action)) continue;
    writer.StartElement("Action");
    WriteRemedoAction(writer, action);
    writer.EndElement();
  }
}
