// Reads what remains of a reader into one string.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <string>

class DataReader;

std::string ReadAllToString(DataReader& reader);
// The bytes as UTF-8 text; they are not checked.
AutoUString<UTF8> ReadAllToUString(DataReader& reader);
