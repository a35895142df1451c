// A symmetric cipher as a stream filter: bytes are encrypted (or decrypted)
// with the key and IV, PKCS#7-padded, and passed on. A decrypted stream whose
// last block does not unpad raises FlushBIOFailed at End, never a shorter end.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"

#include <cstdint>
#include <vector>

using EVP_CIPHER = struct evp_cipher_st;

// A cipher with a random key and IV of its lengths (32 and 16 bytes for
// AES-256-CBC). RAND_bytesFailed.
struct SymmetricKey {
  const EVP_CIPHER* cipher = nullptr;
  std::vector<std::uint8_t> key;
  std::vector<std::uint8_t> iv;

  SymmetricKey() = default;
  explicit SymmetricKey(const EVP_CIPHER* cipher);
};

class SymmetricCipher : public DataReceiver {
public:
  // The next receiver must outlive the stream; the key and IV are copied and
  // must have the cipher's lengths.
  SymmetricCipher(DataReceiver& next, const EVP_CIPHER* cipher, ConstData key, ConstData iv, bool decrypt);

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DataReceiver& next_;
  const EVP_CIPHER* cipher_;
  std::vector<std::uint8_t> key_;
  std::vector<std::uint8_t> iv_;
  bool decrypt_;
  AutoBIOChain chain_;
};

// The bytes encrypted with the key.
std::vector<std::uint8_t> EncryptBytes(ConstData bytes, const SymmetricKey& key);
