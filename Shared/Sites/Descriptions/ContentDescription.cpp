#include "Shared/Sites/Descriptions/ContentDescription.h"

#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Dates/CalendarTables.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Sites/Descriptions/ContentTextPatterns.h"
#include "Shared/Sites/Descriptions/IncludeDirectives.h"

#include <boost/regex.hpp>

#include <string_view>

namespace {

const boost::regex& MessagePattern() {
  static const boost::regex pattern(std::string(DescriptionMessagePattern), boost::regex::perl);
  return pattern;
}

const boost::regex& LinkPattern() {
  static const boost::regex pattern(std::string(DescriptionLinkPattern), boost::regex::perl);
  return pattern;
}

const boost::regex& IncludedSectionPattern() {
  static const boost::regex pattern(std::string(TripleIncludePattern), boost::regex::perl);
  return pattern;
}

const boost::regex& UnderscoreTriplePattern() {
  static const boost::regex pattern(std::string(ThreePartNamePattern), boost::regex::perl);
  return pattern;
}

UTF8Ref GroupRef(const boost::match_results<const char*>& match, int group) {
  return UTF8Ref(match[group].first, match[group].second);
}

AutoUString<UTF8> GroupText(const boost::match_results<const char*>& match, int group) {
  return AutoUString<UTF8>(GroupRef(match, group));
}

// A content id as literal text inside a pattern; "]" and "}" need nothing
// outside a class or a repeat.
std::string EscapeForPattern(UTF8Ref text) {
  constexpr std::string_view special = ".[{()\\*+?|^$";
  std::string escaped;
  for (const char c : text.View()) {
    if (special.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string ToUTF8(const std::string& bytes, const IANANamedTextEncoding& charset) {
  const ConstData data{std::string_view(bytes)};
  if (IANANamedTextEncoding::CanonicalForm(charset) == IANANamedTextEncoding(UTF8Ref("us-ascii")))
    return std::string(ConvertLocal8BitToUTF8(data).Ref().View());
  return std::string(ConvertToUTF8(data, charset, InvalidCharacterAction::Substitute).Ref().View());
}

}  // namespace

std::unique_ptr<ParsedDescription> ParseRemedoDescription(ConstData bytes, const IANANamedTextEncoding& charset,
                                                          const FileLocation& siteDirectory) {
  auto parsed = std::make_unique<ParsedDescription>();
  try {
    parsed->text = ToUTF8(ExpandIncludeDirectives(bytes, siteDirectory), charset);
  } catch (const std::exception&) {
    return nullptr;
  }
  const char* const begin = parsed->text.data();
  const char* const end = begin + parsed->text.size();
  boost::match_results<const char*> match;
  if (!boost::regex_search(begin, end, match, MessagePattern())) return nullptr;
  parsed->message = GroupRef(match, 1);
  const char* from = begin;
  while (from <= end && boost::regex_search(from, end, match, LinkPattern())) {
    parsed->links.push_back({GroupRef(match, 1), GroupRef(match, 2), GroupRef(match, 3), GroupRef(match, 4)});
    from = match[0].second;
  }
  return parsed;
}

AutoUString<UTF8> ExtractIncludedSection(UTF8Ref text) {
  boost::match_results<const char*> match;
  if (!boost::regex_search(text.begin, text.end, match, IncludedSectionPattern())) return {};
  return GroupText(match, 1);
}

LinkParts ExtractActionLinkParts(UTF8Ref text, UTF8Ref contentID) {
  const std::string id = EscapeForPattern(contentID);
  const std::string include(IncludeDirective);
  const boost::regex pattern(
      "<A href=\"cid:" + id + "\">" + include + "(.*?)<A href=\"cid:" + id + "\">(.*?)</A>(.*?)" + include,
      boost::regex::perl);
  boost::match_results<const char*> match;
  if (!boost::regex_search(text.begin, text.end, match, pattern)) return {};
  return {GroupText(match, 1), GroupText(match, 2), GroupText(match, 3)};
}

std::array<AutoUString<UTF8>, 3> SplitUnderscoreTriple(UTF8Ref text) {
  boost::match_results<const char*> match;
  if (!boost::regex_search(text.begin, text.end, match, UnderscoreTriplePattern())) return {};
  return {GroupText(match, 1), GroupText(match, 2), GroupText(match, 3)};
}

FixedCapacityText<20> FormatEpochDate(const DateTime& time) {
  DateTime utc = time;
  utc.SetZone(TimeZone(0));
  if (utc.date.year > 9999) throw DataOverflow();
  FixedCapacityText<20> text;
  text.Append(FormatDecimalU32(utc.date.day, 2));
  text.Append(' ');
  text.Append(MonthName(utc.date.month));
  text.Append(' ');
  text.Append(FormatDecimalU32(utc.date.year, 4));
  text.Append(' ');
  text.Append(FormatDecimalU32(utc.time.hour, 2));
  text.Append(':');
  text.Append(FormatDecimalU32(utc.time.minute, 2));
  text.Append(':');
  text.Append(FormatDecimalU32(utc.time.second, 2));
  return text;
}
