// The push side of a stream of text lines: Start, then any sequence of
// ReceiveText and EndLine, then End. A line may arrive in several pieces and
// never contains its break bytes; an empty line is an EndLine alone, and a last
// line without a break is ended by End alone.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>

// Where a line break lies in the underlying byte stream: [begin, end), one
// byte for CR or LF, two for CR LF or LF CR. Writers that make lines
// themselves pass an empty span at the current offset.
struct LineBreakOffsets {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

class LineReceiver {
public:
  virtual ~LineReceiver() = default;

  // A stream begins at this offset of the underlying bytes.
  virtual void Start(std::uint64_t offset) = 0;
  // A piece of the current line's text, valid only during the call.
  virtual void ReceiveText(ConstData text) = 0;
  // The current line ends with the break at these offsets.
  virtual void EndLine(LineBreakOffsets lineBreak) = 0;
  // The stream ends at this offset.
  virtual void End(std::uint64_t offset) = 0;
};
