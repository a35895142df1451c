// What a MultipartBoundaryMaker reports of a multipart body: the text and
// breaks of ordinary lines, and each delimiter line in their place. The line
// break before a delimiter line belongs to the delimiter: it is never reported
// as a break. Every operation does nothing unless overridden.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

#include <cstdint>

// The span a delimiter line takes, its preceding break included: the part
// before it ends at partEnd, the part after it starts at nextStart.
struct BoundaryOffsets {
  std::uint64_t partEnd = 0;
  std::uint64_t nextStart = 0;
};

class MultipartBoundaryReceiver {
public:
  virtual ~MultipartBoundaryReceiver() = default;

  virtual void Start(std::uint64_t offset) { (void)offset; }
  // A piece of an ordinary line.
  virtual void Text(ConstData text) { (void)text; }
  // An ordinary line's break, once the next line has proved not to be a delimiter.
  virtual void LineBreak(LineBreakOffsets lineBreak) { (void)lineBreak; }
  // A "--boundary" line: a part ends and the next begins.
  virtual void Boundary(BoundaryOffsets offsets) { (void)offsets; }
  // The closing "--boundary--" line.
  virtual void CloseBoundary(BoundaryOffsets offsets) { (void)offsets; }
  virtual void End(std::uint64_t offset) { (void)offset; }
};
