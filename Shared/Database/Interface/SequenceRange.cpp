#include "Shared/Database/Interface/SequenceRange.h"

#include "Shared/Database/Queries/LastUsedSequence.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>

BadSequenceURLParameter::BadSequenceURLParameter() : ExceptionPL("Bad sequence parameter") {}

SequenceRange ParseSequenceRange(UTF8Ref text) {
  if (text.Length() < 5 || *text.begin != '(' || *(text.end - 1) != ')') throw BadSequenceURLParameter();
  const char* inner = text.begin + 1;
  const char* innerEnd = text.end - 1;
  const char* comma = std::find(inner, innerEnd, ',');
  if (comma == innerEnd) throw BadSequenceURLParameter();
  SequenceRange range;
  if (TryParseUnsigned64(UTF8Ref(inner, comma), range.lower) != ParseStatus::Parsed ||
      TryParseUnsigned64(UTF8Ref(comma + 1, innerEnd), range.upper) != ParseStatus::Parsed ||
      range.lower > range.upper)
    throw BadSequenceURLParameter();
  return range;
}

SequenceRange ParseSequenceParameter(const CGIParameterMgr& parameters, DatabaseConnection& connection) {
  if (parameters.Has("sequence")) return ParseSequenceRange(parameters.GetValue("sequence"));
  return SequenceRange{0, static_cast<std::uint64_t>(GetLastUsedSequence(connection))};
}
