#include "Shared/Portable/Zendrel/OpenSSL/AgentTransform.h"

#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <cstddef>

AgentTransform ParseAgentTransform(ConstData bytes) {
  const std::size_t length = bytes.Length();
  if (length < 1 || bytes.begin[0] != 0) throw InvalidSTDFileTransform("Invalid agent-transform (incompatible version)");
  if (length < 2) throw InvalidSTDFileTransform("Invalid agent-transform (type is missing)");

  AgentTransform transform;
  switch (bytes.begin[1]) {
  case AgentTransform::None:
  case AgentTransform::WithoutParameters:
    transform.kind = bytes.begin[1];
    return transform;
  case AgentTransform::AES256CBC: {
    const auto* cipher = Crypto::EVP_aes_256_cbc();
    const std::size_t keyLength = static_cast<std::size_t>(Crypto::EVP_CIPHER_get_key_length(cipher));
    const std::size_t ivLength = static_cast<std::size_t>(Crypto::EVP_CIPHER_get_iv_length(cipher));
    if (length - 2 < keyLength + ivLength)
      throw InvalidSTDFileTransform("Invalid agent-transform (encryption key size is too short)");
    const std::uint8_t* key = bytes.begin + 2;
    transform.kind = AgentTransform::AES256CBC;
    transform.key.assign(key, key + keyLength);
    transform.iv.assign(key + keyLength, key + keyLength + ivLength);
    return transform;
  }
  default:
    throw InvalidSTDFileTransform("Invalid agent-transform (unknown type)");
  }
}

std::string WriteAgentTransform(const AgentTransform& transform) {
  std::string bytes;
  bytes.push_back('\0');
  bytes.push_back(static_cast<char>(transform.kind & 0xFF));
  if (transform.kind == AgentTransform::AES256CBC) {
    bytes.append(transform.key.begin(), transform.key.end());
    bytes.append(transform.iv.begin(), transform.iv.end());
  }
  return bytes;
}
