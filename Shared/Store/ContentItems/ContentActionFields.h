// The stored documents that content objects keep for settings and success
// criteria: "ActionSettings" (root "ActionSettings" holding "Settings" and its
// lock element) and "ActionSuccessCriteria" (holding "SuccessCriteria"). The
// root's optional "ContentID" attribute names the action a document belongs
// to; an empty ID leaves the choice to the field's number.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Actions/ActionSettings.h"
#include "Shared/Store/Actions/SuccessCriteria.h"

// A settings document whose root is not "ActionSettings" or that has no
// "Settings" element: "Failed to parse action settings.".
class ActionSettingsDocumentRefused : public ExceptionPL {
public:
  ActionSettingsDocumentRefused();
};

struct ActionSettingsForAction {
  AutoUString<UTF8> ActionID;
  ActionSettings Settings;
};

struct SuccessCriteriaForAction {
  AutoUString<UTF8> ActionID;
  ::SuccessCriteria SuccessCriteria;
};

// Malformed XML raises the XML reader's error.
ActionSettings ParseActionSettingsXML(UTF8Ref text);
AutoUString<UTF8> WriteActionSettingsXML(const ActionSettings& settings);
ActionSettingsForAction ParseActionSettingsForAction(UTF8Ref text);
AutoUString<UTF8> WriteActionSettingsForAction(const ActionSettings& settings, UTF8Ref actionID);

// Reading starts from run to completion; a root other than
// "ActionSuccessCriteria" raises SuccessCriteriaDocumentRefused.
SuccessCriteriaForAction ParseSuccessCriteriaText(UTF8Ref text);
AutoUString<UTF8> WriteSuccessCriteriaText(const SuccessCriteria& criteria, UTF8Ref actionID);
