#include "Shared/Portable/Lists/ListLink.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

struct Member : ListLink {
  explicit Member(int v) : value(v) {}
  int value;
};

int ValueOf(const ListLink* link) { return link != nullptr ? static_cast<const Member*>(link)->value : -1; }

std::vector<int> WalkForward(LinkedListCursor& cursor) {
  std::vector<int> values;
  while (ListLink* link = cursor.Next()) values.push_back(ValueOf(link));
  return values;
}

std::vector<int> WalkBackward(LinkedListCursor& cursor) {
  std::vector<int> values;
  while (ListLink* link = cursor.Previous()) values.push_back(ValueOf(link));
  return values;
}

std::vector<int> Contents(LinkedList& list) {
  LinkedListCursor cursor(list);
  return WalkForward(cursor);
}

TEST(ListLink, AWalkCanDropTheMemberItStandsOn) {
  LinkedList list;
  std::vector<std::unique_ptr<Member>> members;
  for (int i = 0; i < 6; ++i) {
    members.push_back(std::make_unique<Member>(i));
    list.Append(*members.back());
  }
  LinkedListCursor cursor(list);
  std::vector<int> visited;
  while (ListLink* link = cursor.Next()) {
    const int value = ValueOf(link);  // read before the member may be destroyed
    visited.push_back(value);
    if (value % 2 == 0) link->Unlink();
    if (value == 3) members[3].reset();  // destroying a member unlinks it
    EXPECT_EQ(cursor.Current(), value % 2 == 0 || value == 3 ? nullptr : link);
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 5}));
  EXPECT_FALSE(members[0]->IsLinked());
  EXPECT_TRUE(members[1]->IsLinked());
  EXPECT_EQ(ValueOf(list.First()), 1);
  EXPECT_EQ(ValueOf(list.Last()), 5);
}

// Cursors before the first link, on each link and after the last, against
// every member dropped and every pair dropped one after the other (so that
// cursors left between links are covered too): a cursor walking forward and
// one walking backward each meet exactly the remaining members on their side.
TEST(ListLink, OpenCursorsStayValidWhateverMembersAreDropped) {
  constexpr int count = 4;
  for (int position = -1; position <= count; ++position) {
    for (int firstDrop = 0; firstDrop < count; ++firstDrop) {
      for (int secondDrop = -1; secondDrop < count; ++secondDrop) {
        if (secondDrop == firstDrop) continue;
        std::array<Member, count> members{Member(0), Member(1), Member(2), Member(3)};
        LinkedList list;
        for (Member& m : members) list.Append(m);
        LinkedListCursor forward(list);
        LinkedListCursor backward(list);
        for (int step = 0; step <= position; ++step) {
          forward.Next();
          backward.Next();
        }
        members[firstDrop].Unlink();
        if (secondDrop >= 0) members[secondDrop].Unlink();

        const auto dropped = [&](int i) { return i == firstDrop || i == secondDrop; };
        std::vector<int> ahead;
        std::vector<int> behind;
        for (int i = 0; i < count; ++i) {
          if (i > position && !dropped(i)) ahead.push_back(i);
          if (i < position && !dropped(i)) behind.insert(behind.begin(), i);
        }
        const bool onALink = position >= 0 && position < count && !dropped(position);
        const auto where = testing::Message()
                           << "position " << position << ", dropped " << firstDrop << " then " << secondDrop;
        EXPECT_EQ(ValueOf(forward.Current()), onALink ? position : -1) << where;
        EXPECT_EQ(WalkForward(forward), ahead) << where;
        EXPECT_EQ(WalkBackward(backward), behind) << where;
        EXPECT_EQ(Contents(list).size(), static_cast<std::size_t>(secondDrop >= 0 ? count - 2 : count - 1)) << where;
      }
    }
  }
}

TEST(ListLink, AppendingReachesCursorsThatRanOffTheEnd) {
  Member a(1), b(2), c(3);
  LinkedList list;
  LinkedListCursor early(list);  // opened on the empty list
  list.Append(a);
  LinkedListCursor onLast(list);
  onLast.Next();
  LinkedListCursor pastEnd(list);
  WalkForward(pastEnd);
  list.Append(b);
  EXPECT_EQ(WalkForward(early), (std::vector<int>{1, 2}));
  EXPECT_EQ(WalkForward(onLast), (std::vector<int>{2}));
  EXPECT_EQ(WalkForward(pastEnd), (std::vector<int>{2}));
  list.Append(c);
  EXPECT_EQ(WalkForward(early), (std::vector<int>{3}));
  EXPECT_EQ(WalkBackward(early), (std::vector<int>{3, 2, 1}));
}

TEST(ListLink, AppendingALinkedMemberMovesIt) {
  Member a(1), b(2), c(3);
  LinkedList first;
  LinkedList second;
  first.Append(a);
  first.Append(b);
  second.Append(c);
  LinkedListCursor onB(first);
  onB.Next();
  onB.Next();
  second.Append(b);
  first.Append(a);  // to the end of its own list
  EXPECT_EQ(Contents(first), (std::vector<int>{1}));
  EXPECT_EQ(Contents(second), (std::vector<int>{3, 2}));
  EXPECT_EQ(onB.Current(), nullptr);
  EXPECT_EQ(WalkForward(onB), (std::vector<int>{1}));  // moved to after the cursor

  const Member copy(b);  // a copy is a new object, in no list
  EXPECT_FALSE(copy.IsLinked());
  EXPECT_EQ(copy.value, 2);
}

TEST(ListLink, AListThatGoesAwayReleasesItsMembersAndCursors) {
  Member a(1), b(2);
  auto list = std::make_unique<LinkedList>();
  list->Append(a);
  list->Append(b);
  LinkedListCursor cursor(*list);
  cursor.Next();
  list.reset();
  EXPECT_FALSE(a.IsLinked());
  EXPECT_FALSE(b.IsLinked());
  EXPECT_EQ(cursor.Current(), nullptr);
  EXPECT_EQ(cursor.Next(), nullptr);
  EXPECT_EQ(cursor.Previous(), nullptr);
  a.Unlink();  // in no list: nothing happens
}

}  // namespace
