#include "Shared/Sites/Operators/TextPairList.h"

#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TextPair Pair(const char* first, const char* second) {
  return TextPair(AutoUString<UTF8>(UTF8Ref(std::string_view(first))),
                  AutoUString<UTF8>(UTF8Ref(std::string_view(second))));
}

std::string Bytes(const TextPairList& list) {
  std::string bytes;
  StringReceiver receiver(bytes);
  receiver.Start();
  WriteTextPairList(receiver, list);
  receiver.End();
  return bytes;
}

}  // namespace

TEST(TextPairListTest, WritesAndReadsBack) {
  EXPECT_EQ(Bytes({}), std::string(4, '\0'));
  const TextPairList list = {Pair("/All", "true"), Pair("", "exists file \"x\"")};
  const std::string bytes = Bytes(list);
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x02\0\0\0\x04\0\0\0/All", 12));
  ConstDataReader reader{ConstData(bytes)};
  TextPairList read = {Pair("old", "entry")};
  ReadTextPairList(reader, read);
  EXPECT_TRUE(TextPairListsEqual(read, list));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextPairListTest, CountBeyondTheDataKeepsOnlyWholePairs) {
  // A count of four billion must neither allocate for it nor invent pairs.
  std::string bytes = Bytes({Pair("a", "b")});
  bytes[0] = bytes[1] = bytes[2] = bytes[3] = '\xFF';
  ConstDataReader reader{ConstData(bytes)};
  TextPairList read;
  EXPECT_THROW(ReadTextPairList(reader, read), NoMoreData);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].second.View(), "b");

  const std::string cut = Bytes({Pair("a", "b")}).substr(0, 9);
  ConstDataReader cutReader{ConstData(cut)};
  EXPECT_THROW(ReadTextPairList(cutReader), NoMoreData);
}

TEST(TextPairListTest, EqualityNeedsSameOrderAndBothTexts) {
  const TextPairList ab = {Pair("a", "1"), Pair("b", "2")};
  EXPECT_TRUE(TextPairListsEqual(ab, {Pair("a", "1"), Pair("b", "2")}));
  EXPECT_FALSE(TextPairListsEqual(ab, {Pair("b", "2"), Pair("a", "1")}));
  EXPECT_FALSE(TextPairListsEqual(ab, {Pair("a", "1"), Pair("b", "3")}));
  EXPECT_FALSE(TextPairListsEqual(ab, {Pair("a", "1")}));
}
