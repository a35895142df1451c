// Holds a value whose end is an action (a registration to undo): Dispose runs
// on the value once, when the holder that has it last goes. Movable, not
// copyable; a holder that was moved from holds nothing and disposes nothing.
// Dispose must not throw.
#pragma once

#include <optional>
#include <utility>

template <class T, class Dispose>
class Owned {
public:
  explicit Owned(T value) : value_(std::move(value)) {}
  Owned(Owned&& other) noexcept : value_(std::move(other.value_)) { other.value_.reset(); }
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      Release();
      value_ = std::move(other.value_);
      other.value_.reset();
    }
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { Release(); }

  bool Holds() const noexcept { return value_.has_value(); }
  // Only on a holder that holds.
  const T& Get() const noexcept { return *value_; }
  const T* operator->() const noexcept { return &*value_; }

private:
  void Release() noexcept {
    if (value_) {
      Dispose{}(*value_);
      value_.reset();
    }
  }

  std::optional<T> value_;
};
