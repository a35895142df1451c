// Writes the older state files as XML lines into a line receiver, which picks
// the separator. A name that is not an XML name raises before anything of its
// element is written. Text bytes of 0x80 and above become one-byte references
// ("&#xc3;"), which the simple parser reads back as the bytes written.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Lists/ListPL.h"
#include "Shared/Portable/Lists/Pair.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <vector>

class LineReceiver;

// The attributes of one start tag, name and value, in the order written.
using XMLAttributeListPL = ListPL<Pair<CopiedUString<UTF8>, CopiedUString<UTF8>>>;

class InvalidXMLElementName : public ExceptionPL {
public:
  explicit InvalidXMLElementName(UTF8Ref name);
};

class InvalidXMLAttributeName : public ExceptionPL {
public:
  InvalidXMLAttributeName(UTF8Ref elementName, UTF8Ref attributeName);
};

// The byte rule for names: a first byte that is an ASCII letter, "_", ":" or
// in 0xC0-0xD6, 0xD8-0xF6, 0xF8-0xFF; further bytes also ASCII digits, "-",
// "." or 0xB7. The empty name is not valid.
bool IsValidXMLName(UTF8Ref name) noexcept;

class XMLWriterPL {
public:
  // The layout is one of XMLLayout's. The receiver is borrowed and must
  // outlive Finish.
  XMLWriterPL(LineReceiver& receiver, std::uint32_t layout) noexcept;
  XMLWriterPL(const XMLWriterPL&) = delete;
  XMLWriterPL& operator=(const XMLWriterPL&) = delete;

  // Starts the receiver, writes the declaration (naming the encoding when one
  // is given) and the root's start tag.
  void WriteDocument(UTF8Ref rootName, XMLAttributeListPL& rootAttributes, UTF8Ref encodingName = {});
  // Writes the whole start tag, attributes in list order. Uses the list's
  // cursor.
  void StartElement(UTF8Ref name, XMLAttributeListPL& attributes);
  void WriteText(UTF8Ref text);
  // Does nothing when no element is open.
  void EndElement();
  // Closes every open element, innermost first, and ends the receiver.
  void Finish();

private:
  enum class State { Nothing, StartTag, Text, EndTag };

  void BreakLine(std::size_t tabs);
  void Write(UTF8Ref piece);

  LineReceiver* receiver_;
  std::uint32_t layout_;
  std::vector<AutoUString<UTF8>> openElements_;
  State state_ = State::Nothing;
};
