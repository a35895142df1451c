#include "Shared/Portable/MIME/ContentTypeReceiver.h"

#include "Shared/Portable/Ascii/CaseLoweringFilter.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

namespace {

constexpr CharacterClass ContentTypeSpecials = CharacterClass().Add('/').Add('=');
// MIME tokens hold "." ("vnd.ms-excel", "wordperfect5.1", boundaries).
constexpr CharacterClass ContentTypeAtomCharacters = CharacterClass().Add('.');

// The base filter copies its input unchanged.
DataFilter& CopyingFilter() noexcept {
  static DataFilter filter;
  return filter;
}

}  // namespace

ContentTypeReceiver::ContentTypeReceiver() noexcept
    : StructuredFieldReceiver(ContentTypeSpecials, ContentTypeAtomCharacters) {}

void ContentTypeReceiver::Reset(std::uint32_t defaultSubtype) {
  mediaSubtype_ = defaultSubtype;
  mediaType_ = MediaTypeOfCode(defaultSubtype);
  lastSpecial_ = ' ';
  word_.Clear();
  boundary_.Clear();
  type_.Clear();
  charset_.Clear();
  protocol_.Clear();
  micalg_.clear();
}

void ContentTypeReceiver::Start() { Reset(MediaTypes::TextPlain); }

DataReceiver& ContentTypeReceiver::Collect(FillBuffer& buffer, DataFilter& filter) {
  filler_.SetBuffer(&buffer);
  filler_.SetFilter(&filter);
  return filler_;
}

DataReceiver& ContentTypeReceiver::Atom() {
  switch (lastSpecial_) {
    case ' ':
    case '/':
    case ';':
      return Collect(word_.fill, Ascii::CaseLoweringFilter::Instance());
    case '=':
      return Parameter(word_.fill.Filled());
    default:
      throw InvalidMIMEData();
  }
}

void ContentTypeReceiver::CompleteSpecial() {
  switch (lastSpecial_) {
    case ' ':
      mediaType_ = MediaTypeFromName(word_.fill.Filled());
      break;
    case '/':
      mediaSubtype_ = MediaSubtypeFromName(mediaType_, word_.fill.Filled());
      break;
    case ';':
    case '=':
      break;
    default:
      throw InvalidMIMEData();
  }
}

void ContentTypeReceiver::Special(unsigned char c) {
  CompleteSpecial();
  lastSpecial_ = c;
}

void ContentTypeReceiver::End() { CompleteSpecial(); }

DataReceiver& ContentTypeReceiver::Parameter(ConstData name) {
  const std::string_view n = name.View();
  if (n == "boundary") return Collect(boundary_.fill, CopyingFilter());
  if (n == "type") return Collect(type_.fill, CopyingFilter());
  if (n == "charset") return Collect(charset_.fill, Ascii::CaseLoweringFilter::Instance());
  if (n == "micalg") return micalgReceiver_;
  if (n == "protocol") return Collect(protocol_.fill, CopyingFilter());
  return GetIgnoreDataReceiver();
}

ConstData ContentTypeReceiver::Charset() const noexcept {
  const ConstData charset = charset_.fill.Filled();
  return charset.Empty() ? ConstData("iso-8859-1") : charset;
}
