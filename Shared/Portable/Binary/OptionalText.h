// A text that tells an absent value from an empty one. A present text is a
// zero-terminated heap copy, except that every present empty text points at
// one shared empty text that is never freed. Copies are deep.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/TextEncoding.h"
#include "Shared/Portable/Text/UStringRef.h"

class DataReader;

class OptionalText {
public:
  // Absent.
  OptionalText() noexcept = default;
  OptionalText(const OptionalText& other);
  OptionalText(OptionalText&& other) noexcept;
  OptionalText& operator=(const OptionalText& other);
  OptionalText& operator=(OptionalText&& other) noexcept;
  ~OptionalText();

  // An absent source makes this absent.
  void Assign(const OptionalText& other);
  // Present: an empty range gives the shared empty text. The range may lie in
  // this value's own text.
  void Assign(ConstData bytes);

  bool IsPresent() const noexcept { return begin_ != nullptr; }
  // The text, which is followed by a zero byte; an empty range when absent.
  UTF8Ref Text() const noexcept { return UTF8Ref(begin_, end_); }

private:
  void Release() noexcept;

  const char* begin_ = nullptr;
  const char* end_ = nullptr;
};

// The stream form: one byte, non-zero for absent (nothing more follows), zero
// for present, followed by the text as sized data (a 32-bit little-endian
// length and that many bytes). A length of 0xFFFFFFFF raises
// RequiredValueWouldOverflow. The value changes only when the whole form was
// read.
void ReadOptionalText(DataReader& reader, OptionalText& value);
