// An owning pointer whose copy is a copy of the object it points to, so a
// class holding one stays copyable by value. Null until given an object.
#pragma once

#include <memory>
#include <utility>

template <class T>
class DuplicatingPtr {
public:
  DuplicatingPtr() noexcept = default;
  explicit DuplicatingPtr(std::unique_ptr<T> object) noexcept : object_(std::move(object)) {}
  DuplicatingPtr(const DuplicatingPtr& other) : object_(other.object_ ? std::make_unique<T>(*other.object_) : nullptr) {}
  DuplicatingPtr(DuplicatingPtr&& other) noexcept = default;
  DuplicatingPtr& operator=(const DuplicatingPtr& other) {
    DuplicatingPtr copy(other);
    object_ = std::move(copy.object_);
    return *this;
  }
  DuplicatingPtr& operator=(DuplicatingPtr&& other) noexcept = default;

  T* Get() const noexcept { return object_.get(); }
  T& operator*() const noexcept { return *object_; }
  T* operator->() const noexcept { return object_.get(); }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  void Reset(std::unique_ptr<T> object = nullptr) noexcept { object_ = std::move(object); }

private:
  std::unique_ptr<T> object_;
};
