#include "Shared/Portable/Lists/SortedNameTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Sign(int n) { return (n > 0) - (n < 0); }

TEST(CompareCStringToData, BytewiseWithPrefixesFirst) {
  struct Case {
    const char* key;
    std::string data;
    int expected;
  } cases[] = {
      {"abc", "abc", 0},  {"", "", 0},     {"ab", "abc", -1},         {"abc", "ab", 1},
      {"", "a", -1},      {"a", "", 1},    {"B", "a", -1},            {"a", "B", 1},
      {"a\x80", "a\x7F", 1},  // bytes compare unsigned
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sign(CompareCStringToData(c.key, ConstData(c.data))), c.expected) << c.key << " / " << c.data;
}

constexpr SortedNameRow<int> Rows[] = {{"", 10}, {"-report", 11}, {"-version", 12}, {"run", 13}, {nullptr, -1}};
constexpr SortedNameRow<int> NoRows[] = {{nullptr, 7}};

TEST(SortedNameTable, ExactKeysFindTheirValuesAndEverythingElseTheDefault) {
  const SortedNameTable<int> table(Rows);
  EXPECT_EQ(table.Size(), 4u);
  EXPECT_EQ(table.Default(), -1);
  struct Case {
    std::string key;
    int expected;
  } cases[] = {
      {"", 10},  {"-report", 11}, {"-version", 12}, {"run", 13},        {"Run", -1},
      {"ru", -1}, {"runs", -1},   {"-", -1},        {"zzz", -1},        {std::string("run\0", 4), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(table.Find(UTF8Ref(c.key)), c.expected) << c.key;

  const SortedNameTable<int> empty(NoRows);
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_EQ(empty.Find(UTF8Ref("")), 7);
}

}  // namespace
