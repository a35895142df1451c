#include "Shared/Portable/Grammar/ProductionTrieParser.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <algorithm>

ProductionTrieParser::StateStack::StateStack() noexcept
    : first_{}, segment_(first_), segmentSlots_(kFirstSegmentSlots), inSegment_(0), depth_(0) {}

void ProductionTrieParser::StateStack::Push(const ProductionTrieEntry* entry) {
  if (inSegment_ == segmentSlots_) {
    const std::size_t slots = segmentSlots_ * 2;
    more_.push_back(std::make_unique<const ProductionTrieEntry*[]>(slots));
    segment_ = more_.back().get();
    segmentSlots_ = slots;
    inSegment_ = 0;
  }
  segment_[inSegment_++] = entry;
  ++depth_;
}

void ProductionTrieParser::StateStack::Pop(std::size_t count) noexcept {
  while (count != 0) {
    const std::size_t take = std::min(count, inSegment_);
    inSegment_ -= take;
    depth_ -= take;
    count -= take;
    if (inSegment_ == 0 && !more_.empty()) {
      more_.pop_back();
      segmentSlots_ /= 2;
      segment_ = more_.empty() ? first_ : more_.back().get();
      inSegment_ = segmentSlots_;
    }
  }
}

void ProductionTrieParser::StateStack::Clear() noexcept {
  more_.clear();
  segment_ = first_;
  segmentSlots_ = kFirstSegmentSlots;
  inSegment_ = 0;
  depth_ = 0;
}

ProductionTrieParser::ProductionTrieParser(const ProductionTrie& trie, RPNSemantics& semantics) noexcept
    : trie_(trie), semantics_(semantics) {}

void ProductionTrieParser::Start() {
  stack_.Clear();
  pending_ = nullptr;
  accepted_ = false;
  semantics_.Reset();
}

void ProductionTrieParser::Shift(GrammarSymbol terminal) {
  ORV_REQUIRE(terminal < trie_.GoalSymbol());
  ORV_REQUIRE(pending_ == nullptr);
  if (!stack_.Empty()) ScanTop(terminal);
  while (!stack_.Empty() && stack_.Top()->IsEnd()) {
    Reduce();
    if (!stack_.Empty()) ScanTop(terminal);
  }
  if (accepted_) throw ParsingFailure();
  pending_ = TargetFor(terminal);
}

void ProductionTrieParser::CompleteShift() {
  ORV_REQUIRE(pending_ != nullptr);
  stack_.Push(pending_);
  pending_ = nullptr;
  while (!stack_.Empty() && stack_.Top()->IsEnd()) Reduce();
}

void ProductionTrieParser::End() {
  if (accepted_) return;
  const GrammarSymbol goal = trie_.GoalSymbol();
  if (!stack_.Empty()) ScanTop(goal);
  while (!accepted_) {
    if (stack_.Empty() || !stack_.Top()->IsEnd()) throw ParsingFailure();
    Reduce();
    if (!stack_.Empty()) ScanTop(goal);
  }
}

void ProductionTrieParser::ScanTop(GrammarSymbol symbol) noexcept {
  // The first end entry stops the scan: a production that can be closed here
  // is closed rather than passed over for a later sibling.
  const ProductionTrieEntry*& top = stack_.Top();
  for (const ProductionTrieEntry* entry = top; entry != nullptr; entry = entry->next) {
    if (entry->symbol == symbol || entry->IsEnd()) {
      top = entry;
      return;
    }
  }
}

const ProductionTrieEntry* ProductionTrieParser::TargetFor(GrammarSymbol symbol) {
  const ProductionTrieEntry* target = nullptr;
  if (!stack_.Empty() && stack_.Top()->symbol == symbol && !stack_.Top()->IsEnd())
    target = stack_.Top()->continuation;
  else
    target = trie_.ContinuationsOf(symbol);
  if (target == nullptr) throw ParsingFailure();
  return target;
}

void ProductionTrieParser::Reduce() {
  const Production& production = *stack_.Top()->production;
  ORV_REQUIRE(stack_.Depth() >= production.length);
  stack_.Pop(production.length);
  if (production.action != nullptr) (semantics_.*production.action)();

  const GrammarSymbol left = production.leftSymbol;
  if (left == trie_.GoalSymbol()) {
    if (!stack_.Empty()) throw ParsingFailure();
    accepted_ = true;
    return;
  }
  if (!stack_.Empty()) ScanTop(left);
  stack_.Push(TargetFor(left));
}
