// Splits a format string into literal pieces and placeholders. A placeholder
// runs from "{" to the next "}"; there is no doubling escape, so "{{a}" is a
// placeholder named "{a" and a lone "}" is literal text.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

// A "{" with no "}" after it.
class BadFormatStringError : public DebuggableException {};

struct FormatPiece {
  bool isPlaceholder = false;
  // The literal text, or the name between the braces of a placeholder.
  UTF8Ref text;
};

class FormatStringScanner {
public:
  explicit FormatStringScanner(UTF8Ref format) noexcept;

  // Moves to the next piece; false at the end of the text. Raises
  // BadFormatStringError for a "{" without a closing "}".
  bool Next();
  const FormatPiece& Piece() const noexcept { return piece_; }

private:
  const char* end_;
  const char* position_;
  const char* next_;
  FormatPiece piece_;
};
