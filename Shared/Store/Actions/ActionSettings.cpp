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

const std::array<const char*, ActionSettingsLocks::Count> ActionSettingsLockNames = {
    "preActionShowUILocked",        "preActionTitleLocked",          "preActionDescriptionLocked",
    "preActionAskToSaveWorkLocked", "preActionShowScriptLocked",     "preActionAllowCancelLocked",
    "preActionDeadlineBehaviorLocked", "preActionShowConfirmationLocked", "activeUserRequirementLocked",
    "activeUserTypeLocked",         "hasTimeRangeLocked",            "hasStartTimeLocked",
    "hasEndTimeLocked",             "hasDayOfWeekConstraintLocked",  "hasWhoseLocked",
    "preActionCacheDownloadLocked", "reapplyLocked",                 "reapplyLimitLocked",
    "retryLocked",                  "retryWaitBehaviorLocked",       "hasTemporalDistributionLocked",
    "hasRunningMessageLocked",      "runningMessageTitleLocked",     "runningMessageTextLocked",
    "continueOnErrorsLocked",       "postActionBehaviorLocked",      "postActionAllowCancelLocked",
    "postActionDeadlineLocked",     "postActionMessageTitleLocked",  "postActionMessageTextLocked",
    "isOfferLocked",                "announceOfferLocked",           "offerDescriptionHTMLLocked",
    "offerCategoryLocked",
};

void ActionSettings::EnsureLocks() {
  if (!Locks) Locks.emplace();
}

std::uint32_t ActionSettings::PostActionBehaviorCode() const noexcept {
  return PostActionBehavior == 1 || PostActionBehavior == 2 ? PostActionBehavior : 0;
}

std::uint32_t ActionSettings::WhoseRelationCode() const noexcept {
  static constexpr const char* relations[] = {"matches",     "does not match", "contains", "does not contain",
                                              "starts with", "ends with",      "=",        "<",
                                              ">",           "<=",             ">=",       "!="};
  for (std::uint32_t code = 0; code < std::size(relations); ++code)
    if (WhoseRelation.View() == relations[code]) return code;
  return 0;
}

std::vector<UserRequirementEntry> ActionSettings::DefaultUIGroups() {
  std::vector<UserRequirementEntry> groups(3);
  groups[0].Type = 0;
  groups[1].Type = 1;
  groups[2].Type = 2;
  groups[2].Name.Assign(UTF8Ref("Administrators"));
  return groups;
}
