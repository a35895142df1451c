#include "Shared/Database/Interface/TargetingListText.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Charsets/UTF8CaseMapper.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"

#include <algorithm>

namespace {
// Literals longer than this are cut into a rope: clients refuse longer ones.
constexpr std::size_t MaximumLiteralBytes = 500;

// The bytes of the next rope literal: at most 500, ending before a "%" escape
// that would otherwise be cut, since each literal is decoded on its own.
std::size_t RopePieceLength(const char* rest) noexcept {
  if (rest[MaximumLiteralBytes - 1] == '%') return MaximumLiteralBytes - 1;
  if (rest[MaximumLiteralBytes - 2] == '%') return MaximumLiteralBytes - 2;
  return MaximumLiteralBytes;
}
}  // namespace

bool UTF8ByteOrder::operator()(const AutoUString<UTF8>& a, const AutoUString<UTF8>& b) const noexcept {
  const UTF8Ref x = a.Ref();
  const UTF8Ref y = b.Ref();
  return std::lexicographical_compare(x.begin, x.end, y.begin, y.end, [](char l, char r) {
    return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
  });
}

AutoUString<UTF8> FormatSelectedComputerList(const std::vector<std::uint32_t>& ids) {
  AutoUString<UTF8> list;
  if (ids.empty()) return list;
  list.Append(UTF8Ref("\"|"));
  for (std::uint32_t id : ids) {
    list.Append(FormatDecimalU32(id, 1).Ref());
    list.Append(UTF8Ref("|"));
  }
  list.Append(UTF8Ref("\""));
  return list;
}

std::set<std::uint32_t> ParseSelectedComputerList(UTF8Ref list) {
  std::set<std::uint32_t> ids;
  if (list.Length() < 2 || list == UTF8Ref("\"||\"")) return ids;
  ORV_REQUIRE(*list.begin == '"');
  const char* piece = list.begin + 2;
  for (const char* p = piece; p < list.end; ++p) {
    if (*p != '|') continue;
    ids.insert(ParseUnsigned32OrDefault(UTF8Ref(piece, p), 0));
    piece = p + 1;
  }
  return ids;
}

AutoUString<UTF8> FormatComputerNameList(const ComputerNameSet& names) {
  AutoUString<UTF8> list(UTF8Ref("\"|"));
  for (const AutoUString<UTF8>& name : names) {
    // Names come from operators and computers: escaped, a quote or "%" in one
    // cannot end the literal or stand for another byte.
    list.Append(EscapeRelevanceString(ToLowerCase(name).Ref()).Ref());
    list.Append(UTF8Ref("|"));
  }
  list.Append(UTF8Ref("\""));
  return list;
}

AutoUString<UTF8> FormatTargetByListText(const ComputerNameSet& names) {
  std::vector<UTF8Ref> refs;
  refs.reserve(names.size());
  for (const AutoUString<UTF8>& name : names) refs.push_back(name.Ref());
  return JoinText(refs, UTF8Ref("\r\n"));
}

ComputerNameSet ParseTargetByListText(UTF8Ref text) {
  ComputerNameSet names;
  const char* p = text.begin;
  while (p < text.end) {
    while (p < text.end && (*p == '\t' || *p == '\n' || *p == '\r' || *p == ' ')) ++p;
    if (p == text.end) break;
    const char* start = p;
    while (p < text.end && *p != '\r' && *p != '\n') ++p;
    names.insert(AutoUString<UTF8>(UTF8Ref(start, p)));
  }
  return names;
}

AutoUString<UTF8> MakeListMembershipRelevance(UTF8Ref list, UTF8Ref phrase) {
  AutoUString<UTF8> relevance;
  const char* rest = list.begin;
  if (list.Length() > MaximumLiteralBytes) {
    relevance.Append(UTF8Ref("rope "));
    while (static_cast<std::size_t>(list.end - rest) > MaximumLiteralBytes) {
      const std::size_t piece = RopePieceLength(rest);
      relevance.Append(UTF8Ref(rest, rest + piece));
      relevance.Append(UTF8Ref("\" & \""));
      rest += piece;
    }
  }
  relevance.Append(UTF8Ref(rest, list.end));
  relevance.Append(UTF8Ref(" contains \"|\" & "));
  relevance.Append(phrase);
  relevance.Append(UTF8Ref(" & \"|\""));
  return relevance;
}
