#include "Shared/Portable/JSON/JSONPath.h"

#include "Shared/Portable/JSON/ParseJSON.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <string>
#include <string_view>

namespace {

SharingPtr<JSONValue> ElementAt(const SharingPtr<JSONValue>& value, std::uint32_t index) {
  const JSONArray::Elements& elements = JSONValue::AsArray(value).GetElements();
  if (index >= elements.size()) throw InvalidJSONPath();
  return elements[index];
}

SharingPtr<JSONValue> MemberOf(const SharingPtr<JSONValue>& value, std::string_view name) {
  SharingPtr<JSONValue> member = JSONValue::AsObject(value).FindMember(name);
  if (!member) throw InvalidJSONPath();
  return member;
}

// The name inside a quoted bracket token: without the apostrophes, every \'
// turned into ', and JSON escapes decoded by reading it as a JSON string.
SharingPtr<JSONValue> QuotedMemberOf(const SharingPtr<JSONValue>& value, std::string_view token) {
  std::string json = "\"";
  const std::string_view inner = token.substr(1, token.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (!(inner[i] == '\\' && i + 1 < inner.size() && inner[i + 1] == '\'')) json += inner[i];
  }
  json += '"';
  const SharingPtr<JSONValue> parsed = ParseJSONText(json);
  const auto* name = dynamic_cast<const JSONString*>(parsed.Get());
  if (name == nullptr) throw InvalidJSONPath();
  return MemberOf(value, name->Text().View());
}

// One bracket step at the start of `rest`; leaves in `rest` what follows it.
SharingPtr<JSONValue> EvaluateBracket(const SharingPtr<JSONValue>& value, std::string_view& rest) {
  if (rest.size() < 2) throw InvalidJSONPath();
  std::size_t begin = 1;
  while (begin < rest.size() && rest[begin] == ' ') ++begin;
  std::size_t end = begin;
  const bool quoted = begin < rest.size() && rest[begin] == '\'';
  if (quoted) {
    end = begin + 1;
    while (end < rest.size() && !(rest[end] == '\'' && rest[end - 1] != '\\')) ++end;
    if (end == rest.size()) throw InvalidJSONPath();  // never closed
    ++end;
  } else {
    while (end < rest.size() && rest[end] != ' ' && rest[end] != ']') ++end;
    if (end == begin) throw InvalidJSONPath();
  }
  const std::size_t close = rest.find(']', end);
  if (close == std::string_view::npos) throw InvalidJSONPath();
  const std::string_view token = rest.substr(begin, end - begin);

  rest.remove_prefix(close + 1);
  if (!rest.empty() && rest.front() == '.') {
    if (rest.size() == 1) throw InvalidJSONPath();
    rest.remove_prefix(1);
  }
  if (quoted) return QuotedMemberOf(value, token);
  return ElementAt(value, ParseUnsigned32(token));
}

}  // namespace

SharingPtr<JSONValue> EvaluateJSONPath(UTF8Ref path, SharingPtr<JSONValue> value) {
  std::string_view rest = path.View();
  if (rest.empty() || rest.front() != '$') throw InvalidJSONPath();
  rest.remove_prefix(rest.starts_with("$.") ? 2 : 1);

  while (!rest.empty()) {
    if (rest.front() == '[') {
      value = EvaluateBracket(value, rest);
      continue;
    }
    // A plain name runs to the next "." or "[": it may hold spaces and "]".
    const std::size_t stop = rest.find_first_of(".[");
    const std::string_view name = rest.substr(0, stop);
    if (stop == std::string_view::npos) {
      rest = {};
    } else if (rest[stop] == '.') {
      if (stop + 1 == rest.size()) throw InvalidJSONPath();
      rest.remove_prefix(stop + 1);
    } else {
      rest.remove_prefix(stop);
    }
    value = MemberOf(value, name);
  }
  return value;
}
