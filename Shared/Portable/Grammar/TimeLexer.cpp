#include "Shared/Portable/Grammar/TimeLexer.h"

#include "Shared/Portable/Ascii/CaseLoweringFilter.h"

namespace {

constexpr std::uint32_t weekday = 0;
constexpr std::uint32_t month = 1;
constexpr std::uint32_t zone = 6;
constexpr std::uint32_t military = 7;
constexpr std::int32_t hour = 3600;

constexpr ReservedWord<TimeParsingAction> reservedWords[] = {
    {"a", {military, 1 * hour}},   {"apr", {month, 4}},           {"aug", {month, 8}},
    {"b", {military, 2 * hour}},   {"c", {military, 3 * hour}},   {"cdt", {zone, -5 * hour}},
    {"cst", {zone, -6 * hour}},    {"d", {military, 4 * hour}},   {"dec", {month, 12}},
    {"e", {military, 5 * hour}},   {"edt", {zone, -4 * hour}},    {"est", {zone, -5 * hour}},
    {"f", {military, 6 * hour}},   {"feb", {month, 2}},           {"fri", {weekday, 5}},
    {"g", {military, 7 * hour}},   {"gmt", {zone, 0}},            {"h", {military, 8 * hour}},
    {"i", {military, 9 * hour}},   {"jan", {month, 1}},           {"jul", {month, 7}},
    {"jun", {month, 6}},           {"k", {military, 10 * hour}},  {"l", {military, 11 * hour}},
    {"m", {military, 12 * hour}},  {"mar", {month, 3}},           {"may", {month, 5}},
    {"mdt", {zone, -6 * hour}},    {"mon", {weekday, 1}},         {"mst", {zone, -7 * hour}},
    {"n", {military, -1 * hour}},  {"nov", {month, 11}},          {"o", {military, -2 * hour}},
    {"oct", {month, 10}},          {"p", {military, -3 * hour}},  {"pdt", {zone, -7 * hour}},
    {"pst", {zone, -8 * hour}},    {"q", {military, -4 * hour}},  {"r", {military, -5 * hour}},
    {"s", {military, -6 * hour}},  {"sat", {weekday, 6}},         {"sep", {month, 9}},
    {"sun", {weekday, 0}},         {"t", {military, -7 * hour}},  {"thu", {weekday, 4}},
    {"tue", {weekday, 2}},         {"u", {military, -8 * hour}},  {"ut", {zone, 0}},
    {"v", {military, -9 * hour}},  {"w", {military, -10 * hour}}, {"wed", {weekday, 3}},
    {"x", {military, -11 * hour}}, {"y", {military, -12 * hour}}, {"z", {military, 0}},
};

}  // namespace

std::span<const ReservedWord<TimeParsingAction>> TimeReservedWords() noexcept { return reservedWords; }

TimeLexer::TimeLexer(TimeLexemeAcceptor& acceptor)
    : Lexer(acceptor),
      wordBuffer_{},
      words_(TimeReservedWords(), LetterSet(), MutableData(wordBuffer_, wordBuffer_ + sizeof wordBuffer_), acceptor,
             &Ascii::CaseLoweringFilter::Instance()),
      numerals_(acceptor),
      blanks_(WhitespaceSet()),
      characters_(acceptor) {}

Lexeme& TimeLexer::LexemeFor(std::uint8_t c) {
  if (WhitespaceSet().Contains(c)) return blanks_;
  if (LetterSet().Contains(c)) return words_;
  if (DecimalDigitSet().Contains(c)) return numerals_;
  return characters_;
}
