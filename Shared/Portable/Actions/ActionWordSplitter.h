// Reads the words of an action command's arguments one at a time. Words are
// separated by space, tab, backspace, LF or CR,
// and a word that opens with a double quote runs to the closing quote. The
// returned word points into the text; an empty word means there is none left.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

// Returns the next word of `text` and advances `text` past it. With keepQuotes
// off, the quotes of a quoted word are dropped and a double quote inside a bare
// word ends it. With keepQuotes on, the quotes stay in the word and a backslash
// keeps the double quote after it inside a quoted word.
UTF8Ref NextActionWord(UTF8Ref& text, bool keepQuotes) noexcept;
