#include "Shared/Portable/XML/XMLWriterPL.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/XML/XMLLayout.h"

#include <algorithm>

namespace {

// The high ranges are the Latin-1 letters: names are judged byte by byte.
constexpr CharacterClass NameStartBytes = CharacterClass()
                                              .AddRange('A', 'Z')
                                              .AddRange('a', 'z')
                                              .Add('_')
                                              .Add(':')
                                              .AddRange(0xC0, 0xD6)
                                              .AddRange(0xD8, 0xF6)
                                              .AddRange(0xF8, 0xFF);
constexpr CharacterClass NameBytes = CharacterClass(NameStartBytes).AddRange('0', '9').Add('-').Add('.').Add(0xB7);

// Where a piece of text goes decides what must be escaped in it.
enum class Place { AttributeValue, Text };

// Writes the text with markup characters escaped, and in text every byte of
// 0x80 and above as a one-byte reference. Runs of unchanged bytes go on as
// pieces of the caller's text.
void WriteEscaped(UTF8Ref text, Place place, LineReceiver& receiver) {
  char reference[] = {'&', '#', 'x', '0', '0', ';'};
  const char* run = text.begin;
  for (const char* p = text.begin; p < text.end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    UTF8Ref escape;
    if (c == '&')
      escape = "&amp;";
    else if (c == '<')
      escape = "&lt;";
    else if (c == '>')
      escape = "&gt;";
    else if (c == '"' && place == Place::AttributeValue)
      escape = "&quot;";
    else if (c >= 0x80 && place == Place::Text) {
      reference[3] = HexDigitCharacter(c >> 4u);
      reference[4] = HexDigitCharacter(c);
      escape = UTF8Ref(reference, reference + sizeof reference);
    } else
      continue;
    if (run < p) receiver.ReceiveText(UTF8Ref(run, p).AsData());
    receiver.ReceiveText(escape.AsData());
    run = p + 1;
  }
  if (run < text.end) receiver.ReceiveText(UTF8Ref(run, text.end).AsData());
}

}  // namespace

InvalidXMLElementName::InvalidXMLElementName(UTF8Ref name)
    : ExceptionPL(FormatUString("Unable to write XML element with invalid element name '{s}'", name).Ref()) {}

InvalidXMLAttributeName::InvalidXMLAttributeName(UTF8Ref elementName, UTF8Ref attributeName)
    : ExceptionPL(FormatUString("Unable to write XML element '{elementName}' with invalid attribute name "
                                "'{attributeName}'",
                                elementName, attributeName)
                      .Ref()) {}

bool IsValidXMLName(UTF8Ref name) noexcept {
  if (name.Empty() || !NameStartBytes.Contains(static_cast<unsigned char>(*name.begin))) return false;
  return std::all_of(name.begin + 1, name.end, [](char c) { return NameBytes.Contains(static_cast<unsigned char>(c)); });
}

XMLWriterPL::XMLWriterPL(LineReceiver& receiver, std::uint32_t layout) noexcept
    : receiver_(&receiver), layout_(layout) {}

void XMLWriterPL::WriteDocument(UTF8Ref rootName, XMLAttributeListPL& rootAttributes, UTF8Ref encodingName) {
  receiver_->Start(0);
  Write("<?xml version=\"1.0\"");
  if (!encodingName.Empty()) {
    Write(" encoding=\"");
    Write(encodingName);
    Write("\"");
  }
  Write("?>");
  StartElement(rootName, rootAttributes);
}

void XMLWriterPL::StartElement(UTF8Ref name, XMLAttributeListPL& attributes) {
  if (!IsValidXMLName(name)) throw InvalidXMLElementName(name);
  for (attributes.Reset(); !attributes.AtEnd();) {
    const auto& attribute = attributes.Next();
    if (!IsValidXMLName(attribute.first)) throw InvalidXMLAttributeName(name, attribute.first);
  }
  BreakLine(openElements_.size());
  Write("<");
  Write(name);
  for (attributes.Reset(); !attributes.AtEnd();) {
    const auto& attribute = attributes.Next();
    Write(" ");
    Write(attribute.first);
    Write("=\"");
    WriteEscaped(attribute.second, Place::AttributeValue, *receiver_);
    Write("\"");
  }
  Write(">");
  openElements_.emplace_back(name);
  state_ = State::StartTag;
}

void XMLWriterPL::WriteText(UTF8Ref text) {
  if (state_ == State::EndTag && XMLLayout::BreaksLines(layout_)) receiver_->EndLine({});
  WriteEscaped(text, Place::Text, *receiver_);
  state_ = State::Text;
}

void XMLWriterPL::EndElement() {
  if (openElements_.empty()) return;
  if (state_ == State::EndTag) BreakLine(openElements_.size() - 1);
  Write("</");
  Write(openElements_.back());
  Write(">");
  state_ = State::EndTag;
  openElements_.pop_back();
}

void XMLWriterPL::Finish() {
  while (!openElements_.empty()) EndElement();
  receiver_->End(0);
}

void XMLWriterPL::BreakLine(std::size_t tabs) {
  if (!XMLLayout::BreaksLines(layout_)) return;
  receiver_->EndLine({});
  if (layout_ == XMLLayout::Indented) XMLLayout::WriteTabs(tabs, [this](UTF8Ref piece) { Write(piece); });
}

void XMLWriterPL::Write(UTF8Ref piece) { receiver_->ReceiveText(piece.AsData()); }
