// An intrusive doubly linked list: a member carries a ListLink (usually as a
// base) and belongs to at most one LinkedList through it. A member may leave
// its list at any time, under any number of open cursors: each cursor steps
// off the departing link and walks on from its neighbours. One thread at a time.
#pragma once

class LinkedList;
class LinkedListCursor;

class ListLink {
public:
  ListLink() noexcept = default;
  // Membership belongs to the object, not to its value: a copy starts
  // unlinked, and assignment leaves both objects where they are.
  ListLink(const ListLink&) noexcept {}
  ListLink& operator=(const ListLink&) noexcept { return *this; }
  // A member that goes away leaves its list first.
  ~ListLink();

  bool IsLinked() const noexcept { return list_ != nullptr; }
  // Leaves the list; nothing happens when the link is in none.
  void Unlink() noexcept;

private:
  friend class LinkedList;
  friend class LinkedListCursor;

  ListLink* previous_ = nullptr;
  ListLink* next_ = nullptr;
  LinkedList* list_ = nullptr;
};

class LinkedList {
public:
  LinkedList() noexcept = default;
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;
  // Unlinks the members and detaches the cursors still open, which then find
  // nothing more.
  ~LinkedList();

  // Joins the link after the last one, taking it out of any list it is in. A
  // cursor with nothing after it (on the last link, or past the end) gets the
  // new link as its next.
  void Append(ListLink& link) noexcept;

  bool Empty() const noexcept { return first_ == nullptr; }
  ListLink* First() const noexcept { return first_; }
  ListLink* Last() const noexcept { return last_; }

private:
  friend class ListLink;
  friend class LinkedListCursor;

  LinkedListCursor* firstCursor_ = nullptr;
  ListLink* last_ = nullptr;
  ListLink* first_ = nullptr;
};

// A position in a LinkedList: on a link, or between two (before the first,
// after the last, or where a link it stood on was unlinked). The list must
// stay alive while the cursor is open, or have detached it.
class LinkedListCursor {
public:
  // Opens the cursor before the first link.
  explicit LinkedListCursor(LinkedList& list) noexcept;
  LinkedListCursor(const LinkedListCursor&) = delete;
  LinkedListCursor& operator=(const LinkedListCursor&) = delete;
  ~LinkedListCursor();

  // Steps onto the following link and returns it; past the last link it
  // returns null and stays there.
  ListLink* Next() noexcept;
  // Steps onto the preceding link and returns it; before the first link it
  // returns null and stays there.
  ListLink* Previous() noexcept;
  // The link it stands on; null between links.
  ListLink* Current() const noexcept { return current_; }

private:
  friend class ListLink;
  friend class LinkedList;

  void StandOn(ListLink& link) noexcept;

  LinkedList* list_;
  ListLink* current_ = nullptr;
  ListLink* before_ = nullptr;
  ListLink* after_;
  LinkedListCursor* nextCursor_ = nullptr;
};
