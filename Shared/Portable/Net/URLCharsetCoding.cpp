#include "Shared/Portable/Net/URLCharsetCoding.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLEncoder.h"

#include <algorithm>

namespace {

ConstData BytesOf(const AutoUString<IANANamedTextEncoding>& text) noexcept { return text.Ref().AsData(); }

// Where the run that starts at `from` ends: a literal run before the next "%",
// an escape run after each "%" and the two bytes behind it, for as long as
// another "%" follows. Either stops at the end of the text.
const char* EndOfRun(const char* from, const char* end) noexcept {
  if (*from != '%') return std::find(from, end, '%');
  const char* p = from;
  while (p != end && *p == '%') p += std::min<std::ptrdiff_t>(3, end - p);
  return p;
}

}  // namespace

AutoUString<UTF8> URLEncodeInCharset(UTF8Ref text, const IANANamedTextEncoding& encoding,
                                     const CharacterClass& unescaped, InvalidCharacterAction action) {
  return URLEncode(BytesOf(TranscodeCharacterSet(encoding, text, action)), unescaped);
}

AutoUString<IANANamedTextEncoding> URLDecodeNamed(const AutoUString<IANANamedTextEncoding>& text) {
  const ConstData bytes = BytesOf(text);
  AutoUString<IANANamedTextEncoding> decoded(UStringRef<IANANamedTextEncoding>(), text.EncodingRecord());
  if (bytes.Empty()) return decoded;
  // Decoding never lengthens the text: one Filter call takes all of it.
  decoded.Reset(bytes.Length(), bytes.Length());
  MutableData output(decoded.Begin(), bytes.Length());
  ConstData input = bytes;
  URLDecoder().Filter(input, output);
  decoded.SetEnd(reinterpret_cast<char*>(output.begin));
  return decoded;
}

AutoUString<UTF8> URLDecodeToUTF8(ConstData bytes, const IANANamedTextEncoding& encoding,
                                  InvalidCharacterAction action) {
  return ConvertToUTF8(URLDecodeText(bytes).Ref().AsData(), encoding, action);
}

AutoUString<IANANamedTextEncoding> TranscodeURLEncoded(UTF8Ref encoded, const IANANamedTextEncoding& encoding,
                                                       InvalidCharacterAction action) {
  static constexpr CharacterClass escapeEveryByte;
  AutoUString<IANANamedTextEncoding> result(UStringRef<IANANamedTextEncoding>(), encoding);
  for (const char* run = encoded.begin; run < encoded.end;) {
    const char* const runEnd = EndOfRun(run, encoded.end);
    const UTF8Ref piece(run, runEnd);
    if (*run != '%') {
      result.Append(TranscodeCharacterSet(encoding, piece, action).Ref());
    } else {
      const auto decoded = URLDecodeText(piece.AsData());
      const auto converted = TranscodeCharacterSet(encoding, decoded.Ref(), InvalidCharacterAction::Substitute);
      const auto escaped = URLEncode(BytesOf(converted), escapeEveryByte);
      result.Append(UStringRef<IANANamedTextEncoding>::FromData(escaped.Ref().AsData()));
    }
    run = runEnd;
  }
  return result;
}

AutoUString<UTF8> ToUTF8Substituting(const AutoUString<IANANamedTextEncoding>& text) {
  return ConvertToUTF8(BytesOf(text), text.EncodingRecord(), InvalidCharacterAction::Substitute);
}

AutoUString<UTF8> URLDecodeToUTF8Substituting(const AutoUString<IANANamedTextEncoding>& text) {
  return ConvertToUTF8(URLDecode(BytesOf(text)).Ref().AsData(), text.EncodingRecord(),
                       InvalidCharacterAction::Substitute);
}
