#include "Shared/Portable/JSON/JSONPath.h"

#include "Shared/Portable/JSON/JSONParser.h"
#include "Shared/Portable/JSON/ParseJSON.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

constexpr std::string_view Document = R"({
  "a": [{"b": 1}, {"b": 2}],
  "x.y": 3,
  "it's": 4,
  "": 5,
  "q\"": 6,
  "sp ace": 7,
  "br]": 8,
  "A": 9,
  "\n": 10,
  "c": {"d": {"e": 11}}
})";

// The integer the path selects, or the name of the exception it raises.
std::string Select(const SharingPtr<JSONValue>& tree, std::string_view path) {
  try {
    return std::to_string(JSONValue::AsInteger(EvaluateJSONPath(path, tree)));
  } catch (const DebuggableException& e) {
    return e.what();
  }
}

TEST(EvaluateJSONPath, SelectsOneValuePerPath) {
  const SharingPtr<JSONValue> tree = ParseJSONText(Document);
  struct Case {
    std::string_view path, outcome;
  } cases[] = {
      {"$.a[1].b", "2"},
      {"$a[1].b", "2"},
      {"$['a'][1]['b']", "2"},
      {"$.a[ 1 ].b", "2"},
      {"$[ 'a' ][0][  'b'  ]", "1"},
      {"$.a[0]['b']", "1"},
      {"$.c.d.e", "11"},
      {"$.c['d'].e", "11"},
      {"$['x.y']", "3"},
      {R"($['it\'s'])", "4"},
      {"$['']", "5"},
      {R"($['q\"'])", "6"},
      {R"($['q\u0022'])", "6"},
      {"$.sp ace", "7"},
      {"$.br]", "8"},
      {R"($['\u0041'])", "9"},
      {R"($['\n'])", "10"},
      {"$.A", "9"},
      // Malformed paths, missing members and indexes out of range.
      {"", "class InvalidJSONPath"},
      {"a", "class InvalidJSONPath"},
      {"$.a.", "class InvalidJSONPath"},
      {"$.a[0].", "class InvalidJSONPath"},
      {"$.a[2].b", "class InvalidJSONPath"},
      {"$.e", "class InvalidJSONPath"},
      {"$.x.y", "class InvalidJSONPath"},
      {"$.a[", "class InvalidJSONPath"},
      {"$.a[1", "class InvalidJSONPath"},
      {"$.a[]", "class InvalidJSONPath"},
      {"$.a[ ]", "class InvalidJSONPath"},
      {"$['a", "class InvalidJSONPath"},
      {R"($['a\'])", "class InvalidJSONPath"},
      {"$['a'", "class InvalidJSONPath"},
      {"$.B", "class InvalidJSONPath"},
      {"$.c.D", "class InvalidJSONPath"},
      // Steps that meet the wrong kind, indexes that are no numerals.
      {"$.a.b", "class JSONTypeMismatch"},
      {"$.a[0].b.c", "class JSONTypeMismatch"},
      {"$[0]", "class JSONTypeMismatch"},
      {"$.a[x]", "class NotANumeral"},
      {"$.a[-1]", "class NotANumeral"},
      {"$.a[4294967296]", "class NumeralTooLarge"},
      // A bare double quote or a malformed escape makes the name invalid JSON.
      {R"($['q"'])", "class InvalidJSON"},
      {R"($['\x'])", "class InvalidJSON"},
  };
  for (const auto& c : cases) EXPECT_EQ(Select(tree, c.path), c.outcome) << c.path;
}

TEST(EvaluateJSONPath, TheResultSharesOwnershipWithTheTree) {
  SharingPtr<JSONValue> tree = ParseJSONText(Document);
  EXPECT_EQ(EvaluateJSONPath("$", tree), tree);
  EXPECT_EQ(EvaluateJSONPath("$.", tree), tree);

  const SharingPtr<JSONValue> d = EvaluateJSONPath("$.c.d", tree);
  tree.Release();
  EXPECT_EQ(JSONValue::AsInteger(EvaluateJSONPath("$.e", d)), 11);
}

}  // namespace
