#include "Shared/Store/Queries/QueryStore.h"

#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Store/Queries/ClientQuery.h"
#include "Shared/Store/Queries/QueryResultQueue.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

class QueryStoreTest : public SettingsTestHive {
protected:
  static void SetLimit(UTF8Ref variable, std::uint32_t megabytes) {
    ConfigurationNumber(ConfigurationScope::ClientSetting, "ORVRelay", "Query", variable, 100).Write(megabytes);
  }
  static ClientQuery Query(std::uint32_t id, std::size_t bodyLength, char fill = 'q') {
    ClientQuery query;
    query.queryID = id;
    query.queryBody = AutoUString<UTF8>(UTF8Ref(std::string(bodyLength, fill)));
    return query;
  }
  static std::string Found(const QueryStore& store, std::uint32_t id) { return store.Find(id).ToStdString(); }
  static QueuedQueryResult Result(std::size_t length, char fill = 'r') { return {0, std::string(length, fill)}; }

  static constexpr std::uint64_t Megabyte = 1048576;
};

TEST_F(QueryStoreTest, LimitsAreReadInMegabytesWithTheirDefaults) {
  EXPECT_EQ(QueryStoreMemoryLimit(), 100 * Megabyte);
  EXPECT_EQ(QueryResultsMemoryLimit(), 100 * Megabyte);
  // Settings beyond 4095 megabytes still give their full byte count.
  SetLimit("MemoryLimit", 4096);
  SetLimit("ResultsMemoryLimit", std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(QueryStoreMemoryLimit(), 4096 * Megabyte);
  EXPECT_EQ(QueryResultsMemoryLimit(), std::uint64_t{std::numeric_limits<std::uint32_t>::max()} * Megabyte);
}

TEST_F(QueryStoreTest, AddRefusesOversizedBodiesAndDuplicateIDs) {
  SetLimit("MemoryLimit", 1);
  QueryStore store;
  EXPECT_FALSE(store.Add(Query(1, Megabyte + 1)));
  EXPECT_EQ(store.TotalBytes(), 0u);
  EXPECT_TRUE(store.Add(Query(1, Megabyte)));
  EXPECT_EQ(store.TotalBytes(), Megabyte);
  EXPECT_FALSE(store.Add(Query(1, 10, 'x')));
  EXPECT_EQ(Found(store, 1), std::string(Megabyte, 'q'));
  EXPECT_EQ(Found(store, 2), "");
}

TEST_F(QueryStoreTest, AddEvictsTheSmallestIDsEvenTheNewOne) {
  SetLimit("MemoryLimit", 1);
  QueryStore store;
  EXPECT_TRUE(store.Add(Query(5, 600000, 'a')));
  EXPECT_TRUE(store.Add(Query(3, 600000, 'b')));
  EXPECT_EQ(Found(store, 3), "");
  EXPECT_EQ(Found(store, 5), std::string(600000, 'a'));
  EXPECT_EQ(store.TotalBytes(), 600000u);
  EXPECT_TRUE(store.Add(Query(7, 600000, 'c')));
  EXPECT_EQ(Found(store, 5), "");
  EXPECT_EQ(Found(store, 7), std::string(600000, 'c'));
  EXPECT_EQ(store.TotalBytes(), 600000u);
}

TEST_F(QueryStoreTest, CleanKeepsTheNewestEntriesWithinBudgetAndTime) {
  QueryStore store;
  for (const auto& [id, length] : std::vector<std::pair<std::uint32_t, std::size_t>>{
           {1, 0}, {2, 10}, {3, 0}, {4, 20}, {5, 0}, {6, 0}})
    ASSERT_TRUE(store.Add(Query(id, length)));
  ASSERT_EQ(store.TotalBytes(), 30u);

  // Nothing breaks the rules: nothing goes.
  store.Clean(std::numeric_limits<std::int64_t>::min(), 30);
  EXPECT_EQ(store.TotalBytes(), 30u);
  EXPECT_EQ(Found(store, 2), std::string(10, 'q'));

  // 20 bytes fit, the next 10 do not: ids 2 and below go.
  store.Clean(std::numeric_limits<std::int64_t>::min(), 25);
  EXPECT_EQ(store.TotalBytes(), 20u);
  EXPECT_EQ(Found(store, 2), "");
  EXPECT_EQ(Found(store, 4), std::string(20, 'q'));

  // Budget 0 keeps only the empty bodies above the largest non-empty one.
  store.Clean(std::numeric_limits<std::int64_t>::min(), 0);
  EXPECT_EQ(store.TotalBytes(), 0u);
  EXPECT_EQ(Found(store, 4), "");
  EXPECT_TRUE(store.Add(Query(4, 1)));  // the id is free again
  EXPECT_FALSE(store.Add(Query(5, 1)));  // still stored

  // Every entry is older than a threshold in the future.
  store.Clean(std::numeric_limits<std::int64_t>::max(), 1000);
  EXPECT_TRUE(store.Add(Query(5, 1)));
  EXPECT_TRUE(store.Add(Query(6, 1)));
  EXPECT_EQ(store.TotalBytes(), 2u);
}

TEST_F(QueryStoreTest, ResultQueueEvictsFromTheFrontAndRefusesOversizedResults) {
  SetLimit("ResultsMemoryLimit", 1);
  QueryResultQueue queue;
  queue.Add(Result(Megabyte - 103));
  EXPECT_EQ(queue.TotalBytes(), 0u);
  queue.Add(Result(Megabyte - 104, 'a'));
  EXPECT_EQ(queue.TotalBytes(), Megabyte);
  queue.Add(Result(0, 'b'));
  EXPECT_EQ(queue.TotalBytes(), 104u);
  const auto taken = queue.TakeUpTo(0);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken.front().result, "");
}

TEST_F(QueryStoreTest, TakeUpToStopsOnceTheBudgetIsReached) {
  const struct {
    std::uint64_t budget;
    std::size_t taken;
  } cases[] = {{0, 4}, {1, 1}, {114, 1}, {115, 2}, {228, 2}, {229, 3}, {343, 4}, {100000, 4}};
  for (const auto& c : cases) {
    QueryResultQueue queue;
    for (const char fill : {'a', 'b', 'c', 'd'}) queue.Add(Result(10, fill));
    const auto taken = queue.TakeUpTo(c.budget);
    EXPECT_EQ(taken.size(), c.taken) << c.budget;
    EXPECT_EQ(queue.TotalBytes(), (4 - c.taken) * 114) << c.budget;
    char expected = 'a';
    for (const auto& entry : taken) EXPECT_EQ(entry.result, std::string(10, expected++));
  }
  QueryResultQueue empty;
  EXPECT_TRUE(empty.TakeUpTo(1).empty());
  empty.Add({1, "packed"});
  empty.Clear();
  EXPECT_EQ(empty.TotalBytes(), 0u);
  EXPECT_TRUE(empty.TakeUpTo(0).empty());
}

TEST_F(QueryStoreTest, ConcurrentCallersKeepTheTotalsRight) {
  QueryStore store;
  QueryResultQueue queue;
  std::vector<std::thread> threads;
  for (std::uint32_t t = 0; t < 4; ++t)
    threads.emplace_back([&store, &queue, t] {
      for (std::uint32_t i = 0; i < 200; ++i) {
        store.Add(Query(t * 1000 + i, 3));
        queue.Add(Result(6));
        if (i % 50 == 0) queue.TakeUpTo(500);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(store.TotalBytes(), 4u * 200 * 3);
  const std::uint64_t queued = queue.TotalBytes();
  EXPECT_EQ(queue.TakeUpTo(0).size() * 110, queued);
  EXPECT_EQ(queue.TotalBytes(), 0u);
}

}  // namespace
