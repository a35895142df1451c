// An ordered set of 32-bit integers in which 0 means "none" and is never a
// member. Fill it only through the functions below, which drop 0; the rest of
// std::set (contains, erase, clear, copy) needs no rule of its own.
#pragma once

#include <cstdint>
#include <set>

using IntegerSet = std::set<std::int32_t>;

IntegerSet MakeIntegerSet(std::int32_t value);
IntegerSet MakeIntegerSet2(std::int32_t first, std::int32_t second);
void InsertInteger(IntegerSet& set, std::int32_t value);
void InsertIntegers(IntegerSet& set, const IntegerSet& others);
// Keeps only the members that others holds too.
void RetainIntegers(IntegerSet& set, const IntegerSet& others);
