// Whether two kind codes of one site file (FileKindOfExtension) may stand for
// different kinds of file. A reader that handles one kind specially (content
// digests are kind 3) checks this before trusting a kind it saw earlier.
#pragma once

#include <cstdint>

// True when the codes differ or either is 13, the code of an unrecognised
// kind, which may stand for any kind.
bool FileKindMayDiffer(std::uint32_t a, std::uint32_t b) noexcept;
