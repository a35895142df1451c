// Readers that pick one value out of the children of a parsed element for the
// XML deserialisers. Child names match byte for byte; when several children
// share the name the last one wins. A missing child leaves the target as it
// was, except for the optional text, which becomes absent.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

class OptionalText;
class XMLElementPL;

void ReadChildText(XMLElementPL& element, UTF8Ref name, AutoUString<UTF8>& text);
// The text as a boolean: false only for exactly "0" and "false".
void ReadChildBool(XMLElementPL& element, UTF8Ref name, bool& flag);
void ReadOptionalChildText(XMLElementPL& element, UTF8Ref name, OptionalText& text);
