#include "Shared/Database/Queries/Results/ParsePropertyResult.h"

#include <vector>

SharedPropertyResult ParsePropertyResult(std::int32_t resultsCount, bool isPlural, bool isFailure, UTF8Ref resultsText,
                                         PropertyResultValueSet& values) {
  const std::string_view text = resultsText.View();
  if (!(isPlural || resultsCount == 1))
    throw PropertyResultInvalid("Invalid property result: !(isPlural || resultsCount == 1)");
  if (!(!isFailure || resultsCount > 0))
    throw PropertyResultInvalid("Invalid property result: !(!isFailure || resultsCount > 0)");
  if ((resultsCount == 0) != text.empty())
    throw PropertyResultInvalid("Invalid property result: !(!resultsCount == text.empty())");
  if (!(resultsCount == 0 || text.back() == '\n'))
    throw PropertyResultInvalid("Invalid property result: !(!resultsCount || text.end()[-1] == '\\n')");

  std::vector<SharedPropertyResultValue> parsed;
  if (resultsCount == 0) return std::make_shared<const PropertyResult>(std::move(parsed), true);
  if (resultsCount == 1) {
    parsed.push_back(InternPropertyResultValue(values, UTF8Ref(text.substr(0, text.size() - 1)), isFailure));
    return std::make_shared<const PropertyResult>(std::move(parsed), isPlural);
  }

  // Every line ends in a line feed (checked above), so the lines are counted
  // before any value is made.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() != static_cast<std::size_t>(resultsCount)) throw PropertyResultInvalid("Invalid property result count");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    parsed.push_back(InternPropertyResultValue(values, UTF8Ref(lines[i]), isFailure && i + 1 == lines.size()));
  }
  return std::make_shared<const PropertyResult>(std::move(parsed), true);
}
