// A small byte-by-byte XML reader for the documents this system writes itself.
// It checks no well-formedness, decodes no character set and raises nothing of
// its own: bytes that fit no rule are kept or skipped, and the caller judges
// the result. Only the predefined references and "&#x" byte references are
// decoded; nothing outside the text is ever loaded. A document may be fed in
// pieces split anywhere. Events go to the object's own operations, which do
// nothing here: a subclass overrides them. After an event raised, the parser
// takes no further input.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/XML/XMLHandler.h"

#include <cstddef>
#include <vector>

class SimpleXMLParserPL : public XMLHandler {
public:
  SimpleXMLParserPL() = default;
  SimpleXMLParserPL(const SimpleXMLParserPL&) = delete;
  SimpleXMLParserPL& operator=(const SimpleXMLParserPL&) = delete;

  // Text after the last markup is held back until markup follows it.
  void Parse(ConstData bytes);

  void StartElement(UTF8Ref name, const XMLAttributePointers& attributes) override;
  void EndElement(UTF8Ref name) override;
  void Text(UTF8Ref text) override;

private:
  enum class State {
    Text,
    TextReference,
    TagName,
    EndTag,
    InsideTag,
    AttributeName,
    BeforeValue,
    AttributeValue,
    ValueReference,
    Comment,
    CData,
  };
  struct AttributeSlot {
    AutoUString<UTF8> name;
    AutoUString<UTF8> value;
  };

  void Step(char byte);
  void StepTagName(char byte);
  void StepInsideTag(char byte);
  void StepCData(char byte);
  // Leaves the current state and enters the next one, with their actions.
  void GoTo(State next);
  void Leave(State next);
  void Enter(State next);
  void DeliverTag();
  void FlushText();

  State state_ = State::Text;
  char current_ = 0;
  // The two bytes before the current one inside a CDATA section: its text
  // runs two bytes behind, so the closing "]]" never reaches it.
  char olderDelay_ = 0;
  char newerDelay_ = 0;
  char quote_ = 0;
  AutoUString<UTF8> text_;
  AutoUString<UTF8> entity_;  // from "&" on
  AutoUString<UTF8> name_;
  // Reused from tag to tag; the first attributeCount_ hold complete attributes.
  std::vector<AttributeSlot> slots_;
  std::vector<XMLAttributePair> delivered_;
  XMLAttributePointers pointers_;
  std::size_t attributeCount_ = 0;
  std::size_t slot_ = 0;
  int dashes_ = 0;
  // The last byte of the tag so far was the "/" of an empty-element tag.
  bool emptyElement_ = false;
};
