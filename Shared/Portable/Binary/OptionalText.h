// A text that tells an absent value from an empty one. A present text is a
// zero-terminated heap copy, except that every present empty text points at
// one shared empty text that is never freed. Copies are deep. In XML an absent
// text is a missing element, so the two stay apart there too.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/TextEncoding.h"
#include "Shared/Portable/Text/UStringRef.h"

class DataReader;
class XMLElement;
class XMLWriter;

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

// A present text becomes an element of that name holding it (as escaped text
// or CDATA, as the writer chooses; an empty text gives an empty element). An
// absent text writes nothing.
void WriteOptionalTextElement(XMLWriter& writer, UTF8Ref elementName, const OptionalText& value);
// The text of the first child whose name equals childName byte for byte
// (present and empty when the child has no text); absent when there is none.
void ReadOptionalChildText(const XMLElement& element, UTF8Ref childName, OptionalText& value);
