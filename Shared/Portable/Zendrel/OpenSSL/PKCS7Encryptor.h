// Streams bytes into PKCS#7 enveloped data for the recipients (BER, indefinite
// lengths, content in 1,024-byte segments); EncryptedFileWriter puts "##SE001"
// and a zero byte in front: the encrypted file form. Each stream gets a fresh
// key and IV; after a failure the downstream stays started until a new Start.
#pragma once

#include "Shared/Portable/Files/DataAppender.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1IndefiniteString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

using EVP_CIPHER = struct evp_cipher_st;

// The first 8 bytes of an encrypted file.
inline constexpr std::uint8_t kEncryptedFileMagic[8] = {'#', '#', 'S', 'E', '0', '0', '1', 0};

class PKCS7Encryptor : public DataReceiver {
public:
  PKCS7Encryptor() = default;
  PKCS7Encryptor(const PKCS7Encryptor&) = delete;
  PKCS7Encryptor& operator=(const PKCS7Encryptor&) = delete;

  // The encryptor keeps its own references to the recipients; the downstream
  // receiver must outlive the stream, which starts and ends it.
  void SetUp(const X509Stack* recipients, const EVP_CIPHER* cipher, DataReceiver& downstream);

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  void Send(ConstData bytes);
  void SendDER(const std::vector<std::uint8_t>& der);

  std::optional<AutoX509Stack> recipients_;
  const EVP_CIPHER* cipher_ = nullptr;
  DataReceiver* downstream_ = nullptr;
  AutoPKCS7 p7_;
  AutoBIOChain chain_;
  DataAppender appender_;
  std::array<std::uint8_t, 1024> segment_{};
  std::optional<ASN1IndefiniteStringEncoder> encoder_;
};

class EncryptedFileWriter : public DataReceiver {
public:
  EncryptedFileWriter() = default;
  EncryptedFileWriter(const EncryptedFileWriter&) = delete;
  EncryptedFileWriter& operator=(const EncryptedFileWriter&) = delete;

  // Encrypts to the one certificate (a reference is kept) with the cipher
  // (reports use AES-256-CBC); the sink must outlive the stream.
  void Open(DataReceiver& sink, X509* recipient, const EVP_CIPHER* cipher);

  // The sink is started and ended with the stream.
  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DataReceiver* sink_ = nullptr;
  std::optional<AutoX509Stack> recipients_;
  DataAppender appender_;
  PKCS7Encryptor encryptor_;
};
