// The list texts of computer targets: the quoted, bar-separated lists that
// relevance tests membership in, and the line-per-name text of stored name
// targets. The relevance builder quotes nothing: the list text it is given
// must already be a relevance string literal.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <set>
#include <vector>

// Orders names by their UTF-8 bytes, so upper case sorts before lower case.
struct UTF8ByteOrder {
  bool operator()(const AutoUString<UTF8>& a, const AutoUString<UTF8>& b) const noexcept;
};
using ComputerNameSet = std::set<AutoUString<UTF8>, UTF8ByteOrder>;

// "\"|1|22|333|\"" for 1, 22, 333; the empty text for no identifiers.
AutoUString<UTF8> FormatSelectedComputerList(const std::vector<std::uint32_t>& ids);
// The identifiers of an ID list text. A text shorter than two bytes and
// "\"||\"" give none; a text that does not open with a double quote is a
// RequirementFailure. A piece that is not a decimal number counts as 0.
std::set<std::uint32_t> ParseSelectedComputerList(UTF8Ref list);

// "\"|" then each name lower-cased and "|", then "\"". Names are escaped as
// relevance string text (a quote, "%", and bytes outside printable ASCII as
// "%" and two hex digits), so a name is matched, never evaluated.
AutoUString<UTF8> FormatComputerNameList(const ComputerNameSet& names);
// The names joined by CR LF, without a final line break.
AutoUString<UTF8> FormatTargetByListText(const ComputerNameSet& names);
// One name per line: leading tabs, spaces and blank lines are skipped,
// trailing spaces stay part of the name.
ComputerNameSet ParseTargetByListText(UTF8Ref text);

// "<list> contains \"|\" & <phrase> & \"|\"". A list text longer than 500
// bytes becomes a rope of literals of at most 500 bytes each; cuts fall at
// byte positions, moved back before a "%" escape that they would split.
AutoUString<UTF8> MakeListMembershipRelevance(UTF8Ref list, UTF8Ref phrase);
