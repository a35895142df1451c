// Streams a UTF-8 XML document into a text receiver; no tree is built. The
// caller keeps the calling order: names, nesting and the place of attributes
// are not checked. Content always comes out well-formed: characters XML
// forbids are written as U+FFFD, and a CDATA section never carries "]]>".
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UTextReceiver.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

class XMLWriter {
public:
  // The layout is one of XMLLayout's. The receiver is borrowed and must stay
  // alive until Finish.
  XMLWriter(UTextReceiver<UTF8>& receiver, std::uint32_t layout) noexcept;
  XMLWriter(const XMLWriter&) = delete;
  XMLWriter& operator=(const XMLWriter&) = delete;

  // When on, CR and LF in text and attribute values are written as character
  // references (so a reader gets them back unnormalised), and WriteTextOrCDATA
  // never chooses CDATA. Set before writing; off after construction.
  void SetLineBreakEscaping(bool on) noexcept { escapeLineBreaks_ = on; }

  // Starts the receiver and writes the declaration, with the UTF-8 encoding
  // named unless the short form is asked for. No line break follows.
  XMLWriter& StartDocument(bool shortForm = false);

  // In layouts 0 and 1 every start tag, the root's included, begins a new line.
  XMLWriter& StartElement(UTF8Ref name);
  XMLWriter& StartElement(const char* name);  // null writes an empty name

  // Only directly after StartElement; the value is escaped, the name is not.
  // Owned strings (AutoUString, CopiedUString) pass as their ranges here and
  // in the text operations below.
  XMLWriter& WriteAttribute(UTF8Ref name, UTF8Ref value);
  XMLWriter& WriteAttribute(const char* name, UTF8Ref value);

  // Character data with "&", "<" and ">" escaped (the double quote is not).
  XMLWriter& WriteText(UTF8Ref text);
  // One CDATA section; a "]]>" in the text ends the section after "]]" and
  // opens another before ">", so the reader gets the text back whole.
  XMLWriter& WriteCDATA(UTF8Ref text);
  // CDATA for text that holds "<", "&" or ">" but no "]]>", while line breaks
  // are not escaped; escaped text otherwise. Plain text is never CDATA.
  XMLWriter& WriteTextOrCDATA(UTF8Ref text);
  // Bytes in the legacy 8-bit code page, converted to UTF-8 first. Only a
  // std::string takes this form: a literal goes the UTF-8 way.
  template <class S>
    requires std::same_as<S, std::string>
  XMLWriter& WriteTextOrCDATA(const S& local8BitText) {
    return WriteLocal8BitTextOrCDATA(local8BitText);
  }
  // "true" or "false" as text.
  XMLWriter& WriteBool(bool value);

  // An element without content is closed right after its start tag; the empty
  // element form is never written. Does nothing when no element is open.
  XMLWriter& EndElement();
  // Closes every open element, innermost first, writes a final LF unless it
  // is omitted, and ends the receiver.
  XMLWriter& Finish(bool omitFinalLineBreak = false);

  // Completes an unfinished start tag before content; after an end tag, in
  // layouts 0 and 1, starts a new line so that mixed content is readable.
  XMLWriter& CloseStartTag();

private:
  enum class State { Nothing, UnfinishedStartTag, StartTag, Text, EndTag };

  XMLWriter& WriteLocal8BitTextOrCDATA(const std::string& local8BitText);
  void FinishStartTag();
  void BreakLine(std::size_t tabs);
  void Write(UTF8Ref piece);

  UTextReceiver<UTF8>* receiver_;
  std::uint32_t layout_;
  bool escapeLineBreaks_ = false;
  std::vector<AutoUString<UTF8>> openElements_;
  State state_ = State::Nothing;
};
