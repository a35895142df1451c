// A word lexeme that looks each word up in a fixed table of reserved words
// and reports the entry's value, or the word as unknown. The table must be
// sorted by byte-wise comparison of its words, without duplicates; words are
// compared after the lexeme's filter (lower-cased, say).
#pragma once

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Grammar/WordLexeme.h"

#include <algorithm>
#include <span>
#include <string_view>

template <class T>
struct ReservedWord {
  std::string_view word;
  T value;
};

template <class T>
class ReservedWordAcceptor {
public:
  virtual ~ReservedWordAcceptor() = default;
  virtual void AcceptReservedWord(TokenExtent extent, T value) = 0;
  // The text is valid only during the call.
  virtual void UnknownWord(TokenExtent extent, UTF8Ref text) = 0;
  virtual void WordTooLong(TokenExtent extent) = 0;
};

template <class T>
class ReservedWordLexeme : public WordLexeme, private WordLexemeAcceptor {
public:
  // The table, the set, the buffer's storage and the filter are kept and must
  // outlive the lexeme. An unsorted table is a RequirementFailure.
  ReservedWordLexeme(std::span<const ReservedWord<T>> table, const CharacterClass& set, MutableData buffer,
                     ReservedWordAcceptor<T>& acceptor, DataFilter* filter = nullptr)
      : WordLexeme(set, buffer, *this, filter), table_(table), acceptor_(acceptor) {
    ORV_REQUIRE(std::adjacent_find(table_.begin(), table_.end(), [](const ReservedWord<T>& a, const ReservedWord<T>& b) {
                  return !ConstData::Less(ConstData(a.word), ConstData(b.word));
                }) == table_.end());
  }

private:
  void AcceptWord(TokenExtent extent, UTF8Ref text) override {
    const ConstData key = text.AsData();
    const auto found = std::lower_bound(table_.begin(), table_.end(), key, [](const ReservedWord<T>& entry, ConstData k) {
      return ConstData::Less(ConstData(entry.word), k);
    });
    if (found != table_.end() && ConstData::Equals(ConstData(found->word), key))
      acceptor_.AcceptReservedWord(extent, found->value);
    else
      acceptor_.UnknownWord(extent, text);
  }
  void WordTooLong(TokenExtent extent) override { acceptor_.WordTooLong(extent); }

  std::span<const ReservedWord<T>> table_;
  ReservedWordAcceptor<T>& acceptor_;
};
