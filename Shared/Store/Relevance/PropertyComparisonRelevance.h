// The relevance clauses that compare a retrieved property's values with an
// operator's search text, lower-cased on both sides, and the relevance string
// literal of a text written in a given character set. Only the comparisons
// Contains, DoesNotContain, Equals and DoesNotEqual have a clause; any other
// is a requirement failure.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// The text converted into the encoding (a character it cannot write becomes
// "?"), escaped and quoted as QuoteRelevanceString does.
AutoUString<UTF8> QuoteRelevanceStringInEncoding(UTF8Ref text, const IANANamedTextEncoding& encoding);

// "exists ({question}) whose (it as string as lowercase contains {text} as
// lowercase)", negated with "not " for the negative comparisons and with "="
// for the equality ones. Search definitions store this form.
AutoUString<UTF8> MakePropertyComparisonRelevance(UTF8Ref questionText, std::uint32_t comparison, UTF8Ref searchText,
                                                  const IANANamedTextEncoding& encoding);
// The other form that stored definitions may hold: "({question}) as string as
// lowercase = {text} as lowercase" for the equality comparisons (" != " for
// DoesNotEqual), and "[not ]exists ({question}) whose (it  as string as
// lowercase contains {text} as lowercase)" -- two spaces after "it" -- for the
// containment ones. It is matched as text, so the spacing must stay.
AutoUString<UTF8> MakeAlternativePropertyComparisonRelevance(UTF8Ref questionText, std::uint32_t comparison,
                                                             UTF8Ref searchText,
                                                             const IANANamedTextEncoding& encoding);
