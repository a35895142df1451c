#include "Shared/Portable/Settings/ObfuscatePasswordText.h"

#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Platform/DataProtection.h"

#include <openssl/crypto.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr UTF8Ref Marker(ObfuscatedValueMarker);

// The sealed bytes of a text in the current form; false for any other text.
// Only canonical Base64 counts, since the decoder skips what it cannot read.
bool TryCurrentFormBytes(UTF8Ref text, std::vector<std::uint8_t>& sealed) {
  const std::string_view view = text.View();
  if (!view.starts_with(Marker.View())) return false;
  const UTF8Ref body(text.begin + Marker.Length(), text.end);
  sealed = Base64DecodeBytes(body);
  const ConstData bytes(sealed.data(), sealed.size());
  return HasProtectedDataLayout(bytes) && Base64EncodeText(bytes) == body.View();
}

bool HoldsMarker(UTF8Ref text) {
  return text.View().find(Marker.View()) != std::string_view::npos;
}

}  // namespace

namespace textobfuscator {

LegacyObfuscationException::LegacyObfuscationException()
    : ExceptionPL("Impossible to obfuscate legacy obfusctaed password") {}

LegacyDeobfuscationException::LegacyDeobfuscationException()
    : ExceptionPL("The stored password is in an older protected form that cannot be read; set it again") {}

}  // namespace textobfuscator

bool IsLegacyObfuscatedText(UTF8Ref text) {
  return HoldsMarker(text);  // the current form begins with the marker too
}

AutoUString<UTF8> ObfuscatePasswordText(UTF8Ref text) {
  std::vector<std::uint8_t> sealed;
  if (TryCurrentFormBytes(text, sealed)) return AutoUString<UTF8>(text);
  if (HoldsMarker(text)) throw textobfuscator::LegacyObfuscationException();

  sealed = ProtectData(text.AsData());
  AutoUString<UTF8> stored(Marker);
  stored.Append(UTF8Ref(Base64EncodeText(ConstData(sealed.data(), sealed.size()))));
  return stored;
}

AutoUString<UTF8> DeobfuscatePasswordText(UTF8Ref text) {
  std::vector<std::uint8_t> sealed;
  if (TryCurrentFormBytes(text, sealed)) {
    std::vector<std::uint8_t> plain = UnprotectData(ConstData(sealed.data(), sealed.size()));
    AutoUString<UTF8> password(UTF8Ref::FromData(ConstData(plain.data(), plain.size())));
    OPENSSL_cleanse(plain.data(), plain.size());
    return password;
  }
  if (HoldsMarker(text)) throw textobfuscator::LegacyDeobfuscationException();
  return AutoUString<UTF8>(text);
}
