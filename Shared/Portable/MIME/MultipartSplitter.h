// Cuts a multipart body's lines at its delimiter lines and feeds each part, as
// a line stream of its own (Start to End), to one target: normally a
// MessageMaker, so each part is parsed as a message. The preamble and the
// epilogue are dropped; the break before a delimiter belongs to no part.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/MIME/MultipartBoundaryMaker.h"
#include "Shared/Portable/MIME/MultipartBoundaryReceiver.h"

#include <cstdint>

class MultipartSplitter : public LineReceiver {
public:
  MultipartSplitter() noexcept;
  MultipartSplitter(LineReceiver& partTarget, ConstData boundary) noexcept;
  // The boundary maker reports to this object.
  MultipartSplitter(const MultipartSplitter&) = delete;
  MultipartSplitter& operator=(const MultipartSplitter&) = delete;

  // Binds the part target and the boundary; call before Start.
  void Set(LineReceiver& partTarget, ConstData boundary) noexcept;

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  // Routes the reported body: outside parts to nobody, inside to the target.
  class PartRouter : public MultipartBoundaryReceiver {
  public:
    void Start(std::uint64_t offset) override;
    void Text(ConstData text) override;
    void LineBreak(LineBreakOffsets lineBreak) override;
    void Boundary(BoundaryOffsets offsets) override;
    void CloseBoundary(BoundaryOffsets offsets) override;
    void End(std::uint64_t offset) override;

    LineReceiver* partTarget = nullptr;
    LineReceiver* current = nullptr;
  };

  PartRouter router_;
  MultipartBoundaryMaker boundaryMaker_;
};
