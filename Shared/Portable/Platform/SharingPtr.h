// A counted pointer: every copy shares the object and one LockedRefCount, and
// the holder that releases the last copy deletes the object, exactly once even
// when copies are released on several threads at once. The object itself is
// not locked: share only objects that no longer change, or lock them yourself.
#pragma once

#include "Shared/Portable/Platform/LockedRefCount.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

template <class T>
class SharingPtr {
public:
  // The null pointer: no object and no count.
  SharingPtr() noexcept = default;
  SharingPtr(std::nullptr_t) noexcept {}
  // Takes ownership of a new object (null gives the null pointer). Should the
  // count not be allocated, the object is deleted before the failure passes.
  explicit SharingPtr(T* object) : object_(object) {
    if (object_ == nullptr) return;
    try {
      count_.emplace();
    } catch (...) {
      delete object_;
      throw;
    }
  }

  SharingPtr(const SharingPtr& other) noexcept : object_(other.object_), count_(other.count_) {}
  SharingPtr(SharingPtr&& other) noexcept { TakeFrom(other); }
  // A pointer to a base class shares the derived object's count.
  template <class U>
    requires std::convertible_to<U*, T*>
  SharingPtr(const SharingPtr<U>& other) noexcept : object_(other.object_), count_(other.count_) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  SharingPtr(SharingPtr<U>&& other) noexcept {
    TakeFrom(other);
  }

  SharingPtr& operator=(const SharingPtr& other) noexcept {
    SharingPtr copy(other);
    swap(copy);
    return *this;
  }
  SharingPtr& operator=(SharingPtr&& other) noexcept {
    SharingPtr taken(std::move(other));
    swap(taken);
    return *this;
  }
  ~SharingPtr() { Release(); }

  // Drops this copy; the object goes with the last one. Afterwards this is
  // the null pointer.
  void Release() noexcept { delete TakeIfLast().release(); }

  // Drops this copy like Release, but when it was the last one the object is
  // handed over instead of deleted. Lets an owner take a tree apart without
  // descending into it (see JSONValue).
  std::unique_ptr<T> TakeIfLast() noexcept {
    T* object = std::exchange(object_, nullptr);
    std::optional<LockedRefCount> count = std::exchange(count_, std::nullopt);
    if (object == nullptr || !count->Release()) return nullptr;
    return std::unique_ptr<T>(object);
  }

  T* Get() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  T* operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  void swap(SharingPtr& other) noexcept {
    std::swap(object_, other.object_);
    std::swap(count_, other.count_);
  }

  friend bool operator==(const SharingPtr& a, const SharingPtr& b) noexcept { return a.object_ == b.object_; }
  friend bool operator==(const SharingPtr& a, std::nullptr_t) noexcept { return a.object_ == nullptr; }

private:
  template <class U>
  friend class SharingPtr;

  template <class U>
  void TakeFrom(SharingPtr<U>& other) noexcept {
    object_ = std::exchange(other.object_, nullptr);
    count_ = std::exchange(other.count_, std::nullopt);
  }

  T* object_ = nullptr;
  // Engaged exactly when object_ is set.
  std::optional<LockedRefCount> count_;
};
