// A singly linked list that carries its own iteration cursor: Reset puts the
// cursor on the first item, Next returns the item under it and steps on. Ask
// AtEnd before each Next: stepping past the last item raises
// NoMoreItemsException. One cursor per list, so one walk at a time.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <memory>
#include <utility>

class NoMoreItemsException : public ExceptionPL {
public:
  NoMoreItemsException();
};

template <class T>
class ListPL {
public:
  ListPL() noexcept = default;
  ListPL(const ListPL&) = delete;
  ListPL& operator=(const ListPL&) = delete;
  // The items and the cursor move along; the source is left empty.
  ListPL(ListPL&& other) noexcept
      : first_(std::move(other.first_)),
        last_(std::exchange(other.last_, nullptr)),
        cursor_(std::exchange(other.cursor_, nullptr)) {}
  ListPL& operator=(ListPL&& other) noexcept {
    ListPL taken(std::move(other));
    std::swap(first_, taken.first_);
    std::swap(last_, taken.last_);
    std::swap(cursor_, taken.cursor_);
    return *this;
  }
  // Unlinks node by node, so a long list cannot exhaust the stack.
  ~ListPL() {
    while (first_ != nullptr) first_ = std::move(first_->next);
  }

  // Adds an item after the last one. The cursor is left where it stands; a
  // cursor that had run off the end does not see the new item until Reset.
  void Append(T item) {
    auto node = std::make_unique<Node>(Node{std::move(item), nullptr});
    Node* added = node.get();
    if (last_ != nullptr)
      last_->next = std::move(node);
    else
      first_ = std::move(node);
    last_ = added;
  }

  void Reset() noexcept { cursor_ = first_.get(); }
  // True when the cursor stands after the last item (or the list is empty).
  bool AtEnd() const noexcept { return cursor_ == nullptr; }
  // The item under the cursor; the cursor moves to the following item.
  T& Next() {
    if (cursor_ == nullptr) throw NoMoreItemsException();
    T& item = cursor_->item;
    cursor_ = cursor_->next.get();
    return item;
  }

private:
  struct Node {
    T item;
    std::unique_ptr<Node> next;
  };

  std::unique_ptr<Node> first_;
  Node* last_ = nullptr;
  Node* cursor_ = nullptr;
};
