#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Decryptor.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"
#include "Shared/Portable/Zendrel/OpenSSL/DERElementReader.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Encryptor.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7EnvelopedData.h"
#include "Shared/Portable/Zendrel/OpenSSL/PipelineBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Types and constants only.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>

#include <algorithm>
#include <cstring>

// The library's reader BIO turns a failure of the source into a short read,
// after which the cipher may end the content cleanly at a block boundary;
// this records that the source failed so a cut stream is never taken as whole.
class PKCS7Decryptor::GuardedSource : public DataReader {
public:
  explicit GuardedSource(DataReader& inner) : inner_(inner) {}

  bool Failed() const noexcept { return failed_; }

  void Rewind() override {}
  bool AtEnd() override {
    try {
      return inner_.AtEnd();
    } catch (...) {
      failed_ = true;
      throw;
    }
  }
  void ReadSome(MutableData& range) override {
    try {
      inner_.ReadSome(range);
    } catch (...) {
      failed_ = true;
      throw;
    }
  }

private:
  DataReader& inner_;
  bool failed_ = false;
};

namespace {

void Expect(DataReader& source, std::uint8_t first, std::uint8_t second) {
  std::uint8_t bytes[2] = {};
  source.Read(MutableData(bytes, 1));
  if (bytes[0] != first) throw FormatError();
  source.Read(MutableData(bytes + 1, 1));
  if (bytes[1] != second) throw FormatError();
}

struct ASN1ObjectDeleter {
  void operator()(ASN1_OBJECT* object) const noexcept {
    if (object != nullptr) Crypto::ASN1_OBJECT_free(object);
  }
};

const CertificateAndKey* ChooseKey(const PKCS7_ENVELOPE* envelope, const std::vector<CertificateAndKey>& keys) {
  const auto* recipients = reinterpret_cast<const stack_st*>(envelope->recipientinfo);
  const int count = recipients == nullptr ? 0 : Crypto::OPENSSL_sk_num(recipients);
  for (int i = 0; i < count; ++i) {
    const auto* info = static_cast<const PKCS7_RECIP_INFO*>(Crypto::OPENSSL_sk_value(recipients, i));
    if (info == nullptr || info->issuer_and_serial == nullptr) continue;
    for (const CertificateAndKey& key : keys) {
      if (!key.certificate || !key.key) continue;
      if (Crypto::X509_NAME_cmp(info->issuer_and_serial->issuer, Crypto::X509_get_issuer_name(key.certificate.get())) ==
              0 &&
          Crypto::ASN1_INTEGER_cmp(info->issuer_and_serial->serial,
                                   Crypto::X509_get_serialNumber(key.certificate.get())) == 0)
        return &key;
    }
  }
  return nullptr;
}

[[noreturn]] void ThrowDecryptionFailed() {
  // The library's reasons would tell a padding failure from others.
  Crypto::ERR_clear_error();
  throw PKCS7DecryptionFailed();
}

}  // namespace

PKCS7Decryptor::PKCS7Decryptor() = default;
PKCS7Decryptor::~PKCS7Decryptor() = default;

void PKCS7Decryptor::Open(DataReader& source, const std::vector<CertificateAndKey>& keys) {
  std::uint8_t magic[sizeof kEncryptedFileMagic] = {};
  source.Read(MutableData(magic, sizeof magic));
  if (std::memcmp(magic, kEncryptedFileMagic, sizeof magic) != 0) throw FormatError();
  Begin(source, keys);
}

void PKCS7Decryptor::Begin(DataReader& source, const std::vector<CertificateAndKey>& keys) {
  chain_.reset();
  guarded_.reset();
  decoder_.reset();
  lookAheadPending_ = false;
  finished_ = false;
  source_ = &source;

  AutoPKCS7 p7 = NewPKCS7();
  Expect(source, 0x30, 0x80);
  ASN1_OBJECT* typeRead = nullptr;
  try {
    ReadObjectIdentifier(source, typeRead);
  } catch (...) {
    ASN1ObjectDeleter()(typeRead);
    throw;
  }
  const std::unique_ptr<ASN1_OBJECT, ASN1ObjectDeleter> type(typeRead);
  if (Crypto::OBJ_obj2nid(type.get()) != NID_pkcs7_enveloped) throw FormatError();
  SetPKCS7Type(p7.get(), NID_pkcs7_enveloped);
  Expect(source, 0xA0, 0x80);
  Expect(source, 0x30, 0x80);
  PKCS7_ENVELOPE* envelope = p7->d.enveloped;
  ReadASN1Integer(source, envelope->version);
  ReadRecipientInfoSet(source, envelope->recipientinfo);
  Expect(source, 0x30, 0x80);
  ReadObjectIdentifier(source, envelope->enc_data->content_type);
  ReadAlgorithmIdentifier(source, envelope->enc_data->algorithm);

  const CertificateAndKey* chosen = ChooseKey(envelope, keys);
  if (chosen == nullptr) throw NoMatchingRecipient();

  decoder_.emplace(source);
  guarded_ = std::make_unique<GuardedSource>(*decoder_);
  try {
    chain_ = PKCS7DataDecode(p7.get(), chosen->key.get(), NewDataReaderBIO(*guarded_), chosen->certificate.get());
  } catch (const PKCS7DataDecodeFailed&) {
    ThrowDecryptionFailed();
  }
}

void PKCS7Decryptor::Finish() {
  finished_ = true;
  const bool cipherOK = Crypto::BIO_ctrl(chain_.get(), BIO_C_GET_CIPHER_STATUS, 0, nullptr) == 1;
  if (guarded_->Failed() || !cipherOK || !decoder_->AtEnd()) ThrowDecryptionFailed();
  chain_.reset();
  // The closing octets of the encrypted-content info, the enveloped data,
  // the explicit content and the content info.
  for (int i = 0; i < 4; ++i) Expect(*source_, 0x00, 0x00);
}

bool PKCS7Decryptor::AtEnd() {
  if (lookAheadPending_) return false;
  if (finished_) return true;
  ORV_REQUIRE(chain_);
  const int read = Crypto::BIO_read(chain_.get(), &lookAhead_, 1);
  if (read >= 1) {
    lookAheadPending_ = true;
    return false;
  }
  Finish();
  return true;
}

void PKCS7Decryptor::ReadSome(MutableData& range) {
  if (range.Empty()) return;
  if (lookAheadPending_) {
    *range.begin++ = lookAhead_;
    lookAheadPending_ = false;
  }
  if (!range.Empty() && !finished_) {
    ORV_REQUIRE(chain_);
    const int wanted = static_cast<int>(std::min<std::size_t>(range.Length(), 1 << 30));
    const int read = Crypto::BIO_read(chain_.get(), range.begin, wanted);
    if (read > 0) {
      range.begin += read;
    } else {
      Finish();
      return;
    }
  }
  AtEnd();
}
