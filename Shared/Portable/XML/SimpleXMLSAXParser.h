// Feeds the simple parser's events to any XMLReceiver, and through it gives
// the dependency-free way to read a document into an XMLElement tree. A name
// repeated in one tag keeps its last value.
#pragma once

#include "Shared/Portable/XML/SimpleXMLParserPL.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLReceiver.h"

#include <memory>

namespace SimpleXML {

class SAXParser : public SimpleXMLParserPL {
public:
  // The receiver is borrowed and must outlive the parser.
  explicit SAXParser(XMLReceiver& receiver) noexcept : receiver_(receiver) {}

  void StartElement(UTF8Ref name, const XMLAttributePointers& attributes) override;
  void EndElement(UTF8Ref name) override;
  void Text(UTF8Ref text) override;

private:
  XMLReceiver& receiver_;
};

}  // namespace SimpleXML

// The root element of the text; FormatError when no element starts,
// XMLNestingTooDeep when the elements nest too deep.
std::unique_ptr<XMLElement> ParseXMLDocumentSimple(UTF8Ref text);
