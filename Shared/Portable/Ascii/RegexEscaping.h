// Makes a literal text safe to embed in a regular expression: a backslash goes
// before each of . [ { ( ) \ * + ? | ^ $. The closing ] and } need none,
// because without their openers they are ordinary characters.
#pragma once

#include <string>
#include <string_view>

std::string EscapeRegexText(std::string_view text);
