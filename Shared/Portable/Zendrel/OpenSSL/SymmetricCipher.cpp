#include "Shared/Portable/Zendrel/OpenSSL/SymmetricCipher.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Zendrel/OpenSSL/PipelineBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"
#include "Shared/Portable/Zendrel/OpenSSL/RequireLibrarySuccess.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

namespace {

// Appends what it receives to a byte vector.
class VectorAppender : public DataReceiver {
public:
  explicit VectorAppender(std::vector<std::uint8_t>& target) : target_(target) {}
  void Start() override {}
  void Receive(ConstData range) override { target_.insert(target_.end(), range.begin, range.end); }
  void End() override {}

private:
  std::vector<std::uint8_t>& target_;
};

}  // namespace

SymmetricKey::SymmetricKey(const EVP_CIPHER* chosen)
    : cipher(chosen),
      key(RandomBytes(static_cast<std::size_t>(Crypto::EVP_CIPHER_get_key_length(chosen)))),
      iv(RandomBytes(static_cast<std::size_t>(Crypto::EVP_CIPHER_get_iv_length(chosen)))) {}

SymmetricCipher::SymmetricCipher(DataReceiver& next, const EVP_CIPHER* cipher, ConstData key, ConstData iv,
                                 bool decrypt)
    : next_(next), cipher_(cipher), key_(key.begin, key.end), iv_(iv.begin, iv.end), decrypt_(decrypt) {
  ORV_REQUIRE(key_.size() == static_cast<std::size_t>(Crypto::EVP_CIPHER_get_key_length(cipher)));
  ORV_REQUIRE(iv_.size() == static_cast<std::size_t>(Crypto::EVP_CIPHER_get_iv_length(cipher)));
}

void SymmetricCipher::Start() {
  chain_.reset();
  AutoBIO filter = NewBIO(Crypto::BIO_f_cipher());
  RequireLibrarySuccess(Crypto::BIO_set_cipher(filter.get(), cipher_, key_.data(),
                                               iv_.empty() ? nullptr : iv_.data(), decrypt_ ? 0 : 1));
  chain_ = PushBIO(std::move(filter), NewDataWriterBIO(next_));
  next_.Start();
}

void SymmetricCipher::Receive(ConstData range) { BIOWrite(chain_.get(), range); }

void SymmetricCipher::End() {
  FlushBIO(chain_.get());
  chain_.reset();
  next_.End();
}

std::vector<std::uint8_t> EncryptBytes(ConstData bytes, const SymmetricKey& key) {
  std::vector<std::uint8_t> encrypted;
  VectorAppender appender(encrypted);
  SymmetricCipher cipher(appender, key.cipher, ConstData(key.key.data(), key.key.size()),
                         ConstData(key.iv.data(), key.iv.size()), false);
  cipher.Start();
  cipher.Receive(bytes);
  cipher.End();
  return encrypted;
}
