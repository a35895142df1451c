// Writes one header field in one call on any MessageReceiver: Header, the
// whole value pushed into the receiver it returns (Start, Receive..., End),
// then EndHeader. The forms differ only in how the value is given.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <initializer_list>

class DataFilter;
class MessageReceiver;
struct IANANamedTextEncoding;

void WriteMessageHeader(MessageReceiver& receiver, ConstData name, ConstData value);
void WriteMessageHeader(MessageReceiver& receiver, const char* name, ConstData value);
void WriteMessageHeader(MessageReceiver& receiver, const char* name, UTF8Ref value);
// With the offsets for Header and EndHeader.
void WriteMessageHeader(MessageReceiver& receiver, std::uint64_t headerOffset, ConstData name, ConstData value,
                        std::uint64_t endOffset);
// The bytes of a text held in a named character set, as they are.
void WriteMessageHeader(MessageReceiver& receiver, const char* name,
                        const AutoUString<IANANamedTextEncoding>& value);
// The value run through a filter (URL encoding, say) on its way.
void WriteMessageHeader(MessageReceiver& receiver, const char* name, ConstData value, DataFilter& filter);
void WriteMessageHeader(MessageReceiver& receiver, const char* name,
                        const AutoUString<IANANamedTextEncoding>& value, DataFilter& filter);
// A value sent in pieces (a prefix, a boundary, a closing quote) without
// joining them.
void WriteMessageHeader(MessageReceiver& receiver, const char* name, std::initializer_list<ConstData> pieces);

// The UTF-8 value converted into the legacy code page first.
void WriteMessageHeaderInLocalCodePage(MessageReceiver& receiver, const char* name, ConstData utf8Value);

// An empty body: Body, then Start and End on the line receiver it returns.
void WriteEmptyMessageBody(MessageReceiver& receiver, std::uint64_t offset);
