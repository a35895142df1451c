#include "Shared/Portable/Charsets/AsUTF8Range.h"

#include "Shared/Portable/Charsets/TextEncodings.h"

#include <algorithm>

UTF8Ref AsUTF8Range(const AutoUString<IANANamedTextEncoding>& text) {
  const UTF8Ref bytes = UTF8Ref::FromData(text.Ref().AsData());
  if (text.EncodingRecord() == UTF8TextEncoding()) return bytes;
  const bool ascii =
      std::all_of(bytes.begin, bytes.end, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) throw NamedNotIANAUTF8Encoding();
  return bytes;
}
