#include "Shared/Portable/Ascii/IntegerSet.h"

IntegerSet MakeIntegerSet(std::int32_t value) {
  IntegerSet set;
  InsertInteger(set, value);
  return set;
}

IntegerSet MakeIntegerSet2(std::int32_t first, std::int32_t second) {
  IntegerSet set = MakeIntegerSet(first);
  InsertInteger(set, second);
  return set;
}

void InsertInteger(IntegerSet& set, std::int32_t value) {
  if (value != 0) set.insert(value);
}

void InsertIntegers(IntegerSet& set, const IntegerSet& others) {
  for (std::int32_t value : others) InsertInteger(set, value);
}

void RetainIntegers(IntegerSet& set, const IntegerSet& others) {
  std::erase_if(set, [&](std::int32_t value) { return !others.contains(value); });
}
