#include "Shared/Portable/JSON/JSONWriter.h"

#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/Numbers/FloatingPointFormatting.h"
#include "Shared/Portable/Text/UStringBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// What a sequence of writer calls produces.
std::string Written(const std::function<void(JSONWriter&)>& calls) {
  UStringBuilder<UTF8> out;
  JSONWriter writer(out);
  writer.StartDocument();
  calls(writer);
  writer.EndDocument();
  return out.Text().ToStdString();
}

TEST(JSONWriter, WritesCompactJSON) {
  const std::string example = Written([](JSONWriter& w) {
    w.StartObject().Key("a").WriteUnsigned(1).Key("b").StartArray().WriteBool(true).WriteNull().EndArray().EndObject();
  });
  EXPECT_EQ(example, R"({"a":1,"b":[true,null]})");
  EXPECT_EQ(example.size(), 23u);

  const struct Case {
    const char* what;
    std::function<void(JSONWriter&)> calls;
    std::string_view expected;
  } cases[] = {
      {"empty containers", [](JSONWriter& w) { w.StartArray().StartObject().EndObject().StartArray().EndArray().EndArray(); },
       "[{},[]]"},
      {"objects in an array",
       [](JSONWriter& w) {
         w.StartArray().StartObject().Key("r").WriteUnsigned(1).EndObject();
         w.StartObject().Key("r").WriteUnsigned(2).EndObject().EndArray();
       },
       R"([{"r":1},{"r":2}])"},
      {"a key before a container",
       [](JSONWriter& w) { w.StartObject().Key("o").StartObject().EndObject().Key("a").StartArray().EndArray().EndObject(); },
       R"({"o":{},"a":[]})"},
      {"export shape",
       [](JSONWriter& w) {
         w.StartObject().Key("sequence").WriteUnsigned(9).Key("data").StartArray();
         for (int row = 0; row < 2; ++row) w.StartObject().Key("id").WriteUnsigned(row).Key("ok").WriteBool(row == 1).EndObject();
         w.EndArray().EndObject();
       },
       R"({"sequence":9,"data":[{"id":0,"ok":false},{"id":1,"ok":true}]})"},
      {"every value kind",
       [](JSONWriter& w) {
         const bool flag = true;
         const std::string_view text = "t";
         w.StartArray().WriteString("s").WriteRaw("1e3").WriteBool(&flag).WriteNull().WriteFloat(1.5);
         w.WriteStringValue(text.data(), text.data() + text.size()).WriteValue(MakeAutoUString("v")).EndArray();
       },
       R"(["s",1e3,true,null,1.500,"t","v"])"},
      {"a quoted and escaped key", [](JSONWriter& w) { w.StartObject().Key("k\"/").WriteNull().EndObject(); },
       R"({"k\"\u002f":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.calls), c.expected) << c.what;
}

TEST(JSONWriter, EscapesStringsAndLeavesUTF8Raw) {
  EXPECT_EQ(Written([](JSONWriter& w) { w.WriteString("q\"b\\s/a'\t\x01 \xc3\xa9"); }),
            "\"q\\\"b\\\\s\\u002fa\\u0027\\t\\u0001 \xc3\xa9\"");
}

TEST(JSONWriter, WritesIntegersAsSignedDecimals) {
  const struct Case {
    std::int64_t value;
    std::string_view text;
  } cases[] = {
      {0, "0"},
      {-5, "-5"},
      {1000, "1000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(Written([&](JSONWriter& w) { w.WriteUnsigned(c.value); }), c.text);
}

TEST(JSONWriter, WritesFloatsInAFormJSONReadersAccept) {
  const struct Case {
    double value, resolution;
    std::string_view text;
  } cases[] = {
      {0.5, 0.001, "0.500"},
      {-0.25, 0.001, "-0.250"},
      {3.14159, 0.01, "3.14"},
      {2.0, 1, "2.0"},
      {0.3, 1, "0"},
      {1e25, 1, "1.0e+25"},
      {std::numeric_limits<double>::infinity(), 1, "+infinity"},  // the formatter's own text
  };
  for (const auto& c : cases)
    EXPECT_EQ(Written([&](JSONWriter& w) { w.WriteFloat(c.value, c.resolution); }), c.text) << c.value;

  // A value the formatter refuses leaves no dangling comma behind.
  EXPECT_EQ(Written([](JSONWriter& w) {
              w.StartArray().WriteUnsigned(1);
              EXPECT_THROW(w.WriteFloat(1e16, 1), TooLargeForStandardNotation);
              w.WriteUnsigned(2).EndArray();
            }),
            "[1,2]");
}

TEST(JSONWriter, PutsAZeroBeforeALeadingPoint) {
  const struct Case {
    std::string_view number, written;
  } cases[] = {
      {".5", "0.5"},   {"-.25", "-0.25"}, {"+.5", "+0.5"}, {"0.5", "0.5"},
      {"12.75", "12.75"}, {"12", "12"},     {"", ""},       {"1.0e+25", "1.0e+25"},
  };
  for (const auto& c : cases) {
    UStringBuilder<UTF8> out;
    WriteJSONNumber(c.number, out);
    EXPECT_EQ(out.Text().ToStdString(), c.written) << c.number;
  }
}

using Ptr = SharingPtr<JSONValue>;

void AddMember(const Ptr& object, std::string_view name, Ptr value) {
  object->AddPair(CopiedUString<UTF8>(UTF8Ref(name)), std::move(value));
}

TEST(JSONWriter, WritesValueTreesWithMembersInByteOrder) {
  Ptr root(new JSONObject), list(new JSONArray), inner(new JSONObject);
  AddMember(root, "b", Ptr(new JSONString(UTF8Ref("x/\xc3\xa9"))));
  AddMember(root, "a", list);
  AddMember(root, "B", Ptr(new JSONFloat(0.5)));
  AddMember(root, "x", Ptr(new JSONInteger(1)));
  AddMember(root, "x", Ptr(new JSONInteger(-2)));
  AddMember(root, "o", inner);
  list->AddValue(Ptr(new JSONBool(false)));
  list->AddValue(Ptr(new JSONNull));
  list->AddValue(Ptr(new JSONArray));
  list->AddValue(Ptr(new JSONObject));
  AddMember(inner, "z", Ptr(new JSONInteger(0)));

  EXPECT_EQ(Written([&](JSONWriter& w) { w.StartArray().WriteJSONValue(root).WriteJSONValue(inner).EndArray(); }),
            "[{\"B\":0.500,\"a\":[false,null,[],{}],\"b\":\"x\\u002f\xc3\xa9\",\"o\":{\"z\":0},\"x\":-2},{\"z\":0}]");
  EXPECT_EQ(Written([](JSONWriter& w) { w.WriteJSONValue(Ptr(new JSONString(UTF8Ref("")))); }), "\"\"");
}

TEST(JSONWriter, AHoleInATreeIsRefused) {
  UStringBuilder<UTF8> out;
  JSONWriter writer(out);
  EXPECT_THROW(writer.WriteJSONValue(Ptr()), UnknownJSONType);
}

// Counts what it receives instead of keeping it.
class CountingReceiver : public UTextReceiver<UTF8> {
public:
  void Receive(UTF8Ref text) override {
    for (const char c : text.View()) ++(c == '[' ? opened : c == ']' ? closed : other);
  }
  std::size_t opened = 0, closed = 0, other = 0;
};

TEST(JSONWriter, WritesDeepTreesWithoutRecursion) {
  constexpr int Depth = 1'000'000;
  Ptr tree(new JSONArray);
  for (int level = 1; level < Depth; ++level) {
    Ptr outer(new JSONArray);
    outer->AddValue(std::move(tree));
    tree = std::move(outer);
  }
  CountingReceiver out;
  JSONWriter(out).WriteJSONValue(tree);
  EXPECT_EQ(out.opened, std::size_t{Depth});
  EXPECT_EQ(out.closed, std::size_t{Depth});
  EXPECT_EQ(out.other, 0u);
}

}  // namespace
