#include "Shared/Database/SHA1Base64Text.h"

#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"

std::string SHA1Base64Text(ConstData bytes) {
  std::string text = Base64EncodeText(HashData(bytes, SHA1DigestMethod()).Bytes());
  text.pop_back();
  return text;
}
