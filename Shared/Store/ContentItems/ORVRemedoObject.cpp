#include "Shared/Store/ContentItems/ORVRemedoObject.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Numbers/ByteSize.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Sites/Descriptions/ContentDescription.h"
#include "Shared/Sites/Verification/TextfieldsHash.h"
#include "Shared/Store/ActionDescriptionLink.h"
#include "Shared/Store/Baselines/BaselineComponentXML.h"
#include "Shared/Store/ContentField.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Store/ContentItems/AnalysisTemplateReceiver.h"
#include "Shared/Store/ContentItems/ContentActionFields.h"
#include "Shared/Store/ContentItems/SourceReleaseDate.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/SearchDefinitionXML.h"

#include <algorithm>
#include <openssl/obj_mac.h>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view MIMEPrefix = "MIME_";

// The field codes the reader acts on.
enum FieldCode : ContentFieldCode {
  OtherField = 0,
  BodyField = 1,
  ContentIDField = 2,
  DownloadSizeField = 3,
  CategoryField = 4,
  SourceField = 5,
  SourceIDField = 6,
  SourceReleaseDateField = 7,
  SourceSeverityField = 8,
  DefaultActionField = 9,
  RemedoTypeField = 10,
  WizardDataStoreField = 13,
  WizardNameField = 14,
  WizardStartURLField = 15,
  PropertyIDSetField = 16,
  MessageField = 17,
  DigestFileNameField = 18,
  EvaluateOnClientField = 19,
  BaselineSettingsField = 20,
  ComponentsXMLField = 21,
  ActionDescriptionField = 23,
  PrelinkField = 24,
  LinkField = 25,
  PostlinkField = 26,
  ActionScriptField = 27,
  ActionTypeField = 28,
  DescriptionContentIDField = 29,
  ActionSettingsField = 30,
  SuccessCriteriaField = 31,
  RemedoFieldField = 32,
  CVEField = 33,
  SANSField = 34,
  DomainIDField = 35,
  ModificationTimeField = 36,
  AnalysisMaxPropertyIDField = 82,
};

// What the walk over the fields collects for the actions, by field Number.
struct ActionParts {
  std::map<std::uint32_t, AutoUString<UTF8>> ids;
  std::map<std::uint32_t, AutoUString<UTF8>> scripts;
  std::map<std::uint32_t, AutoUString<UTF8>> types;
  std::map<std::uint32_t, AutoUString<UTF8>> preLinks;
  std::map<std::uint32_t, AutoUString<UTF8>> links;
  std::map<std::uint32_t, AutoUString<UTF8>> postLinks;
  // Description number to the action ID it belongs to.
  std::map<std::uint32_t, AutoUString<UTF8>> descriptionOwners;
  std::map<std::uint32_t, ActionSettingsForAction> settings;
  std::map<std::uint32_t, SuccessCriteriaForAction> criteria;
  std::optional<ActionDescriptionLink> sharedDescription;
};

struct WizardParts {
  std::optional<AutoUString<UTF8>> dataStore;
  std::optional<AutoUString<UTF8>> name;
  std::optional<AutoUString<UTF8>> startURL;
};

UTF8Ref TextOr(const std::map<std::uint32_t, AutoUString<UTF8>>& texts, std::uint32_t number) {
  const auto found = texts.find(number);
  return found == texts.end() ? UTF8Ref() : found->second.Ref();
}

// The lowest description number whose "ActionDescriptionContentID" names the
// action, byte for byte.
std::optional<std::uint32_t> DescriptionNumberOf(const ActionParts& parts, UTF8Ref actionID) {
  for (const auto& [number, owner] : parts.descriptionOwners)
    if (owner.View() == actionID.View()) return number;
  return std::nullopt;
}

// Entries whose action ID names the action without regard to case, or whose
// empty ID shares the action's Number, apply in entry order: the last wins.
template <class Entry, class Value>
std::optional<Value> ChooseEntry(const std::map<std::uint32_t, Entry>& entries, UTF8Ref actionID,
                                 std::uint32_t actionNumber, Value Entry::*value) {
  std::optional<Value> chosen;
  for (const auto& [number, entry] : entries) {
    const bool named = EqualsIgnoringCase(entry.ActionID.Ref(), actionID);
    const bool byNumber = entry.ActionID.Empty() && number == actionNumber;
    if (named || byNumber) chosen = entry.*value;
  }
  return chosen;
}

ActionDescriptionLink SplitActionDescription(UTF8Ref text) {
  if (std::unique_ptr<ActionDescriptionLink> link = ParseActionDescriptionLink(text)) return std::move(*link);
  ActionDescriptionLink plain;
  plain.PreLink.Assign(text);
  return plain;
}

ActionDescriptionLink DescribeAction(const ActionParts& parts, UTF8Ref actionID, UTF8Ref body) {
  if (parts.sharedDescription) return *parts.sharedDescription;
  if (const auto number = DescriptionNumberOf(parts, actionID)) {
    const auto pre = parts.preLinks.find(*number);
    const auto link = parts.links.find(*number);
    const auto post = parts.postLinks.find(*number);
    if (pre != parts.preLinks.end() && link != parts.links.end() && post != parts.postLinks.end())
      return ActionDescriptionLink{pre->second, link->second, post->second};
  }
  LinkParts fromBody = ExtractActionLinkParts(body, actionID);
  return ActionDescriptionLink{std::move(fromBody.prelink), std::move(fromBody.linkText), std::move(fromBody.postlink)};
}

void BuildActions(const ActionParts& parts, ORVRemedo& item) {
  for (const auto& [number, id] : parts.ids) {
    const ActionDescriptionLink description = DescribeAction(parts, id, item.GetBody());
    std::optional<SuccessCriteria> criteria =
        ChooseEntry(parts.criteria, id, number, &SuccessCriteriaForAction::SuccessCriteria);
    std::optional<ActionSettings> settings = ChooseEntry(parts.settings, id, number, &ActionSettingsForAction::Settings);
    const ActionScript script = MakeActionScript(TextOr(parts.types, number), TextOr(parts.scripts, number));
    // Newer content marks a deleted action with this script; it is no action.
    if (item.HasMessage() && EqualsIgnoringCase(script.Script.Ref(), UTF8Ref("remedo delete"))) continue;
    item.Actions().push_back(MakeRemedoAction(id, script, description.PreLink, description.Link, description.PostLink,
                                              std::move(criteria), std::move(settings)));
  }
  // Actions that no description names keep their order after the others.
  const auto sortKey = [&](const RemedoAction& action) {
    return DescriptionNumberOf(parts, action.ID).value_or(std::numeric_limits<std::uint32_t>::max());
  };
  std::stable_sort(item.Actions().begin(), item.Actions().end(),
                   [&](const RemedoAction& a, const RemedoAction& b) { return sortKey(a) < sortKey(b); });
}

// The properties of the first action that carries an analysis template.
void ReadAnalysisTemplate(ORVRemedo& item) {
  for (const RemedoAction& action : item.Actions()) {
    if (!EqualsIgnoringCase(action.Script.MIMEType.Ref(), UTF8Ref("application/x-orvane-analysis-template"))) continue;
    AnalysisTemplateReceiver receiver;
    receiver.SetTargetList(item.GetAnalysisProperties());
    MessageMaker message(receiver);
    LineMaker lines(message);
    DataReceiver::ReceiveAll(lines, action.Script.Script.Ref().AsData());
    for (const AnalysisProperty& property : item.GetAnalysisProperties())
      item.GetPropertyIDSet().insert(AnalysisPropertyID{item.GetID().SiteID, item.GetID().ID, property.ID});
    return;
  }
}

// Numbers before each TAB, looked up in the map; text after the last TAB is
// not read.
void ReadPropertyIDSet(UTF8Ref text, const PropertyIDMap& propertyIDs, ORVRemedo& item) {
  std::string_view rest = text.View();
  for (std::size_t tab = rest.find('\t'); tab != std::string_view::npos; tab = rest.find('\t')) {
    const std::uint32_t number = ParseUnsigned32(UTF8Ref(rest.substr(0, tab)));
    if (const auto found = propertyIDs.find(number); found != propertyIDs.end())
      item.GetPropertyIDSet().insert(found->second);
    rest.remove_prefix(tab + 1);
  }
}

}  // namespace

void MakeORVRemedoFromDatabaseObject(const DatabaseObject& object, const PropertyIDMap& propertyIDs, ORVRemedo& item) {
  static_cast<IssuingFields&>(item) = IssuingFields(object);
  static_cast<TargetingFields&>(item) = TargetingFields(object);
  ReadDelayFields(object, item);
  item.SetID(ORVRemedoID{static_cast<std::uint32_t>(object.SiteID), object.ID});
  item.SetTitle(object.Name);
  const bool actionSite = !object.Sitename.Empty() && EqualsIgnoringCase(object.Sitename.Ref(), UTF8Ref("ActionSite"));
  item.SetActionSiteItem(actionSite);
  item.SetStopMark(object.ParentID == 1);
  if (actionSite) {
    item.Creator() = object.Username.ToStdString();
    // The digests of the stored fields, which the item's signed form states
    // and its signature check compares.
    item.TextfieldsHashes() = ComputeTextfieldsHash(object, NID_sha256);
  }

  ActionParts parts;
  WizardParts wizard;
  std::optional<AutoUString<UTF8>> propertyIDSet;
  bool hasMessage = false;
  for (const ContentField& field : object.Fields) {
    const UTF8Ref contents = field.Contents.Ref();
    const std::uint32_t n = field.Number;
    switch (field.Code) {
    case OtherField:
      if (field.Name.Length() > 4 && field.Name.View().starts_with(MIMEPrefix))
        item.MIMEFields()[std::string(field.Name.View().substr(MIMEPrefix.size()))] = contents.ToStdString();
      break;
    case BodyField: item.SetBody(contents); break;
    case ContentIDField: parts.ids[n] = field.Contents; break;
    case DownloadSizeField:
      if (contents.Empty())
        item.DownloadSize().reset();
      else
        item.DownloadSize() = ParseByteSize(contents);
      break;
    case CategoryField: item.Category().Assign(contents.AsData()); break;
    case SourceField: item.Source().Assign(contents.AsData()); break;
    case SourceIDField: item.SourceID().Assign(contents.AsData()); break;
    case SourceSeverityField: item.SourceSeverity().Assign(contents.AsData()); break;
    case SourceReleaseDateField: item.SourceReleaseDate() = ParseSourceReleaseDate(contents); break;
    case DefaultActionField: item.SetDefaultActionID(contents); break;
    case RemedoTypeField: item.SetContentType(ParseContentTypeName(contents)); break;
    case WizardDataStoreField: wizard.dataStore = field.Contents; break;
    case WizardNameField: wizard.name = field.Contents; break;
    case WizardStartURLField: wizard.startURL = field.Contents; break;
    case PropertyIDSetField: propertyIDSet = field.Contents; break;
    case MessageField:
      item.SetDescription(CompressedUTF8String(contents));
      hasMessage = true;
      break;
    case DigestFileNameField: item.SetDigestFileName(contents); break;
    case EvaluateOnClientField: item.SetEvaluatesOnClient(contents.View() == "True"); break;
    case BaselineSettingsField: item.BaselineSettings() = ParseActionSettingsXML(contents); break;
    case ComponentsXMLField: item.Components() = ParseBaselineComponentCollection(contents); break;
    case ActionDescriptionField: parts.sharedDescription = SplitActionDescription(contents); break;
    case PrelinkField: parts.preLinks[n] = field.Contents; break;
    case LinkField: parts.links[n] = field.Contents; break;
    case PostlinkField: parts.postLinks[n] = field.Contents; break;
    case ActionScriptField: parts.scripts[n] = field.Contents; break;
    case ActionTypeField: parts.types[n] = field.Contents; break;
    case DescriptionContentIDField: parts.descriptionOwners[n] = field.Contents; break;
    case ActionSettingsField: parts.settings[n] = ParseActionSettingsForAction(contents); break;
    case SuccessCriteriaField: parts.criteria[n] = ParseSuccessCriteriaText(contents); break;
    case RemedoFieldField: ParseRemedoField(item.CustomFields(), contents); break;
    case CVEField: item.CVENames().Assign(contents.AsData()); break;
    case SANSField: item.SANSID().Assign(contents.AsData()); break;
    case DomainIDField: item.SetDomain(ParseDomainID(contents)); break;
    case ModificationTimeField: item.ModificationTime() = ParseDateTime(contents); break;
    case AnalysisMaxPropertyIDField:
      if (contents.Empty())
        item.AnalysisMaxPropertyID().reset();
      else
        item.AnalysisMaxPropertyID() = ParseUnsigned32(contents);
      break;
    default: break;
    }
  }

  item.SetHasMessage(hasMessage);
  // Older content frames its message with include directives.
  if (!hasMessage) item.SetDescription(CompressedUTF8String(ExtractIncludedSection(item.GetBody()).Ref()));
  BuildActions(parts, item);
  if (wizard.dataStore && wizard.name && wizard.startURL)
    item.WizardData() = WizardData{*wizard.dataStore, *wizard.name, *wizard.startURL, false};
  if (item.GetContentType() != ContentType::Analysis) return;
  ReadAnalysisTemplate(item);
  if (item.GetPropertyIDSet().empty() && propertyIDSet) ReadPropertyIDSet(*propertyIDSet, propertyIDs, item);
}

DatabaseObject MakeDatabaseObjectFromORVRemedo(std::uint32_t id, const ORVRemedo& item, std::int64_t creationTime,
                                               UTF8Ref userName) {
  DatabaseObject object;
  object.SiteID = 0;
  object.IsRemedo = true;
  object.ContentType = 0;
  object.ParentID = 0;
  object.ID = id;
  object.CreationTime = creationTime;
  object.Username.Assign(userName);
  object.Sitename.Assign(UTF8Ref("ActionSite"));
  object.Name.Assign(item.GetTitle());

  item.IssuingFields::Write(object);
  item.TargetingFields::WriteFields(object);
  WriteDelayFields(item, object);

  object.SetField("Remedo Type", ContentTypeName(item.GetContentType()));
  object.SetField("Name", item.GetTitle());
  object.SetField("Message", item.GetDescription().GetText());
  const auto setOptional = [&](const char* name, const OptionalText& text) {
    if (text.IsPresent()) object.SetField(UTF8Ref(name, name + std::char_traits<char>::length(name)), text.Text());
  };
  setOptional("Category", item.Category());
  if (item.DownloadSize()) object.SetField("Download Size", FormatDecimalU64(*item.DownloadSize(), 1));
  setOptional("Source", item.Source());
  setOptional("Source Severity", item.SourceSeverity());
  setOptional("Source ID", item.SourceID());
  if (item.SourceReleaseDate()) object.SetField("Source Release Date", FormatSourceReleaseDate(*item.SourceReleaseDate()));
  setOptional("MIME_x-remedo-cve", item.CVENames());
  setOptional("MIME_x-remedo-sans", item.SANSID());
  if (item.ModificationTime())
    object.SetField("MIME_x-remedo-modification-time", FormatDateTime(*item.ModificationTime()));
  for (const auto& [name, value] : item.MIMEFields())
    object.SetField(UTF8Ref(std::string(MIMEPrefix) + name), UTF8Ref(value));

  std::uint32_t number = 0;
  for (const RemedoAction& action : item.Actions()) {
    ++number;
    object.AppendField("content-id", action.ID, number);
    object.AppendField("ActionDescriptionContentID", action.ID, number);
    object.AppendField("ActionType", action.Script.MIMEType, number);
    object.AppendField("ActionScript", action.Script.Script, number);
    object.AppendField("ActionDescriptionPrelink", action.PreLink, number);
    object.AppendField("ActionDescriptionLink", action.Link, number);
    object.AppendField("ActionDescriptionPostlink", action.PostLink, number);
    if (action.Settings)
      object.AppendField("ActionSettings", WriteActionSettingsForAction(*action.Settings, action.ID), number);
    if (action.SuccessCriteria)
      object.AppendField("SuccessCriteria", WriteSuccessCriteriaText(*action.SuccessCriteria, action.ID), number);
  }

  if (item.HasListedValue())
    object.SetField("Default Action", item.GetDefaultAction().ID);
  if (const auto& wizard = item.WizardData()) {
    object.SetField("WizardName", wizard->Name);
    object.SetField("WizardDataStore", wizard->DataStore);
    object.SetField("WizardStartURL", wizard->StartURL);
  }
  if (!item.Components().empty()) object.SetField("ComponentsXML", FormatBaselineComponentCollection(item.Components()));
  if (item.BaselineSettings()) object.SetField("BaselineSettings", WriteActionSettingsXML(*item.BaselineSettings()));
  if (item.EvaluatesOnClient() || item.TargetingMethod() == ByAutoGroup)
    object.SetField("EvaluateMembershipOnClient", "True");
  object.SetField("DomainID", FourCharCodeToText(item.GetDomain()));
  if (item.AnalysisMaxPropertyID())
    object.SetField("AnalysisMaxPropertyID", FormatDecimalU32(*item.AnalysisMaxPropertyID(), 1));
  return object;
}
