#include "Shared/Store/ClientSettings/ClientSettingLines.h"

#include "Shared/Portable/Charsets/CharacterSetResult.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Net/URLDecoder.h"

#include <algorithm>
#include <string>

AutoUString<UTF8> DecodeClientSettingText(UTF8Ref encoded) {
  std::string plusAsSpace(encoded.View());
  std::replace(plusAsSpace.begin(), plusAsSpace.end(), '+', ' ');
  AutoUString<UTF8> decoded = URLDecodeText(ConstData(std::string_view(plusAsSpace)));
  const ConstData bytes = decoded.Ref().AsData();
  if (CharacterSetResult::ValidateUTF8(bytes).IsSuccess()) return decoded;
  const IANANamedTextEncoding& encoding = DeploymentTextEncoding();
  try {
    return ConvertToUTF8(bytes, encoding, InvalidCharacterAction::Stop);
  } catch (const ICUResult&) {
  }
  try {
    return ConvertToUTF8(bytes, encoding, InvalidCharacterAction::Substitute);
  } catch (const ICUResult&) {
  }
  // Bytes that are illegal in the encoding fail even substitution: each
  // non-ASCII byte becomes "?", so a report never fails on its encoding.
  std::string ascii(decoded.View());
  std::replace_if(ascii.begin(), ascii.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
  return AutoUString<UTF8>(UTF8Ref(std::string_view(ascii)));
}

ClientSettingMap ParseClientSettingLines(std::span<const UTF8Ref> lines) {
  ClientSettingMap settings;
  for (const UTF8Ref line : lines) {
    const char* const equals = std::find(line.begin, line.end, '=');
    if (equals == line.end) continue;
    const ClientSettingIdentifier identifier(DecodeClientSettingText(UTF8Ref(line.begin, equals)).Ref());
    settings.insert_or_assign(identifier, DecodeClientSettingText(UTF8Ref(equals + 1, line.end)));
  }
  return settings;
}
