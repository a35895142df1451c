// The forms in which an action document writes a header value: plain,
// converted into the document's character set (transcoded), relevance with its
// comments stripped and then transcoded, converted into the local code page,
// or converted into the deployment's set and URL-encoded down to letters,
// digits, space and "-" (text-encoded). A text the target set cannot hold
// raises the converter's failure; nothing is substituted.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

class MessageReceiver;
struct IANANamedTextEncoding;

void WritePlainHeader(MessageReceiver& receiver, const char* name, UTF8Ref value);
void WriteTranscodedHeader(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const char* name,
                           UTF8Ref value);
// UnterminatedRelevanceComment for a comment left open.
void WriteStrippedHeader(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const char* name,
                         UTF8Ref relevance);
void WriteLocalHeader(MessageReceiver& receiver, const char* name, UTF8Ref value);
void WriteTextEncodedHeader(MessageReceiver& receiver, const char* name, UTF8Ref value);
// The value converted into the deployment's set, not encoded further.
void WriteDeploymentEncodedHeader(MessageReceiver& receiver, const char* name, UTF8Ref value);

// A date and time as "Tue, 05 Mar 2024 10:00:00": no zone.
AutoUString<UTF8> FormatCalendarTime(const struct DateTime& time);
