// Turns the delimiter events of a multipart body into part events for a
// MultipartReceiver: each part's lines go to the receiver Part returns,
// and the preamble and the epilogue reach nobody. Push the body's lines into
// the LineReceiver that Init returns, not into this object.
#pragma once

#include "Shared/Portable/MIME/MultipartBoundaryMaker.h"
#include "Shared/Portable/MIME/MultipartBoundaryReceiver.h"

#include <cstdint>

class MultipartReceiver;

class MultipartMaker : public MultipartBoundaryReceiver {
public:
  MultipartMaker() noexcept = default;
  // The boundary maker reports to this object.
  MultipartMaker(const MultipartMaker&) = delete;
  MultipartMaker& operator=(const MultipartMaker&) = delete;

  // Binds the target and the boundary (as written in the Content-Type value)
  // and returns the receiver of the body's lines. Call before Start.
  LineReceiver& Init(ConstData boundary, MultipartReceiver& target) noexcept;

  void Start(std::uint64_t offset) override;
  void Text(ConstData text) override;
  void LineBreak(LineBreakOffsets lineBreak) override;
  void Boundary(BoundaryOffsets offsets) override;
  void CloseBoundary(BoundaryOffsets offsets) override;
  void End(std::uint64_t offset) override;

private:
  MultipartReceiver* target_ = nullptr;
  MultipartBoundaryMaker boundaryMaker_;
  LineReceiver* current_ = nullptr;
  bool partOpen_ = false;
};
