#include "Shared/Store/Relevance/PropertyComparisonRelevance.h"

#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Store/SearchDefinition.h"

namespace {

AutoUString<UTF8> QuotedLowercaseTest(UTF8Ref searchText, const IANANamedTextEncoding& encoding) {
  AutoUString<UTF8> test = QuoteRelevanceStringInEncoding(searchText, encoding);
  test.Append(UTF8Ref(" as lowercase"));
  return test;
}

}  // namespace

AutoUString<UTF8> QuoteRelevanceStringInEncoding(UTF8Ref text, const IANANamedTextEncoding& encoding) {
  const AutoUString<IANANamedTextEncoding> encoded =
      TranscodeCharacterSet(encoding, text, InvalidCharacterAction::Substitute);
  return QuoteRelevanceString(UTF8Ref::FromData(encoded.Ref().AsData()));
}

AutoUString<UTF8> MakePropertyComparisonRelevance(UTF8Ref questionText, std::uint32_t comparison, UTF8Ref searchText,
                                                  const IANANamedTextEncoding& encoding) {
  const AutoUString<UTF8> test = QuotedLowercaseTest(searchText, encoding);
  switch (comparison) {
    case ComparisonContains:
      return FormatUString(
          LookUpFormatOverride("exists ({questionText}) whose (it as string as lowercase contains {test})"),
          questionText, test);
    case ComparisonDoesNotContain:
      return FormatUString(
          LookUpFormatOverride("not exists ({questionText}) whose (it as string as lowercase contains {test})"),
          questionText, test);
    case ComparisonEquals:
      return FormatUString(LookUpFormatOverride("exists ({questionText}) whose (it as string as lowercase = {test})"),
                           questionText, test);
    case ComparisonDoesNotEqual:
      return FormatUString(
          LookUpFormatOverride("not exists ({questionText}) whose (it as string as lowercase = {test})"),
          questionText, test);
    default:
      break;
  }
  ThrowRequirementFailure(__FILE__, __LINE__, "false");
}

AutoUString<UTF8> MakeAlternativePropertyComparisonRelevance(UTF8Ref questionText, std::uint32_t comparison,
                                                             UTF8Ref searchText,
                                                             const IANANamedTextEncoding& encoding) {
  UTF8Ref operation;
  switch (comparison) {
    case ComparisonContains:
    case ComparisonDoesNotContain:
      operation = " contains ";
      break;
    case ComparisonEquals:
      operation = " = ";
      break;
    case ComparisonDoesNotEqual:
      operation = " != ";
      break;
    default:
      ThrowRequirementFailure(__FILE__, __LINE__, "false");
  }
  AutoUString<UTF8> test(UTF8Ref(" as string as lowercase"));
  test.Append(operation);
  test.Append(QuotedLowercaseTest(searchText, encoding).Ref());
  if (comparison == ComparisonEquals || comparison == ComparisonDoesNotEqual)
    return FormatUString(LookUpFormatOverride("({questionText}){test}"), questionText, test);
  const UTF8Ref exists = comparison == ComparisonContains ? UTF8Ref("exists") : UTF8Ref("not exists");
  return FormatUString(LookUpFormatOverride("{exists} ({questionText}) whose (it {test})"), exists, questionText, test);
}
