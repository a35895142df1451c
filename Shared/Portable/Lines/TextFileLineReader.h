// Reads a text file line by line as UTF-8, pulling one line at a time. The
// file is read in the system's default set unless its byte-order mark names
// another. Lines come without their breaks; a break at the very end of the
// file gives no extra empty line. The file stays open while the reader lives.
#pragma once

#include "Shared/Portable/Lines/FileLineLoop.h"

#include <cstdint>

class TextFileLineReader {
public:
  // Opens the file and reads its first line. File and conversion errors pass through.
  explicit TextFileLineReader(const FileLocation& location);

  bool HasLine() const noexcept { return hasLine_; }
  // The current line, valid until Advance.
  UTF8Ref Line() const noexcept { return line_.Ref(); }
  // Moves to the next line; after the last, HasLine turns false.
  void Advance();

private:
  std::uint8_t buffer_[4096];
  FileLineLoop loop_;
  AutoUString<UTF8> line_;
  bool hasLine_ = false;
};
