// Receives the lines of an action script with its relevance substitutions
// marked: Start, then per line any Text, BeginSubstitution and
// EndSubstitution, then EndLine, and End after the last line. Between Begin
// and EndSubstitution the text is the substitution's relevance; elsewhere it
// is literal script text. Either way a doubled brace has become one brace.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

#include <cstdint>

class ActionSubstitutionReceiver {
public:
  virtual ~ActionSubstitutionReceiver() = default;

  virtual void Start(std::uint64_t offset) = 0;
  // A piece of literal or relevance text, valid only during the call.
  virtual void Text(ConstData text) = 0;
  // A substitution still open at the end of its line ends with the line.
  virtual void EndLine(LineBreakOffsets lineBreak) = 0;
  virtual void End(std::uint64_t offset) = 0;
  virtual void BeginSubstitution() = 0;
  virtual void EndSubstitution() = 0;
};
