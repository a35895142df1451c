// The URL codecs for text in a character set named at run time (site file
// lists need not be UTF-8): encoding after a conversion into the set, decoding
// before a conversion out of it. Conversions throw their CharacterSetResult
// when the action is Stop and a character cannot be converted; an illegal
// input sequence fails whatever the action.
#pragma once

#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

class CharacterClass;

// Converts the text into the set, then percent-encodes the converted bytes.
AutoUString<UTF8> URLEncodeInCharset(UTF8Ref text, const IANANamedTextEncoding& encoding,
                                     const CharacterClass& unescaped, InvalidCharacterAction action);

// These decode without finishing the decoder, as URLDecodeText does: an escape
// left open at the very end is dropped.
// The decoded bytes, labelled as the text was.
AutoUString<IANANamedTextEncoding> URLDecodeNamed(const AutoUString<IANANamedTextEncoding>& text);
// The decoded bytes, taken to be in the named set, converted to UTF-8.
AutoUString<UTF8> URLDecodeToUTF8(ConstData bytes, const IANANamedTextEncoding& encoding,
                                  InvalidCharacterAction action);

// Re-expresses URL-encoded UTF-8 text in the named set: literal runs are
// converted with the action; each run of escapes is decoded, converted with
// "?" for what the set cannot hold, and escaped again byte by byte. The result
// is labelled with the given record.
AutoUString<IANANamedTextEncoding> TranscodeURLEncoded(UTF8Ref encoded, const IANANamedTextEncoding& encoding,
                                                       InvalidCharacterAction action);

// The UTF-8 text of a labelled text, with "?" for every unassigned character.
AutoUString<UTF8> ToUTF8Substituting(const AutoUString<IANANamedTextEncoding>& text);
// Decodes finishing the decoder, as URLDecode does (an escape open at the end
// is kept), then converts as ToUTF8Substituting.
AutoUString<UTF8> URLDecodeToUTF8Substituting(const AutoUString<IANANamedTextEncoding>& text);
