// Parses one XML document with the validating library and hands its elements
// to an XMLReceiver, optionally validated against an XML Schema file that the
// caller names. Nothing outside the text is ever read on the document's word:
// a document type declaration is refused, schema locations the document
// names are ignored, and external entities resolve only through the caller's
// own XMLEntitySource. The library must be started (XMLLibrary.h).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLNestingDepth.h"

#include <memory>

class DataReader;
class FileLocation;
class XMLReceiver;

namespace xercesc_3_2 {
class SAX2XMLReader;
}

// Malformed XML, a document type declaration or a schema violation, with the
// text "XML parsing error: {msg} Line {num}, Character {pos}": the library's
// message and the position it reports.
class XMLParsingError : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// The library read the schema file without complaint yet made no grammar of it.
class XMLSchemaNotLoaded : public DebuggableException {};

// Serves the external entities a parser asks for: today only the files that a
// caller's schema includes or imports. Without a source they are refused.
class XMLEntitySource {
public:
  virtual ~XMLEntitySource() = default;
  // The entity's bytes. The reader stays the source's and must outlive the
  // parse; refuse an entity by raising.
  virtual DataReader& OpenEntity(UTF8Ref publicId, UTF8Ref systemId) = 0;
};

class SAXEntityResolver;
class SAXHandler;

// One parser serves one document. Elements nested deeper than
// MaxXMLNestingDepth raise XMLNestingTooDeep.
class XMLParser {
public:
  // With a schema file, every document is validated against that schema, as
  // loaded here; a file that cannot be read raises the file layer's error and
  // one the library refuses XMLParsingError. The receiver and the entity
  // source must outlive the parser.
  explicit XMLParser(XMLReceiver& receiver, const FileLocation* schemaFile = nullptr,
                     XMLEntitySource* entitySource = nullptr);
  XMLParser(const XMLParser&) = delete;
  XMLParser& operator=(const XMLParser&) = delete;
  ~XMLParser();

  // Events delivered before an error have reached the receiver.
  void Parse(ConstData text);

private:
  std::unique_ptr<SAXEntityResolver> resolver_;
  std::unique_ptr<SAXHandler> handler_;
  std::unique_ptr<xercesc_3_2::SAX2XMLReader> reader_;
};

// The document's root element. Raises XMLParsingError and XMLNestingTooDeep
// as XMLParser does, and FormatError when the text holds no element.
std::unique_ptr<XMLElement> ParseXMLDocument(ConstData text, const FileLocation* schemaFile = nullptr);
