#include "Shared/Portable/JSON/JSONValue.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Ptr = SharingPtr<JSONValue>;

Ptr Integer(std::int64_t value) { return Ptr(new JSONInteger(value)); }
Ptr String(std::string_view text) { return Ptr(new JSONString(UTF8Ref(text))); }

std::vector<std::string> NamesOf(const JSONObject& object) {
  std::vector<std::string> names;
  for (const auto& member : object.GetMembers()) names.push_back(member.first.ToStdString());
  return names;
}

TEST(JSONValue, MembersAreKeptInByteOrderAndTheLastDuplicateWins) {
  Ptr object(new JSONObject);
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("b")), Integer(1));
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("a")), Integer(2));
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("B")), Integer(3));
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("\xc3\xa9")), Integer(4));  // bytes above 0x7F sort last
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("ab")), Integer(5));        // a prefix sorts first
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("x")), Integer(6));
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("x")), String("second"));
  EXPECT_EQ(NamesOf(JSONValue::AsObject(object)),
            (std::vector<std::string>{"B", "a", "ab", "b", "x", "\xc3\xa9"}));
  AutoUString<UTF8> text;
  JSONValue::GetMember(object, "x", text);
  EXPECT_EQ(text.ToStdString(), "second");
}

TEST(JSONValue, TypedAccessorsAcceptOnlyTheirOwnKind) {
  Ptr array(new JSONArray);
  array->AddValue(Integer(1));
  const struct Kind {
    const char* name;
    Ptr value;
  } kinds[] = {
      {"object", Ptr(new JSONObject)}, {"array", array},
      {"null", Ptr(new JSONNull)},     {"bool", Ptr(new JSONBool(true))},
      {"float", Ptr(new JSONFloat(1.0))}, {"integer", Integer(7)},
      {"string", String("12")},
  };
  const struct Accessor {
    const char* kind;
    std::function<void(const Ptr&)> read;
  } accessors[] = {
      {"object", [](const Ptr& v) { EXPECT_TRUE(JSONValue::AsObject(v).GetMembers().empty()); }},
      {"array", [](const Ptr& v) { EXPECT_EQ(JSONValue::AsArray(v).GetElements().size(), 1u); }},
      {"bool",
       [](const Ptr& v) {
         bool out = false;
         JSONValue::AsBool(v, out);
         EXPECT_TRUE(out);
       }},
      {"integer", [](const Ptr& v) { EXPECT_EQ(JSONValue::AsInteger(v), 7); }},
      {"integer", [](const Ptr& v) { EXPECT_EQ(JSONValue::AsUnsigned32(v), 7u); }},
      {"string",
       [](const Ptr& v) {
         CopiedUString<UTF8> out;
         JSONValue::AsString(v, out);
         EXPECT_EQ(out.ToStdString(), "12");
       }},
      {"string", [](const Ptr& v) { EXPECT_EQ(JSONValue::AsFileLocation(v).Path().ToStdString(), "12"); }},
  };
  for (const auto& accessor : accessors)
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(accessor.kind) + " accessor on " + kind.name);
      if (std::string_view(accessor.kind) == kind.name)
        accessor.read(kind.value);
      else
        EXPECT_THROW(accessor.read(kind.value), JSONTypeMismatch);
      EXPECT_THROW(accessor.read(Ptr()), NoSuchJSONValue);
    }
  EXPECT_TRUE(kinds[2].value->IsNull());
  EXPECT_FALSE(kinds[3].value->IsNull());
  EXPECT_TRUE(kinds[0].value->IsObject());
  EXPECT_FALSE(kinds[1].value->IsObject());
}

TEST(JSONValue, AsUnsigned32RefusesValuesBeyondThirtyTwoBits) {
  EXPECT_EQ(JSONValue::AsUnsigned32(Integer(0)), 0u);
  EXPECT_EQ(JSONValue::AsUnsigned32(Integer(4294967295)), 4294967295u);
  for (std::int64_t tooLarge : {std::int64_t{4294967296}, std::int64_t{-1}, INT64_MIN, INT64_MAX})
    EXPECT_THROW(JSONValue::AsUnsigned32(Integer(tooLarge)), NumeralTooLarge) << tooLarge;
}

TEST(JSONValue, GetMemberFindsExactNamesAndConvertsByTheOutputType) {
  Ptr object(new JSONObject);
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("a")), Integer(42));
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("flag")), Ptr(new JSONBool(true)));
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("path")), String("/var/lib/x/"));
  object->AddPair(CopiedUString<UTF8>(UTF8Ref("digits")), String("5"));

  std::int64_t integer = 0;
  std::uint32_t unsigned32 = 0;
  bool flag = false;
  FileLocation location;
  Ptr member;
  JSONValue::GetMember(object, "a", integer);
  JSONValue::GetMember(object, "a", unsigned32);
  JSONValue::GetMember(object, "flag", flag);
  JSONValue::GetMember(object, "path", location);
  JSONValue::GetMember(object, "a", member);
  EXPECT_EQ(integer, 42);
  EXPECT_EQ(unsigned32, 42u);
  EXPECT_TRUE(flag);
  EXPECT_EQ(location.Path().ToStdString(), "/var/lib/x");
  EXPECT_EQ(member, JSONValue::AsObject(object).FindMember("a"));

  EXPECT_THROW(JSONValue::GetMember(object, "A", integer), NoSuchJSONValue);  // no case folding
  EXPECT_THROW(JSONValue::GetMember(object, "", integer), NoSuchJSONValue);
  EXPECT_THROW(JSONValue::GetMember(object, "digits", integer), JSONTypeMismatch);  // no conversion
  EXPECT_THROW(JSONValue::GetMember(object, "a", location), JSONTypeMismatch);
  EXPECT_EQ(JSONValue::AsObject(object).FindMember("missing"), nullptr);
  EXPECT_EQ(integer, 42);  // failed reads leave the output alone

  Ptr array(new JSONArray);
  array->AddValue(object);
  EXPECT_THROW(JSONValue::GetMember(array, "a", integer), JSONTypeMismatch);
}

// A value that counts its deletions.
struct CountedNull : JSONNull {
  explicit CountedNull(int& deletions) : deletions_(deletions) {}
  ~CountedNull() override { ++deletions_; }
  int& deletions_;
};

TEST(JSONValue, AddingToTheWrongKindChangesNothingAndReleasesTheValue) {
  int deletions = 0;
  Ptr array(new JSONArray), object(new JSONObject), scalar(Integer(1));
  EXPECT_THROW(array->AddPair(CopiedUString<UTF8>(UTF8Ref("a")), Ptr(new CountedNull(deletions))), CannotAddJSONPair);
  EXPECT_THROW(object->AddValue(Ptr(new CountedNull(deletions))), CannotAddJSONValue);
  EXPECT_THROW(scalar->AddValue(Ptr(new CountedNull(deletions))), CannotAddJSONValue);
  EXPECT_THROW(scalar->AddPair(CopiedUString<UTF8>(UTF8Ref("a")), Ptr(new CountedNull(deletions))), CannotAddJSONPair);
  EXPECT_EQ(deletions, 4);
  EXPECT_TRUE(JSONValue::AsArray(array).GetElements().empty());
  EXPECT_TRUE(JSONValue::AsObject(object).GetMembers().empty());

  // A hole in a tree would only fail later, far from its cause.
  EXPECT_THROW(array->AddValue(Ptr()), RequirementFailure);
  EXPECT_THROW(object->AddPair(CopiedUString<UTF8>(UTF8Ref("a")), Ptr()), RequirementFailure);
}

TEST(JSONValue, ASubtreeOutlivesItsTreeAndTheTreeFreesEverythingElse) {
  int deletions = 0;
  Ptr kept;
  {
    Ptr root(new JSONObject);
    Ptr inner(new JSONArray);
    inner->AddValue(Ptr(new CountedNull(deletions)));
    inner->AddValue(String("text"));
    root->AddPair(CopiedUString<UTF8>(UTF8Ref("inner")), inner);
    root->AddPair(CopiedUString<UTF8>(UTF8Ref("other")), Ptr(new CountedNull(deletions)));
    JSONValue::GetMember(root, "inner", kept);
  }
  EXPECT_EQ(deletions, 1);  // "other" went with the tree
  ASSERT_EQ(JSONValue::AsArray(kept).GetElements().size(), 2u);
  AutoUString<UTF8> text;
  JSONValue::AsString(JSONValue::AsArray(kept).GetElements()[1], text);
  EXPECT_EQ(text.ToStdString(), "text");
  kept.Release();
  EXPECT_EQ(deletions, 2);
}

// Far deeper than the stack could hold if each level were released by a call
// one level down.
constexpr int DeepNesting = 1'000'000;

TEST(JSONValue, DeepTreesAreReleasedWithoutExhaustingTheStack) {
  int deletions = 0;
  for (const bool objects : {false, true}) {
    Ptr tree(new CountedNull(deletions));
    for (int level = 0; level < DeepNesting; ++level) {
      Ptr outer = objects ? Ptr(new JSONObject) : Ptr(new JSONArray);
      if (objects)
        outer->AddPair(CopiedUString<UTF8>(UTF8Ref("k")), std::move(tree));
      else
        outer->AddValue(std::move(tree));
      if (level % 1000 == 0 && !objects) outer->AddValue(Ptr(new CountedNull(deletions)));  // some width too
      tree = std::move(outer);
    }
    tree.Release();
  }
  EXPECT_EQ(deletions, 2 + DeepNesting / 1000);
}

}  // namespace
