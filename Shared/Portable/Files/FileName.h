// One validated path element: at most 256 bytes, never "." or "..", without
// control bytes, the double quote or any of * / : < > ? \ |. A text that is
// empty or too long gives the empty name without an error, so a caller that
// needs a name tests Empty.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <cstdint>

// A path element contains a forbidden byte.
class IllegalFileName : public DebuggableException {};
// A path element is "." or "..".
class IllegalFileNameReserved : public DebuggableException {};

class FileName {
public:
  static constexpr std::size_t MaximumLength = 256;

  FileName() noexcept = default;
  // Checks the length first (empty or over 256 bytes: the empty name), then
  // the reserved names, then every byte.
  explicit FileName(UTF8Ref text);

  // The name's text followed by the suffix, validated anew (so a result over
  // the limit is the empty name): numbered names such as "a.txt.1".
  static FileName WithSuffix(const FileName& name, UTF8Ref suffix);

  UTF8Ref Text() const noexcept { return text_.Ref(); }
  bool Empty() const noexcept { return text_.Empty(); }
  // The kind of file its extension names (FileKindOfExtension of the text
  // from the last "." on, or of the whole name when it has none).
  std::uint32_t Kind() const noexcept;

private:
  AutoUString<UTF8> text_;
};
