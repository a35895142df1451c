// The bottom-up driver over a ProductionTrie. Per token, the concrete parser
// calls Shift with the token's terminal, then pushes the token's value (if it
// has one) to the semantics, then CompleteShift: Shift first closes the
// productions that the token ends, so their actions see the operands before
// the new value arrives. Where several paths compete, the sibling registered
// first wins, and a closed production is never reopened.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Grammar/ProductionTrie.h"

#include <cstddef>
#include <memory>
#include <vector>

// The text does not follow the grammar.
class ParsingFailure : public DebuggableException {};

class ProductionTrieParser {
public:
  // The trie and the semantics are not owned and must outlive the parser.
  ProductionTrieParser(const ProductionTrie& trie, RPNSemantics& semantics) noexcept;
  ProductionTrieParser(const ProductionTrieParser&) = delete;
  ProductionTrieParser& operator=(const ProductionTrieParser&) = delete;

  // Begins a text: empties the stack, clears the flags and resets the semantics.
  void Start();
  // Finds where terminal continues the parse, reducing what it closes first.
  // ParsingFailure when it continues nothing or the text was already complete.
  void Shift(GrammarSymbol terminal);
  // Takes the found place and reduces while a production is complete there.
  void CompleteShift();
  // The text is over: reduces what remains up to the goal; ParsingFailure when
  // the text is incomplete (an empty text included).
  void End();

  bool IsAccepted() const noexcept { return accepted_; }

private:
  // The open paths: per symbol matched, the current entry of its sibling list.
  // The first 100 slots live in the parser, so a parse that stays within them
  // allocates nothing; each further segment is twice the size of the one
  // before and is released when the stack shrinks out of it.
  class StateStack {
  public:
    StateStack() noexcept;
    bool Empty() const noexcept { return depth_ == 0; }
    std::size_t Depth() const noexcept { return depth_; }
    const ProductionTrieEntry*& Top() noexcept { return segment_[inSegment_ - 1]; }
    void Push(const ProductionTrieEntry* entry);
    // count must not exceed the depth.
    void Pop(std::size_t count) noexcept;
    void Clear() noexcept;

  private:
    static constexpr std::size_t kFirstSegmentSlots = 100;
    const ProductionTrieEntry* first_[kFirstSegmentSlots];
    std::vector<std::unique_ptr<const ProductionTrieEntry*[]>> more_;
    const ProductionTrieEntry** segment_;  // the segment that holds the top
    std::size_t segmentSlots_;
    std::size_t inSegment_;  // slots used in that segment
    std::size_t depth_;
  };

  void ScanTop(GrammarSymbol symbol) noexcept;
  // The entry to push for symbol: the top entry's continuation when the top
  // entry is that symbol, else the start of a new production; ParsingFailure
  // when neither exists.
  const ProductionTrieEntry* TargetFor(GrammarSymbol symbol);
  void Reduce();

  const ProductionTrie& trie_;
  RPNSemantics& semantics_;
  const ProductionTrieEntry* pending_ = nullptr;
  bool accepted_ = false;
  StateStack stack_;
};
