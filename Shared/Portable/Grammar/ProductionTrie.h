// The table of a small grammar for ProductionTrieParser: every production is
// stored as the path of its right-hand symbols, sharing common beginnings.
// Registration order is the parser's order of preference, so register a longer
// alternative before a shorter one with the same beginning. Built once, then
// only read, so any number of parsers on any threads may share it.
#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

// Symbols of one grammar: terminals first, then nonterminals; the highest is
// the goal symbol, which also marks the end of each production's path.
using GrammarSymbol = std::uint32_t;

// The side of a parse that computes the text's meaning, reverse-Polish style:
// the concrete parser pushes each token's value, and each production's action
// pops its operands and pushes or stores its result. The value type and the
// actions belong to each grammar's own semantics interface.
class RPNSemantics {
public:
  virtual ~RPNSemantics() = default;
  // Forget the values and results of any previous text.
  virtual void Reset() = 0;
};

using SemanticAction = void (RPNSemantics::*)();

// An operation of a grammar's semantics interface as a production's action.
template <class S>
  requires std::derived_from<S, RPNSemantics>
SemanticAction ActionOf(void (S::*operation)()) noexcept {
  return static_cast<SemanticAction>(operation);
}

struct Production {
  SemanticAction action = nullptr;  // none when null
  std::uint16_t length = 0;         // right-hand symbols, the first included
  GrammarSymbol leftSymbol = 0;
};

// One step of a path. An end entry (symbol = goal, no continuation) closes
// the production it names; other entries lead on to the list of what may
// follow their symbol.
struct ProductionTrieEntry {
  GrammarSymbol symbol = 0;
  ProductionTrieEntry* continuation = nullptr;
  ProductionTrieEntry* next = nullptr;  // the next sibling
  const Production* production = nullptr;

  bool IsEnd() const noexcept { return continuation == nullptr; }
};

class ProductionTrie {
public:
  // Symbols run from 0 to goalSymbol.
  explicit ProductionTrie(GrammarSymbol goalSymbol);
  ProductionTrie(const ProductionTrie&) = delete;
  ProductionTrie& operator=(const ProductionTrie&) = delete;

  // Registers left -> right with its action (none when null). A symbol out of
  // range, the goal on a right-hand side, an empty right-hand side or one of
  // more than 65535 symbols is a RequirementFailure.
  void AddProduction(GrammarSymbol left, std::initializer_list<GrammarSymbol> right,
                     SemanticAction action = nullptr);

  GrammarSymbol GoalSymbol() const noexcept { return goal_; }
  // The list of what follows s in the productions that begin with s; null when
  // none does. s must be below the goal.
  const ProductionTrieEntry* ContinuationsOf(GrammarSymbol s) const noexcept { return table_[s]; }

private:
  ProductionTrieEntry* Append(ProductionTrieEntry*& list, GrammarSymbol symbol);

  GrammarSymbol goal_;
  std::vector<ProductionTrieEntry*> table_;
  std::deque<ProductionTrieEntry> entries_;  // stable addresses
  std::deque<Production> productions_;
};
