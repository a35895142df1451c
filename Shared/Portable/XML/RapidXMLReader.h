// Reads an XML document with the in-place RapidXml parser and replays its
// first element as XMLReceiver events. Nothing outside the document is ever
// loaded: the document type declaration is skipped, entities are the five
// predefined ones and character references. Nesting deeper than
// MaxXMLNestingDepth is refused before the parser runs.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLReceiver.h"

#include <memory>

namespace rapidxml {
template <class Ch>
class xml_node;
}

// The reader was given an empty text.
class RapidXMLEmptyXmlRef : public DebuggableException {};

// Parse errors of the library (rapidxml::parse_error) pass through unchanged;
// XMLNestingTooDeep when the elements nest too deep. A document with no node
// gives no event.
void ParseXMLRapid(UTF8Ref text, XMLReceiver& receiver);
// The root element; FormatError when the document has none.
std::unique_ptr<XMLElement> ParseXMLDocumentRapid(UTF8Ref text);
// The events of an element node and its subtree, walked without recursion;
// XMLNestingTooDeep before descending below MaxXMLNestingDepth.
void ReplayRapidXmlNode(const rapidxml::xml_node<char>& node, XMLReceiver& receiver);
