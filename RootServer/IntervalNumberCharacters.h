// The characters that may make up a number in a time interval ("1.5 hours"):
// the ten digits and ".". Built once, on first use.
#pragma once

#include "Shared/Portable/Ascii/CharacterClass.h"

const CharacterClass& IntervalNumberCharacters() noexcept;
