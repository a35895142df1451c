// Whole files read and written in one call. ReadTextFile hands any text file
// over as UTF-8, its set taken from its byte-order mark or else the caller's
// default; characters the set lacks become substitutes, but bytes that are not
// text in that set raise the conversion's CharacterSetResult.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <string>

class FileLocation;

// The file's text, without its byte-order mark, as UTF-8. File errors come
// from the file layer.
AutoUString<UTF8> ReadTextFile(const FileLocation& location, const IANANamedTextEncoding& defaultEncoding);

// The file's bytes as they are.
std::string ReadFileBytes(const FileLocation& location);

// Makes the bytes the file's whole content, creating the file when it is
// missing and dropping what it held before. A failure to write or to close
// raises the file layer's error.
void WriteFileBytes(ConstData bytes, const FileLocation& location);
void WriteFileBytes(const std::string& bytes, const FileLocation& location);
void WriteFileBytes(const AutoUString<UTF8>& text, const FileLocation& location);
