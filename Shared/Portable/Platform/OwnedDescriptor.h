// Owns one open file descriptor and closes it when it goes; a failure of that
// close is dropped, so close explicitly where a failure must be seen (a file
// that was written). Negative means none. Move-only.
#pragma once

#include "Shared/Portable/Platform/CloseHandleIfValid.h"

#include <utility>

class OwnedDescriptor {
public:
  OwnedDescriptor() noexcept = default;
  explicit OwnedDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : descriptor_(other.Release()) {}
  OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  ~OwnedDescriptor() { CloseHandleIfValid(descriptor_); }

  int Get() const noexcept { return descriptor_; }
  bool IsOpen() const noexcept { return descriptor_ >= 0; }
  // Hands the descriptor over; the caller then closes it.
  int Release() noexcept { return std::exchange(descriptor_, -1); }
  // Closes the one held and takes another (or none).
  void Reset(int descriptor = -1) noexcept { CloseHandleIfValid(std::exchange(descriptor_, descriptor)); }
  // Closes now, for callers that must see a failure (the data of a written
  // file may not have reached the system); false with errno set when the
  // close failed. None is held afterwards either way.
  bool Close() noexcept;

private:
  int descriptor_ = -1;
};
