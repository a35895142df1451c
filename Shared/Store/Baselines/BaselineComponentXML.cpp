#include "Shared/Store/Baselines/BaselineComponentXML.h"

#include "Shared/Portable/Dates/XMLDuration.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/ForEachChildElement.h"

#include <memory>
#include <utility>

namespace {

[[noreturn]] void ThrowSourceLinkError(UTF8Ref message) {
  throw BaselineComponent::CreationFromSourceLinkOnlyError(FormatUString(LookUpFormatOverride(message)).Ref());
}

// The link is taken whole or not at all. The URL must be ASCII as the
// attribute gives it, so no character can slip through a code-page
// substitution; the ID must be a plain decimal number.
void ReadSourceLink(const XMLElement& element, BaselineComponent& component) {
  if (!element.HasAttribute("SourceID") || !element.HasAttribute("SourceSiteURL")) return;
  AutoUString<UTF8> url = MakeURLText(element.GetAttribute("SourceSiteURL").AsData());
  const std::uint32_t id = ParseUnsigned32(element.GetAttribute("SourceID"));
  component.SourceSiteURL = std::move(url);
  component.SourceID = id;
}

void NumberComponents(std::vector<BaselineComponent>& components, std::int32_t& next) {
  for (BaselineComponent& component : components) component.Index = next++;
}

void WriteTextElement(XMLWriter& writer, const char* name, UTF8Ref text) {
  writer.StartElement(name).WriteTextOrCDATA(text).EndElement();
}

}  // namespace

void ReadBaselineComponentGroup(const XMLElement& element, BaselineComponentGroup& group) {
  if (element.HasAttribute("Name")) group.Name.Assign(element.GetAttribute("Name"));
  ReadBaselineComponents(element, group.Components);
  std::int32_t next = 0;
  NumberComponents(group.Components, next);
}

void WriteBaselineComponentGroup(XMLWriter& writer, const BaselineComponentGroup& group) {
  if (!group.Name.Empty()) writer.WriteAttribute("Name", group.Name);
  for (const BaselineComponent& component : group.Components) {
    writer.StartElement("BaselineComponent");
    WriteBaselineComponent(writer, component);
    writer.EndElement();
  }
}

void ReadBaselineComponents(const XMLElement& groupElement, std::vector<BaselineComponent>& components) {
  ForEachChildElement(groupElement, "BaselineComponent", [&](const XMLElement& element) {
    BaselineComponent component;
    if (!element.GetChildren().empty())
      ReadBaselineComponent(element, component);
    else
      ReadBaselineComponentSourceLink(element, component);
    component.IncludeInRelevance = element.GetAttribute("IncludeInRelevance").View() == "true";
    components.push_back(std::move(component));
  });
}

void ReadBaselineComponent(const XMLElement& element, BaselineComponent& component) {
  ReadSourceLink(element, component);
  ForEachChildElement(element, "Relevance",
                      [&](const XMLElement& child) { component.Relevance.Assign(child.GetText()); });
  component.Delay.reset();
  ForEachChildElement(element, "Delay",
                      [&](const XMLElement& child) { component.Delay = ParseXMLDuration(child.GetText()); });
  if (element.HasAttribute("ActionName")) {
    BaselineComponentAction action;
    action.ActionName.Assign(element.GetAttribute("ActionName"));
    ForEachChildElement(element, "ActionScript", [&](const XMLElement& script) { action.Script.ReadXML(script); });
    if (element.HasChild("SuccessCriteria")) {
      SuccessCriteria criteria;
      criteria.ReadXML(element, "SuccessCriteria");
      action.SuccessCriteria = std::move(criteria);
    }
    component.Action = std::move(action);
  } else {
    component.Action.reset();
  }
  component.Name.Assign(element.GetAttribute("Name"));
}

void ReadBaselineComponentSourceLink(const XMLElement& element, BaselineComponent& component) {
  if (element.HasAttribute("Name"))
    ThrowSourceLinkError("A baseline component cannot have its name specified if its other contents are not "
                         "specified.");
  if (!element.HasAttribute("SourceID") || !element.HasAttribute("SourceSiteURL"))
    throw BaselineComponent::CreationFromSourceLinkOnlyError();
  BaselineComponent linked;
  if (element.HasAttribute("ActionName")) linked.SourceActionName.emplace(element.GetAttribute("ActionName"));
  ReadSourceLink(element, linked);
  linked.Index = component.Index;
  linked.PendingFillFromSource = 1;
  component = std::move(linked);
}

void WriteBaselineComponent(XMLWriter& writer, const BaselineComponent& component) {
  writer.WriteAttribute("Name", component.Name);
  writer.WriteAttribute("IncludeInRelevance", component.IncludeInRelevance ? UTF8Ref("true") : UTF8Ref("false"));
  if (component.HasSourceLink()) {
    writer.WriteAttribute("SourceSiteURL", *component.SourceSiteURL);
    writer.WriteAttribute("SourceID", FormatDecimalU32(*component.SourceID, 1).Ref());
  }
  if (component.SyncStatus) writer.WriteAttribute("SyncStatus", BaselineSyncStatusText(*component.SyncStatus));
  if (component.Action) {
    const BaselineComponentAction& action = *component.Action;
    writer.WriteAttribute("ActionName", action.ActionName);
    writer.StartElement("ActionScript");
    action.Script.WriteXML(writer);
    writer.EndElement();
    if (action.SuccessCriteria) action.SuccessCriteria->WriteXML(writer, "SuccessCriteria");
  }
  WriteTextElement(writer, "Relevance", component.Relevance);
  if (component.Delay) WriteTextElement(writer, "Delay", FormatXMLDuration(*component.Delay));
}

void ReadBaselineComponentCollectionElements(const XMLElement& contentElement,
                                             BaselineComponentCollection& collection) {
  ForEachChildElement(contentElement, "BaselineComponentCollection", [&](const XMLElement& collectionElement) {
    ForEachChildElement(collectionElement, "BaselineComponentGroup", [&](const XMLElement& groupElement) {
      BaselineComponentGroup group;
      ReadBaselineComponentGroup(groupElement, group);
      collection.push_back(std::move(group));
    });
  });
}

void WriteBaselineComponentCollectionElement(XMLWriter& writer, const BaselineComponentCollection& collection) {
  writer.StartElement("BaselineComponentCollection");
  for (const BaselineComponentGroup& group : collection) {
    writer.StartElement("BaselineComponentGroup");
    WriteBaselineComponentGroup(writer, group);
    writer.EndElement();
  }
  writer.EndElement();
}

AutoUString<UTF8> FormatBaselineComponentCollection(const BaselineComponentCollection& groups) {
  AutoUString<UTF8> document;
  UStringReceiver<AutoUString<UTF8>> receiver(document);
  XMLWriter writer(receiver, XMLLayout::Indented);
  writer.SetLineBreakEscaping(true);
  writer.StartDocument();
  WriteBaselineComponentCollectionElement(writer, groups);
  writer.Finish(true);
  return document;
}

BaselineComponentCollection ParseBaselineComponentCollection(UTF8Ref text) {
  const std::unique_ptr<XMLElement> root = ParseXMLDocumentRapid(text);
  if (root->GetName().Ref() != UTF8Ref("BaselineComponentCollection")) throw InvalidBaselineComponentCollectionXML();
  BaselineComponentCollection groups;
  ForEachChildElement(*root, "BaselineComponentGroup", [&](const XMLElement& element) {
    BaselineComponentGroup group;
    ReadBaselineComponentGroup(element, group);
    groups.push_back(std::move(group));
  });
  std::int32_t next = 0;
  for (BaselineComponentGroup& group : groups) NumberComponents(group.Components, next);
  return groups;
}
