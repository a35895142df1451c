#include "Shared/Portable/XML/SimpleXMLSAXParser.h"

#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/XMLTreeParser.h"

namespace SimpleXML {

void SAXParser::StartElement(UTF8Ref name, const XMLAttributePointers& attributes) {
  XMLAttributeMap map;
  for (const XMLAttributePair* attribute : attributes) map.insert_or_assign(attribute->first, attribute->second);
  receiver_.StartElement(name, map);
}

void SAXParser::EndElement(UTF8Ref) { receiver_.EndElement(); }

void SAXParser::Text(UTF8Ref text) { receiver_.Text(text); }

}  // namespace SimpleXML

std::unique_ptr<XMLElement> ParseXMLDocumentSimple(UTF8Ref text) {
  XMLTreeParser tree;
  SimpleXML::SAXParser parser(tree);
  parser.Parse(text.AsData());
  if (!tree.HasRoot()) throw FormatError();
  return tree.TakeRoot();
}
