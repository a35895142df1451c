#include "Shared/Portable/XML/SimpleXMLParserPL.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

#include <string_view>

namespace {

// Empties a buffer but keeps its storage for the next tag.
void Empty(AutoUString<UTF8>& buffer) { buffer.SetEnd(buffer.Begin()); }

// The meaning of a reference from "&" to ";". "&#x" with a value below 256
// stands for that one byte, not its UTF-8 form, so the byte references the
// state-file writer makes give back the bytes it was given. Anything not
// understood stands for itself.
UTF8Ref DecodeReference(UTF8Ref reference, char& byte) {
  const std::string_view text = reference.View();
  const auto single = [&byte](char c) {
    byte = c;
    return UTF8Ref(&byte, &byte + 1);
  };
  if (text == "&lt;") return single('<');
  if (text == "&gt;") return single('>');
  if (text == "&amp;") return single('&');
  if (text == "&quot;") return single('"');
  if (text.size() > 3 && text[1] == '#' && text[2] == 'x') {
    unsigned value = 0;
    std::size_t digits = 0;
    for (std::size_t i = 3; i < text.size() && HexDigitSet().Contains(static_cast<unsigned char>(text[i])); ++i, ++digits)
      if (value < 256) value = value * 16 + HexDigitValue(static_cast<unsigned char>(text[i]));
    if (digits > 0 && value < 256) return single(static_cast<char>(value));
  }
  return reference;
}

}  // namespace

void SimpleXMLParserPL::StartElement(UTF8Ref, const XMLAttributePointers&) {}

void SimpleXMLParserPL::EndElement(UTF8Ref) {}

void SimpleXMLParserPL::Text(UTF8Ref) {}

void SimpleXMLParserPL::Parse(ConstData bytes) {
  for (const std::uint8_t* p = bytes.begin; p < bytes.end; ++p) Step(static_cast<char>(*p));
}

void SimpleXMLParserPL::Step(char byte) {
  current_ = byte;
  switch (state_) {
    case State::Text:
      if (byte == '<')
        GoTo(State::TagName);
      else if (byte == '&')
        GoTo(State::TextReference);
      else
        text_.Append(byte);
      break;
    case State::TextReference:
      if (byte == ';')
        GoTo(State::Text);
      else
        entity_.Append(byte);
      break;
    case State::TagName:
      StepTagName(byte);
      break;
    case State::EndTag:
      if (byte == '>')
        GoTo(State::Text);
      else
        name_.Append(byte);
      break;
    case State::InsideTag:
      StepInsideTag(byte);
      break;
    case State::AttributeName:
      if (byte == '=')
        state_ = State::BeforeValue;
      else
        slots_[slot_].name.Append(byte);
      break;
    case State::BeforeValue:
      if (byte == '"' || byte == '\'') {
        quote_ = byte;
        state_ = State::AttributeValue;
      }
      break;
    case State::AttributeValue:
      if (byte == quote_)
        GoTo(State::InsideTag);
      else if (byte == '&')
        GoTo(State::ValueReference);
      else
        slots_[slot_].value.Append(byte);
      break;
    case State::ValueReference:
      if (byte == ';')
        GoTo(State::AttributeValue);
      else
        entity_.Append(byte);
      break;
    case State::Comment:
      if (byte == '-')
        ++dashes_;
      else if (byte == '>' && dashes_ >= 2)
        GoTo(State::Text);
      else
        dashes_ = 0;
      break;
    case State::CData:
      StepCData(byte);
      break;
  }
}

void SimpleXMLParserPL::StepTagName(char byte) {
  if (byte == '>') {
    GoTo(State::Text);
    return;
  }
  if (byte == '/' && name_.Empty()) {
    state_ = State::EndTag;
    return;
  }
  // "/" after a name may close an empty-element tag; it counts only when ">"
  // follows at once.
  emptyElement_ = byte == '/';
  if (emptyElement_) return;
  if (byte == ' ') {
    if (!name_.Empty()) GoTo(State::InsideTag);
    return;
  }
  if (byte == '-' && name_.View() == "!-") {
    dashes_ = 0;
    state_ = State::Comment;
    return;
  }
  name_.Append(byte);
  if (name_.View() == "![CDATA[") {
    Empty(name_);
    olderDelay_ = newerDelay_ = 0;
    state_ = State::CData;
  }
}

void SimpleXMLParserPL::StepInsideTag(char byte) {
  if (byte == '>') {
    GoTo(State::Text);
    return;
  }
  emptyElement_ = byte == '/';
  if (emptyElement_ || byte == ' ' || byte == '?') return;
  GoTo(State::AttributeName);
}

void SimpleXMLParserPL::StepCData(char byte) {
  if (olderDelay_ == ']' && newerDelay_ == ']' && byte == '>') {
    GoTo(State::Text);
    return;
  }
  if (olderDelay_ != 0) text_.Append(olderDelay_);
  olderDelay_ = newerDelay_;
  newerDelay_ = byte;
}

void SimpleXMLParserPL::GoTo(State next) {
  Leave(next);
  Enter(next);
  state_ = next;
}

void SimpleXMLParserPL::Leave(State next) {
  char byte = 0;
  switch (state_) {
    case State::Text:
    case State::CData:
      FlushText();
      break;
    case State::TextReference:
      entity_.Append(';');
      Text(DecodeReference(entity_, byte));
      break;
    case State::TagName:
    case State::InsideTag:
      if (next == State::Text) DeliverTag();
      break;
    case State::EndTag:
      if (next == State::Text) EndElement(name_);
      break;
    case State::AttributeValue:
      if (next != State::ValueReference) ++attributeCount_;
      break;
    case State::ValueReference:
      entity_.Append(';');
      slots_[slot_].value.Append(DecodeReference(entity_, byte));
      break;
    default:
      break;
  }
}

void SimpleXMLParserPL::Enter(State next) {
  switch (next) {
    case State::TagName:
      Empty(name_);
      dashes_ = 0;
      attributeCount_ = 0;
      emptyElement_ = false;
      break;
    case State::TextReference:
    case State::ValueReference:
      Empty(entity_);
      entity_.Append('&');
      break;
    case State::InsideTag:
      slot_ = attributeCount_;
      if (slots_.size() <= slot_) slots_.resize(slot_ + 1);
      Empty(slots_[slot_].name);
      Empty(slots_[slot_].value);
      break;
    case State::AttributeName:
      slots_[slot_].name.Append(current_);
      break;
    default:
      break;
  }
}

void SimpleXMLParserPL::DeliverTag() {
  delivered_.clear();
  pointers_.clear();
  for (std::size_t i = 0; i < attributeCount_; ++i)
    delivered_.emplace_back(SharedUString(std::move(slots_[i].name)), SharedUString(std::move(slots_[i].value)));
  for (const XMLAttributePair& pair : delivered_) pointers_.push_back(&pair);
  if (!name_.Empty() && *name_.Begin() == '?') {
    ProcessingInstruction(name_, pointers_);
    return;
  }
  StartElement(name_, pointers_);
  if (emptyElement_) EndElement(name_);
}

void SimpleXMLParserPL::FlushText() {
  if (text_.Empty()) return;
  Text(text_);
  Empty(text_);
}
