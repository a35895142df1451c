#include "Shared/Portable/Grammar/ProductionTrieParser.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Semantics that write down every value and action, so a test sees what the
// parser reduced and in which order.
class RecordingSemantics : public RPNSemantics {
public:
  std::vector<std::string> log;
  int resets = 0;

  void Reset() override {
    log.clear();
    ++resets;
  }
  void Push(int value) { log.push_back(std::to_string(value)); }
  void Long() { log.push_back("long"); }
  void Short() { log.push_back("short"); }
  void Add() { log.push_back("add"); }
  void Negate() { log.push_back("negate"); }
  void Wrap() { log.push_back("wrap"); }
};

// Feeds symbols to a parser; a number in the text is the terminal Num with
// that value, any other character a terminal of its own.
class Driver {
public:
  Driver(const ProductionTrie& trie, GrammarSymbol num) : parser_(trie, semantics_), num_(num) {}

  // Parses the tokens given as a list of terminals; negative numbers in
  // `values` stand for tokens without a value.
  void Parse(const std::vector<GrammarSymbol>& terminals, const std::vector<int>& values = {}) {
    parser_.Start();
    std::size_t next = 0;
    for (GrammarSymbol t : terminals) {
      parser_.Shift(t);
      if (t == num_) semantics_.Push(values.at(next++));
      parser_.CompleteShift();
    }
    parser_.End();
  }

  RecordingSemantics semantics_;
  ProductionTrieParser parser_;

private:
  GrammarSymbol num_;
};

using Log = std::vector<std::string>;

// A -> x y (registered first), A -> x, Goal -> A.
enum : GrammarSymbol { X, Y, A, Goal1 };

const ProductionTrie& LongestFirstTrie() {
  static const struct Trie : ProductionTrie {
    Trie() : ProductionTrie(Goal1) {
      AddProduction(A, {X, Y}, ActionOf(&RecordingSemantics::Long));
      AddProduction(A, {X}, ActionOf(&RecordingSemantics::Short));
      AddProduction(Goal1, {A});
    }
  } trie;
  return trie;
}

TEST(ProductionTrieParser, PrefersTheLongerProductionWhileTheTextAllowsIt) {
  Driver d(LongestFirstTrie(), Goal1);
  d.Parse({X, Y});
  EXPECT_EQ(d.semantics_.log, Log{"long"});
  EXPECT_TRUE(d.parser_.IsAccepted());

  d.Parse({X});
  EXPECT_EQ(d.semantics_.log, Log{"short"});
  EXPECT_TRUE(d.parser_.IsAccepted());
}

TEST(ProductionTrieParser, SyntaxErrorsRaiseParsingFailure) {
  struct Case {
    const char* what;
    std::vector<GrammarSymbol> terminals;
  };
  const Case cases[] = {
      {"empty text", {}},
      {"token after an accepted text", {X, Y, Y}},
      {"token after a closed short production", {X, X}},
      {"no production begins with the token", {Y}},
  };
  for (const Case& c : cases) {
    Driver d(LongestFirstTrie(), Goal1);
    EXPECT_THROW(d.Parse(c.terminals), ParsingFailure) << c.what;
  }
}

// Sum -> Sum "+" Num (Add), Sum -> Num, Goal -> "-" Sum (Negate), Goal -> Sum.
enum : GrammarSymbol { Num, PlusSign, MinusSign, Sum, Goal2 };

const ProductionTrie& SumTrie() {
  static const struct Trie : ProductionTrie {
    Trie() : ProductionTrie(Goal2) {
      AddProduction(Sum, {Sum, PlusSign, Num}, ActionOf(&RecordingSemantics::Add));
      AddProduction(Sum, {Num});
      AddProduction(Goal2, {MinusSign, Sum}, ActionOf(&RecordingSemantics::Negate));
      AddProduction(Goal2, {Sum});
    }
  } trie;
  return trie;
}

TEST(ProductionTrieParser, ActionsRunInReversePolishOrder) {
  Driver d(SumTrie(), Num);
  d.Parse({Num, PlusSign, Num, PlusSign, Num}, {1, 2, 3});
  EXPECT_EQ(d.semantics_.log, (Log{"1", "2", "add", "3", "add"}));

  d.Parse({MinusSign, Num}, {5});
  EXPECT_EQ(d.semantics_.log, (Log{"5", "negate"}));

  d.Parse({Num}, {7});
  EXPECT_EQ(d.semantics_.log, Log{"7"});

  EXPECT_THROW(d.Parse({Num, PlusSign}, {1}), ParsingFailure);
  EXPECT_THROW(d.Parse({Num, Num}, {1, 2}), ParsingFailure);
  EXPECT_THROW(d.Parse({PlusSign, Num}, {1}), ParsingFailure);
  EXPECT_THROW(d.Parse({Num, MinusSign, Num}, {1, 2}), ParsingFailure);
}

TEST(ProductionTrieParser, StartResetsTheSemanticsAndAFailedParseCanBeFollowedByAnother) {
  Driver d(SumTrie(), Num);
  EXPECT_THROW(d.Parse({Num, Num}, {1, 2}), ParsingFailure);
  d.Parse({Num, PlusSign, Num}, {4, 5});
  EXPECT_EQ(d.semantics_.log, (Log{"4", "5", "add"}));
  EXPECT_EQ(d.semantics_.resets, 2);
}

// S -> "(" S ")" (Wrap), S -> "x", Goal -> S: each open parenthesis holds one
// slot of the state stack, so nesting drives the stack past its first segment.
enum : GrammarSymbol { Open, Close, Leaf, S, Goal3 };

const ProductionTrie& NestingTrie() {
  static const struct Trie : ProductionTrie {
    Trie() : ProductionTrie(Goal3) {
      AddProduction(S, {Open, S, Close}, ActionOf(&RecordingSemantics::Wrap));
      AddProduction(S, {Leaf});
      AddProduction(Goal3, {S});
    }
  } trie;
  return trie;
}

std::vector<GrammarSymbol> Nested(std::size_t depth, std::size_t closing) {
  std::vector<GrammarSymbol> terminals(depth, Open);
  terminals.push_back(Leaf);
  terminals.insert(terminals.end(), closing, Close);
  return terminals;
}

TEST(ProductionTrieParser, DeepNestingGrowsAndShrinksTheStack) {
  Driver d(NestingTrie(), Goal3);
  for (std::size_t depth : {0u, 98u, 99u, 100u, 101u, 299u, 300u, 301u, 1000u}) {
    d.Parse(Nested(depth, depth));
    EXPECT_EQ(d.semantics_.log.size(), depth) << depth;
    EXPECT_TRUE(d.parser_.IsAccepted()) << depth;
  }
  for (std::size_t depth : {100u, 1000u}) {
    EXPECT_THROW(d.Parse(Nested(depth, depth - 1)), ParsingFailure) << depth;
    EXPECT_THROW(d.Parse(Nested(depth, depth + 1)), ParsingFailure) << depth;
  }
  // The parser is whole again after the failures deep in the stack.
  d.Parse(Nested(150, 150));
  EXPECT_EQ(d.semantics_.log.size(), 150u);
}

TEST(ProductionTrie, MalformedProductionsAreRefused) {
  ProductionTrie trie(Goal1);
  EXPECT_THROW(trie.AddProduction(A, {}), RequirementFailure);
  EXPECT_THROW(trie.AddProduction(A, {X, Goal1}), RequirementFailure);
  EXPECT_THROW(trie.AddProduction(Goal1 + 1, {X}), RequirementFailure);
}

}  // namespace
