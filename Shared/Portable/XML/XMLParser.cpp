#include "Shared/Portable/XML/XMLParser.h"

#include "Shared/Portable/Charsets/UTF16Transcoding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/XMLLibrary.h"
#include "Shared/Portable/XML/XMLReceiver.h"
#include "Shared/Portable/XML/XMLTreeParser.h"

#include <xercesc/framework/XMLErrorCodes.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLMsgLoader.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

using xercesc::XMLUni;

namespace {

UStringRef<UTF16> LibraryText(const XMLCh* text) noexcept {
  if (text == nullptr) return {};
  return UStringRef<UTF16>(std::u16string_view(text));
}

UStringRef<UTF16> LibraryText(const XMLCh* text, XMLSize_t length) noexcept {
  return UStringRef<UTF16>(text, text + length);
}

// Document text reaches the receivers converted strictly.
AutoUString<UTF8> DocumentText(UStringRef<UTF16> text) { return ConvertUTF16ToUTF8(text); }

// A message is reported even when it holds an unpaired surrogate.
AutoUString<UTF8> MessageText(const XMLCh* text) { return TranscodeU16ToU8(LibraryText(text), 0); }

AutoUString<UTF8> FormatXMLParseError(const xercesc::SAXParseException& failure) {
  return FormatUString("XML parsing error: {msg} Line {num}, Character {pos}", MessageText(failure.getMessage()),
                       FormatDecimalU64(failure.getLineNumber(), 1), FormatDecimalU64(failure.getColumnNumber(), 1));
}

// Hands a DataReader's bytes to the library. Neither the content type nor the
// encoding is known here: the library reads them from the document.
class DataReaderBinInputStream : public xercesc::BinInputStream {
public:
  explicit DataReaderBinInputStream(DataReader& reader) noexcept : reader_(&reader) {}

  XMLFilePos curPos() const override { return position_; }

  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
    MutableData free(toFill, maxToRead);
    reader_->ReadSome(free);
    const auto count = static_cast<XMLSize_t>(free.begin - toFill);
    position_ += count;
    return count;
  }

  const XMLCh* getContentType() const override { return nullptr; }

private:
  DataReader* reader_;
  std::uint64_t position_ = 0;
};

// The reader must outlive the parse; the library frees the streams it makes.
class DataReaderInputSource : public xercesc::InputSource {
public:
  explicit DataReaderInputSource(DataReader& reader)
      : xercesc::InputSource(xercesc::XMLPlatformUtils::fgMemoryManager), reader_(&reader) {}

  xercesc::BinInputStream* makeStream() const override {
    return new (getMemoryManager()) DataReaderBinInputStream(*reader_);
  }

private:
  DataReader* reader_;
};

}  // namespace

class SAXEntityResolver : public xercesc::EntityResolver {
public:
  explicit SAXEntityResolver(XMLEntitySource& source) noexcept : source_(&source) {}

  // The library adopts the input source; the reader stays the entity source's.
  xercesc::InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override {
    DataReader& reader =
        source_->OpenEntity(DocumentText(LibraryText(publicId)).Ref(), DocumentText(LibraryText(systemId)).Ref());
    auto* source = new DataReaderInputSource(reader);
    // The library tells a schema's includes apart by their system identifiers.
    source->setPublicId(publicId);
    source->setSystemId(systemId);
    return source;
  }

private:
  XMLEntitySource* source_;
};

// Forwards the library's events to a receiver and turns its errors into
// XMLParsingError. Every callback not overridden here does nothing.
class SAXHandler : public xercesc::DefaultHandler {
public:
  explicit SAXHandler(XMLReceiver& receiver) noexcept : receiver_(&receiver) {}

  void setDocumentLocator(const xercesc::Locator* const locator) override { locator_ = locator; }

  void startDocument() override { depth_ = 0; }

  void startElement(const XMLCh* const, const XMLCh* const localName, const XMLCh* const,
                    const xercesc::Attributes& attributes) override {
    if (depth_ == MaxXMLNestingDepth) throw XMLNestingTooDeep();
    // Namespace declarations are not among the attributes with namespace
    // processing on; a later attribute of the same local name wins.
    XMLAttributeMap map;
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
      SharedUString name(DocumentText(LibraryText(attributes.getLocalName(i))));
      SharedUString value(DocumentText(LibraryText(attributes.getValue(i))));
      map.insert_or_assign(std::move(name), std::move(value));
    }
    ++depth_;
    receiver_->StartElement(DocumentText(LibraryText(localName)).Ref(), map);
  }

  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    --depth_;
    receiver_->EndElement();
  }

  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    receiver_->Text(DocumentText(LibraryText(chars, length)).Ref());
  }

  // Refuses the document type declaration whose header was just read, with
  // the message the library gives for a misplaced declaration.
  void RefuseDocumentType() {
    const std::unique_ptr<xercesc::XMLMsgLoader> messages(
        xercesc::XMLPlatformUtils::loadMsgSet(XMLUni::fgXMLErrDomain));
    XMLCh text[256] = {};
    messages->loadMsg(xercesc::XMLErrs::InvalidDocumentStructure, text, std::size(text) - 1);
    ORV_REQUIRE(locator_ != nullptr);
    fatalError(xercesc::SAXParseException(text, *locator_));
  }

  void warning(const xercesc::SAXParseException& failure) override {
    if (IsLogCategoryEnabled("debug")) LogLine("debug") << FormatXMLParseError(failure).Ref();
  }

  // A schema violation ends the parse as malformed XML does.
  void error(const xercesc::SAXParseException& failure) override {
    throw XMLParsingError(FormatXMLParseError(failure).Ref());
  }

  void fatalError(const xercesc::SAXParseException& failure) override {
    throw XMLParsingError(FormatXMLParseError(failure).Ref());
  }

private:
  XMLReceiver* receiver_;
  const xercesc::Locator* locator_ = nullptr;
  std::size_t depth_ = 0;
};

// The library's SAX2 reader, which has no switch to refuse a document type
// declaration in this version. It refuses one here, as soon as the
// declaration's name and external identifiers are read: before its internal
// subset and before an external subset could be asked for. The scanner
// reports declarations only while a lexical handler is installed.
class DocumentTypeRefusingReader : public xercesc::SAX2XMLReaderImpl {
public:
  explicit DocumentTypeRefusingReader(SAXHandler& handler)
      : xercesc::SAX2XMLReaderImpl(xercesc::XMLPlatformUtils::fgMemoryManager), handler_(&handler) {}

  void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool,
                   const bool) override {
    handler_->RefuseDocumentType();
  }

private:
  SAXHandler* handler_;
};

XMLParser::XMLParser(XMLReceiver& receiver, const FileLocation* schemaFile, XMLEntitySource* entitySource) {
  ORV_REQUIRE(IsXMLLibraryStarted());
  handler_ = std::make_unique<SAXHandler>(receiver);
  reader_ = std::make_unique<DocumentTypeRefusingReader>(*handler_);

  reader_->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
  reader_->setFeature(XMLUni::fgXercesSchema, true);
  reader_->setFeature(XMLUni::fgXercesSchemaFullChecking, true);
  // Nothing is fetched on the document's word: no external DTD, no schema
  // that the document names, no entity the library would open by itself.
  reader_->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
  reader_->setFeature(XMLUni::fgXercesLoadSchema, false);
  reader_->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);

  if (entitySource != nullptr) {
    resolver_ = std::make_unique<SAXEntityResolver>(*entitySource);
    reader_->setEntityResolver(resolver_.get());
  }

  // The handlers go in before the schema is loaded, so a faulty schema is
  // reported like a faulty document. The lexical handler, which ignores
  // everything, makes the scanner report document type declarations.
  reader_->setContentHandler(handler_.get());
  reader_->setErrorHandler(handler_.get());
  reader_->setLexicalHandler(handler_.get());

  if (schemaFile != nullptr) {
    // Always validate, not only when the document names a grammar.
    reader_->setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader_->setFeature(XMLUni::fgXercesDynamic, false);
    WindowsPlatform::FileReadingPath path(*schemaFile);
    FileReader file(path);
    DataReaderInputSource source(file);
    // Named, so that the schema's own includes are not taken for itself.
    source.setSystemId(ConvertUTF8ToUTF16(schemaFile->Path().Ref()).ToStdString().c_str());
    if (reader_->loadGrammar(source, xercesc::Grammar::SchemaGrammarType, true) == nullptr)
      throw XMLSchemaNotLoaded();
    reader_->setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
  } else {
    reader_->setFeature(XMLUni::fgSAX2CoreValidation, false);
  }
}

// The members go in reverse order: the reader, then the handler, then the
// resolver that the reader still points to.
XMLParser::~XMLParser() = default;

void XMLParser::Parse(ConstData text) {
  ConstDataReader reader(text);
  const DataReaderInputSource source(reader);
  reader_->parse(source);
}

std::unique_ptr<XMLElement> ParseXMLDocument(ConstData text, const FileLocation* schemaFile) {
  XMLTreeParser tree;
  XMLParser parser(tree, schemaFile);
  parser.Parse(text);
  if (!tree.HasRoot()) throw FormatError();
  return tree.TakeRoot();
}
