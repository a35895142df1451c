// Ordered lists of text pairs (a computer assignment's path and relevance, and
// the like) and their binary form: a 32-bit little-endian count, then each
// pair's first and second text as sized texts. The reader trusts no count: it
// grows the list only with pairs that actually arrive.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <utility>
#include <vector>

class DataReader;
class DataWriter;

using TextPair = std::pair<AutoUString<UTF8>, AutoUString<UTF8>>;
using TextPairList = std::vector<TextPair>;

// Replaces the list's contents. A source that ends early raises NoMoreData;
// the list then holds the pairs read in full before it.
void ReadTextPairList(DataReader& reader, TextPairList& list);
TextPairList ReadTextPairList(DataReader& reader);
void WriteTextPairList(DataWriter& writer, const TextPairList& list);

// Same length and every pair equal to its counterpart, in order.
bool TextPairListsEqual(const TextPairList& a, const TextPairList& b) noexcept;
