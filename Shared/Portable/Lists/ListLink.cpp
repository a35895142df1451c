#include "Shared/Portable/Lists/ListLink.h"

#include <utility>

ListLink::~ListLink() { Unlink(); }

void ListLink::Unlink() noexcept {
  if (list_ == nullptr) return;
  for (LinkedListCursor* cursor = list_->firstCursor_; cursor != nullptr; cursor = cursor->nextCursor_) {
    if (cursor->current_ == this) {
      cursor->current_ = nullptr;
      cursor->before_ = previous_;
      cursor->after_ = next_;
      continue;
    }
    if (cursor->before_ == this) cursor->before_ = previous_;
    if (cursor->after_ == this) cursor->after_ = next_;
  }
  (previous_ != nullptr ? previous_->next_ : list_->first_) = next_;
  (next_ != nullptr ? next_->previous_ : list_->last_) = previous_;
  previous_ = next_ = nullptr;
  list_ = nullptr;
}

LinkedList::~LinkedList() {
  while (first_ != nullptr) first_->Unlink();
  while (firstCursor_ != nullptr) {
    LinkedListCursor* const cursor = firstCursor_;
    firstCursor_ = cursor->nextCursor_;
    cursor->list_ = nullptr;
    cursor->nextCursor_ = nullptr;
  }
}

void LinkedList::Append(ListLink& link) noexcept {
  link.Unlink();
  link.previous_ = last_;
  link.list_ = this;
  (last_ != nullptr ? last_->next_ : first_) = &link;
  last_ = &link;
  for (LinkedListCursor* cursor = firstCursor_; cursor != nullptr; cursor = cursor->nextCursor_) {
    if (cursor->after_ == nullptr) cursor->after_ = &link;
  }
}

LinkedListCursor::LinkedListCursor(LinkedList& list) noexcept
    : list_(&list), after_(list.first_), nextCursor_(list.firstCursor_) {
  list.firstCursor_ = this;
}

LinkedListCursor::~LinkedListCursor() {
  if (list_ == nullptr) return;
  LinkedListCursor** at = &list_->firstCursor_;
  while (*at != this) at = &(*at)->nextCursor_;
  *at = nextCursor_;
}

ListLink* LinkedListCursor::Next() noexcept {
  if (after_ == nullptr) {
    if (current_ != nullptr) before_ = std::exchange(current_, nullptr);
    return nullptr;
  }
  StandOn(*after_);
  return current_;
}

ListLink* LinkedListCursor::Previous() noexcept {
  if (before_ == nullptr) {
    if (current_ != nullptr) after_ = std::exchange(current_, nullptr);
    return nullptr;
  }
  StandOn(*before_);
  return current_;
}

void LinkedListCursor::StandOn(ListLink& link) noexcept {
  current_ = &link;
  before_ = link.previous_;
  after_ = link.next_;
}
