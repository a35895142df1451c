#include "Shared/Portable/XML/XMLWriter.h"

#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/XML/XMLLayout.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace {

// Where a piece of text goes decides what must be escaped in it.
enum class Place { Name, AttributeValue, Text, CDATA };

constexpr char ReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr char CDATASplit[] = "]]><![CDATA[";

bool IsForbiddenControl(unsigned char c) noexcept { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// The reference or entity that stands for an ASCII byte in this place, or an
// empty range when the byte is written as it is.
UTF8Ref EscapeOf(unsigned char c, Place place, bool escapeLineBreaks) noexcept {
  const bool markupEscaped = place == Place::AttributeValue || place == Place::Text;
  switch (c) {
    case '&':
      return markupEscaped ? UTF8Ref("&amp;") : UTF8Ref();
    case '<':
      return markupEscaped ? UTF8Ref("&lt;") : UTF8Ref();
    case '>':
      return markupEscaped ? UTF8Ref("&gt;") : UTF8Ref();
    case '"':
      return place == Place::AttributeValue ? UTF8Ref("&quot;") : UTF8Ref();
    case '\r':
      return markupEscaped && escapeLineBreaks ? UTF8Ref("&#xd;") : UTF8Ref();
    case '\n':
      return markupEscaped && escapeLineBreaks ? UTF8Ref("&#xa;") : UTF8Ref();
    default:
      return IsForbiddenControl(c) ? UTF8Ref(ReplacementCharacter) : UTF8Ref();
  }
}

// The length of the UTF-8 sequence that starts at p (a byte of 0x80 or above)
// and whether XML allows its character. An ill-formed sequence is as long as
// its longest well-formed prefix, at least one byte, so each such stretch is
// replaced once and decoding resumes where a new character may start.
struct Sequence {
  std::size_t length;
  bool allowed;
};
Sequence MultiByteSequenceAt(const char* p, const char* end) noexcept {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
  const auto available = static_cast<std::int32_t>(std::min<std::ptrdiff_t>(end - p, 4));
  std::int32_t length = 0;
  UChar32 character = 0;
  U8_NEXT(bytes, length, available, character);
  const bool allowed = character >= 0 && character != 0xFFFE && character != 0xFFFF;
  return {static_cast<std::size_t>(length), allowed};
}

// Writes text into a place, passing each run of unchanged bytes on as one
// piece of the caller's text.
void WriteSafely(UTF8Ref text, Place place, bool escapeLineBreaks, UTextReceiver<UTF8>& receiver) {
  const char* run = text.begin;
  const char* p = text.begin;
  const auto replaceWith = [&](UTF8Ref replacement, std::size_t replacedLength) {
    if (run < p) receiver.Receive(UTF8Ref(run, p));
    receiver.Receive(replacement);
    p += replacedLength;
    run = p;
  };
  while (p < text.end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) {
      const Sequence sequence = MultiByteSequenceAt(p, text.end);
      if (sequence.allowed)
        p += sequence.length;
      else
        replaceWith(ReplacementCharacter, sequence.length);
    } else if (place == Place::CDATA && c == '>' && p - text.begin >= 2 && p[-1] == ']' && p[-2] == ']') {
      // The "]]" closes this section; the ">" opens the next one.
      replaceWith(CDATASplit, 0);
      ++p;
    } else if (const UTF8Ref escape = EscapeOf(c, place, escapeLineBreaks); !escape.Empty()) {
      replaceWith(escape, 1);
    } else {
      ++p;
    }
  }
  if (run < p) receiver.Receive(UTF8Ref(run, p));
}

bool ContainsMarkupByte(UTF8Ref text) noexcept { return text.View().find_first_of("<&>") != std::string_view::npos; }

}  // namespace

XMLWriter::XMLWriter(UTextReceiver<UTF8>& receiver, std::uint32_t layout) noexcept
    : receiver_(&receiver), layout_(layout) {}

XMLWriter& XMLWriter::StartDocument(bool shortForm) {
  receiver_->Start(nullptr);
  Write(shortForm ? UTF8Ref("<?xml version=\"1.0\"?>") : UTF8Ref("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  return *this;
}

XMLWriter& XMLWriter::StartElement(UTF8Ref name) {
  FinishStartTag();
  BreakLine(openElements_.size());
  Write("<");
  WriteSafely(name, Place::Name, false, *receiver_);
  openElements_.emplace_back(name);
  state_ = State::UnfinishedStartTag;
  return *this;
}

XMLWriter& XMLWriter::StartElement(const char* name) {
  return StartElement(name != nullptr ? UTF8Ref(std::string_view(name)) : UTF8Ref());
}

XMLWriter& XMLWriter::WriteAttribute(UTF8Ref name, UTF8Ref value) {
  Write(" ");
  WriteSafely(name, Place::Name, false, *receiver_);
  Write("=\"");
  WriteSafely(value, Place::AttributeValue, escapeLineBreaks_, *receiver_);
  Write("\"");
  return *this;
}

XMLWriter& XMLWriter::WriteAttribute(const char* name, UTF8Ref value) {
  return WriteAttribute(name != nullptr ? UTF8Ref(std::string_view(name)) : UTF8Ref(), value);
}

XMLWriter& XMLWriter::WriteText(UTF8Ref text) {
  CloseStartTag();
  WriteSafely(text, Place::Text, escapeLineBreaks_, *receiver_);
  state_ = State::Text;
  return *this;
}

XMLWriter& XMLWriter::WriteCDATA(UTF8Ref text) {
  CloseStartTag();
  Write("<![CDATA[");
  WriteSafely(text, Place::CDATA, false, *receiver_);
  Write("]]>");
  state_ = State::Text;
  return *this;
}

XMLWriter& XMLWriter::WriteTextOrCDATA(UTF8Ref text) {
  const bool asCDATA = ContainsMarkupByte(text) && FindText(text, UTF8Ref("]]>")) == text.end && !escapeLineBreaks_;
  return asCDATA ? WriteCDATA(text) : WriteText(text);
}

XMLWriter& XMLWriter::WriteLocal8BitTextOrCDATA(const std::string& local8BitText) {
  const AutoUString<UTF8> text = ConvertLocal8BitToUTF8(ConstData(local8BitText));
  return WriteTextOrCDATA(text.Ref());
}

XMLWriter& XMLWriter::WriteBool(bool value) { return WriteText(value ? UTF8Ref("true") : UTF8Ref("false")); }

XMLWriter& XMLWriter::EndElement() {
  if (openElements_.empty()) return *this;
  FinishStartTag();
  if (state_ == State::EndTag) BreakLine(openElements_.size() - 1);
  Write("</");
  WriteSafely(openElements_.back().Ref(), Place::Name, false, *receiver_);
  Write(">");
  state_ = State::EndTag;
  openElements_.pop_back();
  return *this;
}

XMLWriter& XMLWriter::Finish(bool omitFinalLineBreak) {
  while (!openElements_.empty()) EndElement();
  if (!omitFinalLineBreak) Write("\n");
  receiver_->End();
  return *this;
}

XMLWriter& XMLWriter::CloseStartTag() {
  FinishStartTag();
  if (XMLLayout::BreaksLines(layout_) && state_ == State::EndTag) Write("\n");
  return *this;
}

void XMLWriter::FinishStartTag() {
  if (state_ != State::UnfinishedStartTag) return;
  Write(">");
  state_ = State::StartTag;
}

void XMLWriter::BreakLine(std::size_t tabs) {
  if (!XMLLayout::BreaksLines(layout_)) return;
  Write("\n");
  if (layout_ == XMLLayout::Indented) XMLLayout::WriteTabs(tabs, [this](UTF8Ref piece) { Write(piece); });
}

void XMLWriter::Write(UTF8Ref piece) { receiver_->Receive(piece); }
