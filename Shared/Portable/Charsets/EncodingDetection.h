// Finds a text's character set from its byte-order mark. The marks are tried
// longest first where they share a prefix: FF FE 00 00 is UTF-32LE, never
// UTF-16LE beginning with U+0000. Without a mark the caller's default holds.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

// A copy of the bytes after the mark, labelled with the set the mark shows
// ("UTF-8", "UTF-32LE", "UTF-32BE", "UTF-16LE", "UTF-16BE"), or all the bytes
// labelled with the default.
AutoUString<IANANamedTextEncoding> DetectByteOrderMark(ConstData bytes, const IANANamedTextEncoding& defaultEncoding);
