#include "Shared/Portable/Grammar/ProductionTrie.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <limits>

ProductionTrie::ProductionTrie(GrammarSymbol goalSymbol) : goal_(goalSymbol), table_(goalSymbol, nullptr) {}

void ProductionTrie::AddProduction(GrammarSymbol left, std::initializer_list<GrammarSymbol> right,
                                   SemanticAction action) {
  ORV_REQUIRE(left <= goal_);
  ORV_REQUIRE(right.size() != 0);
  ORV_REQUIRE(right.size() <= std::numeric_limits<std::uint16_t>::max());
  for (const GrammarSymbol s : right) ORV_REQUIRE(s < goal_);

  Production& production = productions_.emplace_back();
  production.action = action;
  production.length = static_cast<std::uint16_t>(right.size());
  production.leftSymbol = left;

  // Each symbol after the first is found in, or appended to, the list that
  // follows the symbol before it.
  auto symbol = right.begin();
  ProductionTrieEntry** list = &table_[*symbol];
  for (++symbol; symbol != right.end(); ++symbol) {
    ProductionTrieEntry* entry = *list;
    while (entry != nullptr && (entry->IsEnd() || entry->symbol != *symbol)) entry = entry->next;
    if (entry == nullptr) entry = Append(*list, *symbol);
    list = &entry->continuation;
  }
  ProductionTrieEntry* end = Append(*list, goal_);
  end->production = &production;
}

ProductionTrieEntry* ProductionTrie::Append(ProductionTrieEntry*& list, GrammarSymbol symbol) {
  ProductionTrieEntry** link = &list;
  while (*link != nullptr) link = &(*link)->next;
  ProductionTrieEntry& entry = entries_.emplace_back();
  entry.symbol = symbol;
  *link = &entry;
  return &entry;
}
