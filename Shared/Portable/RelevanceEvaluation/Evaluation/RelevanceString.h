// Builders of relevance text for the clients to evaluate: combinations that
// parenthesise every operand, string literals in the one escaped form, and the
// braces of relevance substitutions inside action scripts. The builders do not
// parse what they combine; every result is a new text.
#pragma once

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <iterator>

// "({a}) AND ({b})" of the trimmed operands. An operand that trims to nothing
// or to "true" (any case) is dropped: the result is then the other operand as
// given, untrimmed.
AutoUString<UTF8> MakeRelevanceConjunction(UTF8Ref a, UTF8Ref b);
// "({a}) OR ({b})", dropping an operand that trims to nothing or to "false".
AutoUString<UTF8> MakeRelevanceDisjunction(UTF8Ref a, UTF8Ref b);

namespace RelevanceDetail {
// The list forms: no text gives "false", one text is returned as it is, more
// are joined with the separator inside one pair of parentheses. Elements are
// neither trimmed nor dropped.
template <class Texts>
AutoUString<UTF8> JoinRelevanceList(const Texts& texts, UTF8Ref separator) {
  const auto count = std::distance(std::begin(texts), std::end(texts));
  if (count == 0) return AutoUString<UTF8>(UTF8Ref("false"));
  if (count == 1) return AutoUString<UTF8>(UTF8Ref(*std::begin(texts)));
  const AutoUString<UTF8> joined = JoinText(texts, separator);
  return FormatUString("({joined})", joined);
}
}  // namespace RelevanceDetail

// The list forms: an empty list gives "false" for both (an empty conjunction
// is false here, not true). Texts is any list whose elements convert to UTF8Ref.
template <class Texts>
AutoUString<UTF8> MakeRelevanceConjunction(const Texts& texts) {
  return RelevanceDetail::JoinRelevanceList(texts, ") AND (");
}
template <class Texts>
AutoUString<UTF8> MakeRelevanceDisjunction(const Texts& texts) {
  return RelevanceDetail::JoinRelevanceList(texts, ") OR (");
}

AutoUString<UTF8> MakeRelevanceNot(UTF8Ref s);
AutoUString<UTF8> ParenthesizeRelevance(UTF8Ref s);
AutoUString<UTF8> MakeRelevanceAsString(UTF8Ref s);
AutoUString<UTF8> MakeRelevanceExistsWhose(UTF8Ref existsClause, UTF8Ref whoseClause);
AutoUString<UTF8> MakeRelevanceIfThenElse(UTF8Ref ifClause, UTF8Ref thenClause, UTF8Ref elseClause);
// Wraps the trimmed expression so that it is evaluated inside an exists-whose;
// an expression that trims to nothing gives an empty text.
AutoUString<UTF8> MakeRelevanceExistsWrapper(UTF8Ref s);

// The text with every byte other than space to "~" written as "%" and two
// lower-case hexadecimal digits; the double quote, "%", the apostrophe and the
// backslash are escaped too, so the result can stand between double quotes.
AutoUString<UTF8> EscapeRelevanceString(UTF8Ref text);
AutoUString<UTF8> EscapeRelevanceString(const char* begin, const char* end);
// The escaped text between two double quotes: a relevance string literal.
AutoUString<UTF8> QuoteRelevanceString(UTF8Ref text);
AutoUString<UTF8> QuoteRelevanceString(const char* begin, const char* end);

// Whether s is one substitution "{...}": longer than two bytes, opening with a
// single "{" and closing with a single "}" (doubled braces are literal braces).
bool IsRelevanceSubstitution(UTF8Ref s) noexcept;
// The expression between the outer braces; a RequirementFailure unless
// IsRelevanceSubstitution(s).
AutoUString<UTF8> GetRelevanceSubstitutionBody(UTF8Ref s);
// Doubles every brace so the text reads literally in an action script, and back.
AutoUString<UTF8> EscapeRelevanceBraces(UTF8Ref text);
AutoUString<UTF8> UnescapeRelevanceBraces(UTF8Ref text);

// Whether the parentheses of the relevance text balance, never closing one
// that is not open. Parentheses inside string literals ("...") and comments
// (/* ... */) do not count; an unclosed literal or comment runs to the end.
bool HasBalancedParentheses(UTF8Ref text) noexcept;
