#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <strings.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// RSA with OAEP padding needs 42 bytes of the key size for itself.
constexpr std::size_t kOAEPOverhead = 41;

struct PKeyContextDeleter {
  void operator()(EVP_PKEY_CTX* context) const noexcept { Crypto::EVP_PKEY_CTX_free(context); }
};
using AutoPKeyContext = std::unique_ptr<EVP_PKEY_CTX, PKeyContextDeleter>;

// Hands the library the password; a password that does not fit its buffer
// is not given at all, so decryption fails as with a wrong one.
int PasswordCallback(char* buffer, int size, int /*writing*/, void* data) {
  const ConstData& password = *static_cast<const ConstData*>(data);
  if (password.Empty() || size < 0 || password.Length() > static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, password.begin, password.Length());
  return static_cast<int>(password.Length());
}

}  // namespace

AutoEVPKey NewEmptyKey() {
  AutoEVPKey key(Crypto::EVP_PKEY_new());
  if (!key) throw CreateEmptyPublicKeyFailed();
  return key;
}

AutoEVPKey GenerateRSAKey(int bits) {
  AutoPKeyContext context(Crypto::EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr));
  if (!context || Crypto::EVP_PKEY_keygen_init(context.get()) <= 0 ||
      Crypto::EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), bits) <= 0)
    throw CreatePrivateKeyFailed();
  EVP_PKEY* generated = nullptr;
  if (Crypto::EVP_PKEY_keygen(context.get(), &generated) <= 0 || generated == nullptr) {
    FreeEVPKey(generated);
    throw CreatePrivateKeyFailed();
  }
  return AutoEVPKey(generated);
}

AutoEVPKey DuplicatePrivateKey(const EVP_PKEY* key) {
  if (key == nullptr) return nullptr;
  const int length = Crypto::i2d_PrivateKey(key, nullptr);
  if (length <= 0) throw DuplicatePrivateKey_Failed();
  std::vector<unsigned char> der(static_cast<std::size_t>(length));
  // The encoding is the secret itself: wipe it whatever happens.
  struct Wipe {
    std::vector<unsigned char>& bytes;
    ~Wipe() { explicit_bzero(bytes.data(), bytes.size()); }
  } wipe{der};
  unsigned char* out = der.data();
  if (Crypto::i2d_PrivateKey(key, &out) != length) throw DuplicatePrivateKey_Failed();
  const unsigned char* in = der.data();
  AutoEVPKey copy(Crypto::d2i_AutoPrivateKey(nullptr, &in, length));
  if (!copy) throw DuplicatePrivateKey_Failed();
  return copy;
}

AutoEVPKey ReadPrivateKey(BIO* bio, ConstData password) {
  AutoEVPKey key(Crypto::PEM_read_bio_PrivateKey(bio, nullptr, &PasswordCallback, &password));
  if (!key) ThrowReadPrivateKeyFailed();
  return key;
}

void WritePrivateKey(BIO* bio, const EVP_PKEY* key, const EVP_CIPHER* cipher, ConstData password) {
  if (password.Length() > static_cast<std::size_t>(INT_MAX)) throw WritePrivateKeyFailed();
  const char* text = password.Empty() ? nullptr : reinterpret_cast<const char*>(password.begin);
  if (Crypto::PEM_write_bio_PKCS8PrivateKey(bio, key, cipher, text, static_cast<int>(password.Length()), nullptr,
                                            nullptr) != 1)
    throw WritePrivateKeyFailed();
}

void RSAPublicEncrypt(ConstData input, MutableData& output, EVP_PKEY* key) {
  if (key == nullptr || Crypto::EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) throw NotAnRSAPublicKey();
  const int keySize = Crypto::EVP_PKEY_get_size(key);
  if (keySize <= 0) throw NotAnRSAPublicKey();
  const std::size_t size = static_cast<std::size_t>(keySize);
  if (input.Length() + kOAEPOverhead >= size) throw RSAEncryptInputTooLong();
  if (output.Length() < size) throw RSAEncryptOutputTooShort();
  AutoPKeyContext context(Crypto::EVP_PKEY_CTX_new(key, nullptr));
  std::size_t written = size;
  if (!context || Crypto::EVP_PKEY_encrypt_init(context.get()) <= 0 ||
      Crypto::EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) <= 0 ||
      Crypto::EVP_PKEY_encrypt(context.get(), output.begin, &written, input.begin, input.Length()) <= 0)
    throw RSA_public_encrypt_failed();
  output.begin += written;
}
