#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Net/URLEncoder.h"

namespace {

// An operand that adds nothing to the combination: empty, or the neutral
// constant ignoring case.
bool IsNeutralOperand(UTF8Ref trimmed, UTF8Ref neutral) noexcept {
  return trimmed.Empty() || EqualsIgnoringCase(trimmed, neutral);
}

AutoUString<UTF8> CombineRelevance(UTF8Ref a, UTF8Ref b, UTF8Ref neutral, FormatInput format) {
  const UTF8Ref trimmedA = TrimWhitespace(a);
  if (IsNeutralOperand(trimmedA, neutral)) return AutoUString<UTF8>(b);
  const UTF8Ref trimmedB = TrimWhitespace(b);
  if (IsNeutralOperand(trimmedB, neutral)) return AutoUString<UTF8>(a);
  return FormatUString(format, trimmedA, trimmedB);
}

// Printable ASCII without the bytes that would end or confuse a literal.
const CharacterClass& RelevanceStringSet() noexcept {
  static const CharacterClass set = [] {
    CharacterClass kept;
    for (unsigned c = 0x20; c <= 0x7E; ++c)
      if (c != '"' && c != '%' && c != '\'' && c != '\\') kept.Add(static_cast<unsigned char>(c));
    return kept;
  }();
  return set;
}

}  // namespace

AutoUString<UTF8> MakeRelevanceConjunction(UTF8Ref a, UTF8Ref b) {
  return CombineRelevance(a, b, "true", "({a}) AND ({b})");
}

AutoUString<UTF8> MakeRelevanceDisjunction(UTF8Ref a, UTF8Ref b) {
  return CombineRelevance(a, b, "false", "({a}) OR ({b})");
}

AutoUString<UTF8> MakeRelevanceNot(UTF8Ref s) { return FormatUString("not ({s})", s); }

AutoUString<UTF8> ParenthesizeRelevance(UTF8Ref s) { return FormatUString("({s})", s); }

AutoUString<UTF8> MakeRelevanceAsString(UTF8Ref s) { return FormatUString("({s}) as string", s); }

AutoUString<UTF8> MakeRelevanceExistsWhose(UTF8Ref existsClause, UTF8Ref whoseClause) {
  return FormatUString("exists ({existsClause}) whose ({whoseClause})", existsClause, whoseClause);
}

AutoUString<UTF8> MakeRelevanceIfThenElse(UTF8Ref ifClause, UTF8Ref thenClause, UTF8Ref elseClause) {
  return FormatUString("if ({ifClause}) then ({thenClause}) else ({elseClause})", ifClause, thenClause, elseClause);
}

AutoUString<UTF8> MakeRelevanceExistsWrapper(UTF8Ref s) {
  const UTF8Ref trimmed = TrimWhitespace(s);
  if (trimmed.Empty()) return AutoUString<UTF8>();
  return FormatUString("exists true whose (if true then ({s}) else false)", trimmed);
}

AutoUString<UTF8> EscapeRelevanceString(UTF8Ref text) { return URLEncode(text.AsData(), RelevanceStringSet()); }

AutoUString<UTF8> EscapeRelevanceString(const char* begin, const char* end) {
  return EscapeRelevanceString(UTF8Ref(begin, end));
}

AutoUString<UTF8> QuoteRelevanceString(UTF8Ref text) {
  const AutoUString<UTF8> escaped = EscapeRelevanceString(text);
  return FormatUString("\"{s}\"", escaped);
}

AutoUString<UTF8> QuoteRelevanceString(const char* begin, const char* end) {
  return QuoteRelevanceString(UTF8Ref(begin, end));
}

bool IsRelevanceSubstitution(UTF8Ref s) noexcept {
  const std::size_t n = s.Length();
  if (n <= 2) return false;
  return s.begin[0] == '{' && s.begin[1] != '{' && s.begin[n - 1] == '}' && s.begin[n - 2] != '}';
}

AutoUString<UTF8> GetRelevanceSubstitutionBody(UTF8Ref s) {
  ORV_REQUIRE(IsRelevanceSubstitution(s));
  return AutoUString<UTF8>(UTF8Ref(s.begin + 1, s.begin + s.Length() - 1));
}

AutoUString<UTF8> EscapeRelevanceBraces(UTF8Ref text) {
  const AutoUString<UTF8> opened = ReplaceAll(text, "{", "{{");
  return ReplaceAll(opened, "}", "}}");
}

AutoUString<UTF8> UnescapeRelevanceBraces(UTF8Ref text) {
  const AutoUString<UTF8> opened = ReplaceAll(text, "{{", "{");
  return ReplaceAll(opened, "}}", "}");
}

bool HasBalancedParentheses(UTF8Ref text) noexcept {
  const char* p = text.begin;
  const char* const end = text.begin + text.Length();
  std::size_t depth = 0;
  while (p < end) {
    const char c = *p++;
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) return false;
      --depth;
    } else if (c == '"') {
      while (p < end && *p != '"') ++p;
      if (p < end) ++p;  // past the closing quote
    } else if (c == '/' && p < end && *p == '*') {
      ++p;
      while (p < end && !(*p == '*' && p + 1 < end && p[1] == '/')) ++p;
      p = p < end ? p + 2 : end;  // past the closing "*/"
    }
  }
  return depth == 0;
}
