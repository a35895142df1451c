#include "Shared/Store/ContentField.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

namespace {

struct KnownName {
  std::string_view name;
  ContentFieldCode code;
};

// Codes 11, 12, 64 and 66 are not assigned; code 30 has two names.
constexpr KnownName ExactNames[] = {
    {"Body", 1},
    {"content-id", 2},
    {"Download Size", 3},
    {"Category", 4},
    {"Source", 5},
    {"Source ID", 6},
    {"Source Release Date", 7},
    {"Source Severity", 8},
    {"Default Action", 9},
    {"Remedo Type", 10},
    {"WizardDataStore", 13},
    {"WizardName", 14},
    {"WizardStartURL", 15},
    {"PropertyIDSet", 16},
    {"Message", 17},
    {"Digest File Name", 18},
    {"EvaluateMembershipOnClient", 19},
    {"BaselineSettings", 20},
    {"ComponentsXML", 21},
    {"FooterHTML", 22},
    {"ActionDescription", 23},
    {"ActionDescriptionPrelink", 24},
    {"ActionDescriptionLink", 25},
    {"ActionDescriptionPostlink", 26},
    {"ActionScript", 27},
    {"ActionType", 28},
    {"ActionDescriptionContentID", 29},
    {"ActionSettings", 30},
    {"Settings", 30},
    {"SuccessCriteria", 31},
    {"RemedoField", 32},
    {"DomainID", 35},
    {"GroupSpecificationXML", 37},
    {"SelectedComputerList", 38},
    {"SelectedGroups", 39},
    {"TargetByListText", 40},
    {"TargetRelevance", 41},
    {"CustomRelevance", 42},
    {"Parent Relevance", 43},
    {"Relevance", 44},
    {"CustomSiteName", 45},
    {"IsOperatorSite", 46},
    {"Issuer", 47},
    {"TimeIssued", 48},
    {"IncludeInRelevance", 49},
    {"IsComputerGroupAction", 50},
    {"IsLockAction", 51},
    {"IsManagementRightsAction", 52},
    {"IsMultipleActionGroupMember", 53},
    {"IsPostGroupAction", 54},
    {"IsPreGroupAction", 55},
    {"IsStartEndAction", 56},
    {"IsSubscriptionAction", 57},
    {"IsUrgent", 58},
    {"ActionDependency", 59},
    {"ActionParameter", 60},
    {"HasSecureParameters", 61},
    {"StartEndMiddleActions", 62},
    {"____EmbeddedActionType", 63},
    {"EmbeddedAction", 65},
    {"SourceRemedoId", 67},
    {"SourceRemedoName", 68},
    {"SourceSiteName", 69},
    {"SourceSiteURL", 70},
    {"WhoseRelevance", 71},
    {"LockingExempt", 72},
    {"ManagementRightsPaths", 73},
    {"ManagementRightsRelevance", 74},
    {"ManagementRightsUser", 75},
    {"DateRange", 76},
    {"ExpirationTime", 77},
    {"CustomActionScript", 78},
    {"Delay", 79},
    {"IsMailboxAction", 80},
    {"SMIME", 81},
    {"AnalysisMaxPropertyID", 82},
};

// These match without regard to the case of their letters.
constexpr KnownName CaseFoldedNames[] = {
    {"MIME_X-REMEDO-CVE", 33},
    {"MIME_X-REMEDO-SANS", 34},
    {"MIME_X-REMEDO-MODIFICATION-TIME", 36},
};

// Sorted by byte order for the binary search.
constexpr std::array<std::string_view, 5> XMLValuedNames = {
    "ActionSettings", "BaselineSettings", "ComponentsXML", "GroupSpecificationXML", "SuccessCriteria",
};

const std::unordered_map<std::string_view, ContentFieldCode>& ExactNameTable() {
  static const std::unordered_map<std::string_view, ContentFieldCode> table = [] {
    std::unordered_map<std::string_view, ContentFieldCode> t;
    for (const KnownName& known : ExactNames) t.emplace(known.name, known.code);
    return t;
  }();
  return table;
}

}  // namespace

ContentFieldCode MatchContentFieldName(UTF8Ref name) {
  std::string_view text = name.View();
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  const auto& table = ExactNameTable();
  if (const auto found = table.find(text); found != table.end()) return found->second;
  for (const KnownName& known : CaseFoldedNames)
    if (EqualsIgnoringCase(UTF8Ref(text), UTF8Ref(known.name))) return known.code;
  return 0;
}

ContentField MakeContentField(UTF8Ref name, std::uint32_t number, UTF8Ref contents) {
  ContentField field;
  field.Code = MatchContentFieldName(name);
  field.Number = number;
  field.Name.Assign(name);
  field.Contents.Assign(contents);
  return field;
}

bool IsXMLValuedField(UTF8Ref name) noexcept {
  return std::binary_search(XMLValuedNames.begin(), XMLValuedNames.end(), name.View());
}
