#include "Shared/Portable/Charsets/EncodingDetection.h"

#include <string_view>

namespace {

struct ByteOrderMark {
  std::string_view bytes;
  std::string_view encoding;
};

using namespace std::string_view_literals;

// In the order they are tried.
constexpr ByteOrderMark marks[] = {
    {"\xEF\xBB\xBF"sv, "UTF-8"sv},  {"\xFF\xFE\x00\x00"sv, "UTF-32LE"sv}, {"\x00\x00\xFE\xFF"sv, "UTF-32BE"sv},
    {"\xFF\xFE"sv, "UTF-16LE"sv},   {"\xFE\xFF"sv, "UTF-16BE"sv},
};

}  // namespace

AutoUString<IANANamedTextEncoding> DetectByteOrderMark(ConstData bytes, const IANANamedTextEncoding& defaultEncoding) {
  for (const ByteOrderMark& mark : marks) {
    if (bytes.View().starts_with(mark.bytes)) {
      const ConstData rest(bytes.begin + mark.bytes.size(), bytes.end);
      return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>::FromData(rest),
                                                IANANamedTextEncoding(UTF8Ref(mark.encoding)));
    }
  }
  return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>::FromData(bytes), defaultEncoding);
}
