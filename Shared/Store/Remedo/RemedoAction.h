// One action of a remedo or task: its identifier within the item, a
// three-piece description, the script, and optional success criteria and
// settings. An action without success criteria takes the default of its
// item's kind (GetSuccessCriteriaOrDefault).
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Actions/ActionScript.h"
#include "Shared/Store/Actions/ActionSettings.h"
#include "Shared/Store/Actions/SuccessCriteria.h"

#include <optional>

class XMLElement;
class XMLWriter;

class RemedoAction {
public:
  AutoUString<UTF8> ID;
  AutoUString<UTF8> PreLink;
  AutoUString<UTF8> Link;
  AutoUString<UTF8> PostLink;
  ActionScript Script;
  std::optional<::SuccessCriteria> SuccessCriteria;
  std::optional<ActionSettings> Settings;

  // The script's MIME type is exactly "text/x-uri".
  bool IsURLAction() const noexcept;
  // The URL of a URL action, otherwise "cid:" and the action's ID.
  AutoUString<UTF8> GetDescriptionLink() const;
  // The action's own criteria, or else OriginalRelevance for an action of a
  // remedo and RunToCompletion for any other kind.
  ::SuccessCriteria GetSuccessCriteriaOrDefault(bool isRemedo) const;
};

// Fills the action from a "DefaultAction" or "Action" element. The attribute
// "ID" is required (NoSuchAttribute); children are found by exact name.
void ReadRemedoAction(const XMLElement& element, RemedoAction& action);
// The attributes and children of the open "DefaultAction" or "Action" element.
void WriteRemedoAction(XMLWriter& writer, const RemedoAction& action);
