#include "Shared/Portable/Grammar/IntervalParser.h"

namespace {

using namespace IntervalLanguage;

// Longer alternatives come before shorter ones with the same beginning.
class IntervalTrieTable : public ProductionTrie {
public:
  IntervalTrieTable() : ProductionTrie(Goal) {
    AddProduction(Days, {Number, DayWord}, ActionOf(&IntervalRPNSemantics::DaysToSeconds));
    AddProduction(Clock, {Number, Colon, Number, Colon, Number}, ActionOf(&IntervalRPNSemantics::ClockToSeconds));
    AddProduction(Body, {Days, Comma, Clock}, ActionOf(&IntervalRPNSemantics::Add));
    AddProduction(Body, {Days});
    AddProduction(Body, {Clock});
    AddProduction(Goal, {Plus, Body});
    AddProduction(Goal, {Minus, Body}, ActionOf(&IntervalRPNSemantics::Negate));
    AddProduction(Goal, {Body});
  }
};

// Built by the first parse; the initialisation of a local static runs once
// even when several threads parse at the same time.
const ProductionTrie& IntervalTrie() {
  static const IntervalTrieTable trie;
  return trie;
}

}  // namespace

IntervalParser::IntervalParser(IntervalRPNSemantics& semantics)
    : semantics_(semantics), parser_(IntervalTrie(), semantics) {}

void IntervalParser::Start() { parser_.Start(); }

void IntervalParser::End(std::uint32_t totalLength) {
  (void)totalLength;
  parser_.End();
}

void IntervalParser::AcceptReservedWord(TokenExtent extent, PartOfSpeech word) {
  (void)extent;
  ShiftWithoutValue(word);
}

void IntervalParser::UnknownWord(TokenExtent extent, UTF8Ref text) {
  (void)extent;
  (void)text;
  throw ParsingFailure();
}

void IntervalParser::WordTooLong(TokenExtent extent) {
  (void)extent;
  throw ParsingFailure();
}

void IntervalParser::AcceptNumeral(double value) {
  parser_.Shift(Number);
  semantics_.Push(value);
  parser_.CompleteShift();
}

void IntervalParser::AcceptCharacter(TokenExtent extent, std::uint8_t c) {
  (void)extent;
  switch (c) {
    case ':': ShiftWithoutValue(Colon); break;
    case ',': ShiftWithoutValue(Comma); break;
    case '+': ShiftWithoutValue(Plus); break;
    case '-': ShiftWithoutValue(Minus); break;
    default: throw ParsingFailure();
  }
}

void IntervalParser::ShiftWithoutValue(GrammarSymbol terminal) {
  parser_.Shift(terminal);
  parser_.CompleteShift();
}
