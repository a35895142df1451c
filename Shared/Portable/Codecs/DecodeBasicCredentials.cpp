#include "Shared/Portable/Codecs/DecodeBasicCredentials.h"

#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Codecs/FilterToString.h"

std::optional<std::pair<AutoUString<UTF8>, AutoUString<UTF8>>> DecodeBasicCredentials(UTF8Ref text) {
  Base64Decoder decoder;
  const AutoUString<UTF8> decoded = FilterToUTF8Text(text.AsData(), decoder);
  const UTF8Ref all = decoded.Ref();
  const char* const colon = FindText(all, UTF8Ref(":"));
  if (colon == all.end) return std::nullopt;
  return std::make_pair(AutoUString<UTF8>(UTF8Ref(all.begin, colon)), AutoUString<UTF8>(UTF8Ref(colon + 1, all.end)));
}
