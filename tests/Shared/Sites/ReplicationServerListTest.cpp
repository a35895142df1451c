#include "Shared/Sites/ReplicationServerList.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplicationServerList, EntriesAreAddedOnceAndLookedUpByID) {
  ReplicationServerList list;
  EXPECT_THROW(list.Get(1), ReplicationServerNotListed);
  try {
    list.Get(1);
  } catch (const ReplicationServerNotListed& error) {
    EXPECT_EQ(error.GetMessage().View(), "ReplicationServerList Error: ID Not Found");
  }
  list.AddServer(1, UTF8Ref("http://one.test:52311/"), 60'000'000, 1);
  list.AddServer(2, UTF8Ref("https://two.test/path"), 30'000'000, 1);
  list.AddServer(1, UTF8Ref("http://other.test:1/"), 5, 2);

  const struct {
    std::uint8_t id;
    const char* url;
    const char* host;
    std::uint32_t port;
    std::int64_t interval;
    std::uint8_t nextHop;
  } cases[] = {{1, "http://one.test:52311/", "one.test", 52311, 60'000'000, 1},
               {2, "https://two.test/path", "two.test", 80, 30'000'000, 1}};
  for (const auto& c : cases) {
    const ReplicationServerEntry entry = list.Get(c.id);
    EXPECT_EQ(entry.url.Ref().View(), c.url);
    EXPECT_EQ(entry.host.Ref().View(), c.host);
    EXPECT_EQ(entry.port, c.port);
    EXPECT_EQ(entry.interval, c.interval);
    EXPECT_EQ(entry.nextHop, c.nextHop);
    EXPECT_GT(entry.added, 0);
    EXPECT_FALSE(entry.linkUsed);
  }

  list.SetLinkUsed(2, true);
  list.SetLinkUsed(9, true);
  EXPECT_TRUE(list.Get(2).linkUsed);
  EXPECT_FALSE(list.Get(1).linkUsed);
  list.SetLinkUsed(2, false);
  EXPECT_FALSE(list.Get(2).linkUsed);
}

}  // namespace
