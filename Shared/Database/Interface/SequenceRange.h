// The range of change stamps a server data request asks for, from its
// "sequence" parameter "(lower,upper)". Without the parameter the range is 0
// to the database's last used stamp. Current content is read after the lower
// end up to the upper; deletions from the lower end to the upper, inclusive.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class CGIParameterMgr;
class DatabaseConnection;

// The "sequence" parameter is not "(lower,upper)" with lower not above upper.
class BadSequenceURLParameter : public ExceptionPL {
public:
  BadSequenceURLParameter();
};

struct SequenceRange {
  std::uint64_t lower = 0;
  std::uint64_t upper = 0;
};

// Raises BadSequenceURLParameter before the database is asked anything.
SequenceRange ParseSequenceParameter(const CGIParameterMgr& parameters, DatabaseConnection& connection);
// The range of one "(lower,upper)" text.
SequenceRange ParseSequenceRange(UTF8Ref text);
