#include "Shared/Portable/JSON/JSONValueMaker.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/JSON/JSONParser.h"
#include "Shared/Portable/JSON/ParseJSON.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

std::vector<std::string> MemberNames(const SharingPtr<JSONValue>& value) {
  std::vector<std::string> names;
  for (const auto& [name, member] : JSONValue::AsObject(value).GetMembers()) names.push_back(name.ToStdString());
  return names;
}

std::string StringOf(const SharingPtr<JSONValue>& value) {
  AutoUString<UTF8> text;
  JSONValue::AsString(value, text);
  return text.ToStdString();
}

TEST(JSONValueMaker, BuildsTheTreeOfTheDocument) {
  const SharingPtr<JSONValue> tree =
      ParseJSONText(R"({"list":[1,2.5,"x",true,false,null,{},[]],"inner":{"n":-3,"s":""}})");

  EXPECT_EQ(MemberNames(tree), (std::vector<std::string>{"inner", "list"}));
  SharingPtr<JSONValue> list;
  JSONValue::GetMember(tree, "list", list);
  const JSONArray::Elements& elements = JSONValue::AsArray(list).GetElements();
  ASSERT_EQ(elements.size(), 8u);
  EXPECT_EQ(JSONValue::AsInteger(elements[0]), 1);
  EXPECT_EQ(dynamic_cast<const JSONFloat&>(*elements[1]).Value(), 2.5);
  EXPECT_EQ(StringOf(elements[2]), "x");
  bool flag = false;
  JSONValue::AsBool(elements[3], flag);
  EXPECT_TRUE(flag);
  JSONValue::AsBool(elements[4], flag);
  EXPECT_FALSE(flag);
  EXPECT_TRUE(elements[5]->IsNull());
  EXPECT_TRUE(JSONValue::AsObject(elements[6]).GetMembers().empty());
  EXPECT_TRUE(JSONValue::AsArray(elements[7]).GetElements().empty());

  std::int64_t n = 0;
  AutoUString<UTF8> s("not empty"sv);
  SharingPtr<JSONValue> inner;
  JSONValue::GetMember(tree, "inner", inner);
  JSONValue::GetMember(inner, "n", n);
  JSONValue::GetMember(inner, "s", s);
  EXPECT_EQ(n, -3);
  EXPECT_TRUE(s.Empty());
}

TEST(JSONValueMaker, MembersAreInByteOrderAndTheLastDuplicateWins) {
  const SharingPtr<JSONValue> tree = ParseJSONText(R"({"b":1,"a":2,"B":3,"a":{"x":[4]},"":5,"ab":6})");
  EXPECT_EQ(MemberNames(tree), (std::vector<std::string>{"", "B", "a", "ab", "b"}));
  SharingPtr<JSONValue> a;
  JSONValue::GetMember(tree, "a", a);
  EXPECT_EQ(MemberNames(a), (std::vector<std::string>{"x"}));

  // Names are unescaped before they are compared.
  const SharingPtr<JSONValue> escaped = ParseJSONText(R"({"\u0061":1,"a":2})");
  EXPECT_EQ(MemberNames(escaped), (std::vector<std::string>{"a"}));
  std::int64_t value = 0;
  JSONValue::GetMember(escaped, "a", value);
  EXPECT_EQ(value, 2);
}

TEST(JSONValueMaker, TopLevelValuesOfEveryKind) {
  EXPECT_EQ(JSONValue::AsInteger(ParseJSONText("42")), 42);
  EXPECT_EQ(JSONValue::AsInteger(ParseJSONText("\xEF\xBB\xBF -0 ")), 0);
  EXPECT_EQ(dynamic_cast<const JSONFloat&>(*ParseJSONText("1.0e5")).Value(), 100000.0);
  EXPECT_EQ(StringOf(ParseJSONText(R"("\ud83d\ude00")")), "\xF0\x9F\x98\x80");
  EXPECT_TRUE(ParseJSONText("null")->IsNull());
  EXPECT_TRUE(JSONValue::AsObject(ParseJSONText("\xEF\xBB\xBF{}")).GetMembers().empty());
}

// "\u0000" gives a zero byte inside the string's counted text. Strings are
// handed out only with their length; the layers that pass text to C
// interfaces refuse it there (here the file layer, for a path).
TEST(JSONValueMaker, AnEscapedNulStaysInsideTheCountedText) {
  const SharingPtr<JSONValue> tree = ParseJSONText(R"({"path":"/tmp/a\u0000b","n\u0000":1})");
  AutoUString<UTF8> path;
  JSONValue::GetMember(tree, "path", path);
  EXPECT_EQ(path.View(), "/tmp/a\0b"sv);
  EXPECT_EQ(MemberNames(tree), (std::vector<std::string>{"n\0"s, "path"}));

  FileLocation location;
  JSONValue::GetMember(tree, "path", location);
  EXPECT_THROW(location.GetNativePath(), DirectoryNotFoundError);
  EXPECT_THROW(ParseJSONFile(location), DirectoryNotFoundError);
}

TEST(JSONValueMaker, NoValueWithoutACompletedDocument) {
  JSONValueMaker maker;
  EXPECT_THROW(maker.GetValue(), NoJSONValue);
  EXPECT_THROW(maker.EndArray(), NoJSONValue);

  // A member value with no name before it.
  JSONValueMaker nameless;
  nameless.StartObject();
  EXPECT_THROW(nameless.Integer(1), NoJSONValue);
}

TEST(JSONValueMaker, TreesAtTheDepthCapAreBuiltAndReleased) {
  const std::size_t cap = JSONParser::MaximumNestingDepth;
  SharingPtr<JSONValue> tree = ParseJSONText(std::string(cap, '[') + std::string(cap, ']'));
  SharingPtr<JSONValue> innermost = tree;
  for (std::size_t depth = 1; depth < cap; ++depth) innermost = JSONValue::AsArray(innermost).GetElements().at(0);
  EXPECT_TRUE(JSONValue::AsArray(innermost).GetElements().empty());
  tree.Release();
  EXPECT_TRUE(JSONValue::AsArray(innermost).GetElements().empty());

  EXPECT_THROW(ParseJSONText(std::string(100000, '[') + std::string(100000, ']')), JSONNestingTooDeep);
}

}  // namespace
