// A row that a tolerant query could not convert or hand on: what the row was
// ("remedo #12 'Name'") and why it failed. The query goes on with the next row.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <vector>

struct ObjectRowError {
  AutoUString<UTF8> Description;
  AutoUString<UTF8> Message;
};

using ObjectRowErrors = std::vector<ObjectRowError>;
