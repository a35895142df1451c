// When an action counts as successful on a computer: once its content's
// original relevance turns false, once its script ran to completion, or once a
// custom relevance turns false. A new record runs to completion.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class XMLElement;
class XMLWriter;

struct SuccessCriteria {
  enum Option : std::uint32_t {
    OriginalRelevance = 0,
    RunToCompletion = 1,
    CustomRelevance = 2,
  };

  Option Choice = RunToCompletion;
  // Meaningful for CustomRelevance only.
  AutoUString<UTF8> Relevance;
  bool Locked = false;

  bool Equals(const SuccessCriteria& other) const noexcept {
    return Choice == other.Choice && Locked == other.Locked && Relevance.View() == other.Relevance.View();
  }

  // Every child of the parent named `childName` may set the option through
  // its attribute "Option" (any unknown value is OriginalRelevance) and, for
  // CustomRelevance, the relevance through its text; every
  // "SuccessCriteriaLocked" child of the parent sets the locked flag.
  void ReadXML(const XMLElement& parent, UTF8Ref childName);
  // The element with its "Option" attribute, then, when locked, the sibling
  // "SuccessCriteriaLocked" holding "true".
  void WriteXML(XMLWriter& writer, const char* elementName) const;
};

// A stored success-criteria document whose root is not "ActionSuccessCriteria".
class SuccessCriteriaDocumentRefused : public ExceptionPL {
public:
  SuccessCriteriaDocumentRefused();
};

// The criteria of a stored document: its root "ActionSuccessCriteria" holds a
// "SuccessCriteria" element read as ReadXML reads it, starting from run to
// completion. Text that is not XML fails as the parser does.
SuccessCriteria SuccessCriteriaFromDocument(UTF8Ref text);

UTF8Ref SuccessCriteriaOptionName(SuccessCriteria::Option option) noexcept;
SuccessCriteria MakeOriginalRelevanceCriteria();
SuccessCriteria MakeRunToCompletionCriteria();
