#include "Shared/Database/Queries/ComputerGroupRow.h"

#include "Shared/Portable/Charsets/UTF8CaseMapper.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"

ComputerGroupRow::ComputerGroupRow(UTF8Ref name, std::uint32_t id, UTF8Ref siteName)
    : name_(name), id_(id), siteName_(siteName) {}

void ComputerGroupRow::SetSiteName(UTF8Ref siteName) { siteName_ = AutoUString<UTF8>(siteName); }

ComputerGroupWithAssignments::ComputerGroupWithAssignments(UTF8Ref name, std::uint32_t id, UTF8Ref siteName,
                                                           std::vector<std::uint32_t> computers)
    : ComputerGroupRow(name, id, siteName), computers_(std::move(computers)) {}

void ComputerGroupWithAssignments::Write(std::vector<std::uint32_t>& ids, std::vector<AutoUString<UTF8>>&,
                                         std::vector<AutoUString<UTF8>>&) const {
  ids.insert(ids.end(), computers_.begin(), computers_.end());
}

ComputerGroupWithRelevance::ComputerGroupWithRelevance(UTF8Ref name, std::uint32_t id, UTF8Ref siteName, bool custom,
                                                       UTF8Ref relevance)
    : ComputerGroupRow(name, id, siteName), custom_(custom), relevance_(relevance) {
  if (!custom_) GenerateRelevance();
}

void ComputerGroupWithRelevance::SetSiteName(UTF8Ref siteName) {
  ComputerGroupRow::SetSiteName(siteName);
  if (!custom_) GenerateRelevance();
}

void ComputerGroupWithRelevance::Write(std::vector<std::uint32_t>&, std::vector<AutoUString<UTF8>>& relevances,
                                       std::vector<AutoUString<UTF8>>& newerClientRelevances) const {
  (custom_ ? relevances : newerClientRelevances).push_back(relevance_);
}

// The site name is a quoted literal, so no site name can change what the
// clients evaluate.
void ComputerGroupWithRelevance::GenerateRelevance() {
  const AutoUString<UTF8> site = QuoteRelevanceString(ToLowerCase(SiteName()).Ref());
  relevance_ = FormatUString(
      "if exists sites whose ( name of it as lowercase = {site} ) then relevance of remedo whose( id of it = "
      "{groupID} ) of sites whose ( name of it as lowercase = {sameSite} ) else false",
      site, FormatDecimalU32(ID(), 1), site);
}
