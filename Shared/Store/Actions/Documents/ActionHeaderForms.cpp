#include "Shared/Store/Actions/Documents/ActionHeaderForms.h"

#include "Shared/Portable/Actions/RelevanceCommentStripper.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/MIME/WriteMessageHeader.h"
#include "Shared/Portable/Net/URLCharsetCoding.h"

#include <string>

namespace {

const CharacterClass& TextEncodingKeptSet() {
  static const CharacterClass kept = CharacterClass().AddAll(AsciiAlphanumericSet()).Add(' ').Add('-');
  return kept;
}

}  // namespace

void WritePlainHeader(MessageReceiver& receiver, const char* name, UTF8Ref value) {
  WriteMessageHeader(receiver, name, value);
}

void WriteTranscodedHeader(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const char* name,
                           UTF8Ref value) {
  WriteMessageHeader(receiver, name, TranscodeCharacterSet(encoding, value, InvalidCharacterAction::Stop));
}

void WriteStrippedHeader(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const char* name,
                         UTF8Ref relevance) {
  WriteTranscodedHeader(receiver, encoding, name, StripRelevanceComments(relevance).Ref());
}

void WriteLocalHeader(MessageReceiver& receiver, const char* name, UTF8Ref value) {
  WriteMessageHeaderInLocalCodePage(receiver, name, ConstData(value.View()));
}

void WriteTextEncodedHeader(MessageReceiver& receiver, const char* name, UTF8Ref value) {
  WriteMessageHeader(receiver, name,
                     URLEncodeInCharset(value, DeploymentTextEncoding(), TextEncodingKeptSet(),
                                        InvalidCharacterAction::Stop)
                         .Ref());
}

void WriteDeploymentEncodedHeader(MessageReceiver& receiver, const char* name, UTF8Ref value) {
  WriteTranscodedHeader(receiver, DeploymentTextEncoding(), name, value);
}

AutoUString<UTF8> FormatCalendarTime(const DateTime& time) {
  const std::string text = std::string(FormatDate(time.date).View()) + " " + std::string(FormatTimeOfDay(time.time).View());
  return AutoUString<UTF8>(UTF8Ref(text));
}
