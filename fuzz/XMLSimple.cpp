// The simple (non-validating) XML parsers: the streaming parser with its tree
// builder, the same parser feeding an XMLReceiver, and the RapidXml reader.
// The first input byte chooses the size of the pieces the streaming parser
// is fed in.
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/SimpleXMLSAXParser.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLElementPL.h"
#include "Shared/Portable/XML/XMLTreeParser.h"
#include "Shared/Portable/XML/XMLTreeParserPL.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0];
  const ConstData text = FuzzBytes(data + 1, size - 1);

  try {
    XMLTreeParserPL tree;
    for (const std::uint8_t* at = text.begin; at < text.end; at += std::min<std::size_t>(piece, text.end - at))
      tree.Parse(ConstData(at, at + std::min<std::size_t>(piece, text.end - at)));
    (void)tree.GetRoot();
  } catch (const std::exception&) {
  }
  try {
    XMLTreeParser receiver;
    SimpleXML::SAXParser parser(receiver);
    parser.Parse(text);
  } catch (const std::exception&) {
  }
  try {
    (void)ParseXMLDocumentRapid(UTF8Ref::FromData(text));
  } catch (const std::exception&) {
  }
  return 0;
}
