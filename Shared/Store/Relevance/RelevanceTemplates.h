// The fixed texts of targeting: relevance templates whose "{id}", "{tag}" and
// "{name}" placeholders are filled by name (FormatUString), the two relevance
// shapes that computer-assignment conversions read (opening, middle and
// closing text around two terms, blanks and the upper-case AND exactly as
// here), the names of the kinds of dynamic targets, and small texts.
#pragma once

#include <string_view>

// Membership in computer group {id} of the site whose tag is {tag}.
inline constexpr std::string_view GroupMembershipRelevance = "member of group {id} of site {tag}";
// The client setting {name} has the value True.
inline constexpr std::string_view TrueClientSettingRelevance =
    "exists setting {name} whose (value of it is \"True\") of client";

struct RelevanceShape {
  std::string_view opening;
  std::string_view middle;
  std::string_view closing;
};

// Two terms joined: "(" first ") AND (" second ")".
inline constexpr RelevanceShape RelevanceConjunctionShape = {"(", ") AND (", ")"};
// A value taken as a string and filtered: "exists ((" value ") as string) whose (" condition ")".
inline constexpr RelevanceShape ExistsStringWhoseShape = {"exists ((", ") as string) whose (", ")"};

inline constexpr std::string_view AllComputersTargetName = "All Computers";
inline constexpr std::string_view ByActiveDirectoryTargetName = "By Active Directory";
inline constexpr std::string_view ByGroupTargetName = "By Group";
inline constexpr std::string_view ByRetrievedPropertiesTargetName = "By Retrieved Properties";

inline constexpr std::string_view TrueText = "true";
inline constexpr std::string_view FalseText = "false";
inline constexpr std::string_view NewlineText = "\n";
inline constexpr std::string_view CRLFText = "\r\n";
