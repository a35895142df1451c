#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Encryptor.h"

#include "Shared/Portable/Zendrel/OpenSSL/DERElementReader.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7EnvelopedData.h"
#include "Shared/Portable/Zendrel/OpenSSL/PipelineBIO.h"

// Types only.
#include <openssl/objects.h>
#include <openssl/pkcs7.h>

namespace {

constexpr std::uint8_t kIndefiniteSequence[] = {0x30, 0x80};
constexpr std::uint8_t kIndefiniteExplicitContent[] = {0xA0, 0x80};
constexpr std::uint8_t kEndOfContents[] = {0x00, 0x00};

}  // namespace

void PKCS7Encryptor::SetUp(const X509Stack* recipients, const EVP_CIPHER* cipher, DataReceiver& downstream) {
  recipients_.emplace(recipients);
  cipher_ = cipher;
  downstream_ = &downstream;
}

void PKCS7Encryptor::Send(ConstData bytes) { downstream_->Receive(bytes); }

void PKCS7Encryptor::SendDER(const std::vector<std::uint8_t>& der) { Send(ConstData(der.data(), der.size())); }

void PKCS7Encryptor::Start() {
  chain_.reset();
  encoder_.reset();
  p7_ = NewPKCS7();
  SetPKCS7Type(p7_.get(), NID_pkcs7_enveloped);
  SetPKCS7Cipher(p7_.get(), cipher_);
  for (int i = 0; i < recipients_->Count(); ++i) AddPKCS7Recipient(p7_.get(), recipients_->At(i).get());

  appender_.SetTarget(*downstream_);
  encoder_.emplace(appender_, MutableData(segment_.data(), segment_.size()));
  chain_ = PKCS7DataInit(p7_.get(), NewDataWriterBIO(*encoder_));

  const PKCS7_ENVELOPE* envelope = p7_->d.enveloped;
  downstream_->Start();
  Send(ConstData(kIndefiniteSequence, sizeof kIndefiniteSequence));
  SendDER(EncodeObjectIdentifier(p7_->type));
  Send(ConstData(kIndefiniteExplicitContent, sizeof kIndefiniteExplicitContent));
  Send(ConstData(kIndefiniteSequence, sizeof kIndefiniteSequence));
  SendDER(EncodeASN1Integer(envelope->version));
  SendDER(EncodeRecipientInfoSet(envelope->recipientinfo));
  Send(ConstData(kIndefiniteSequence, sizeof kIndefiniteSequence));
  SendDER(EncodeObjectIdentifier(envelope->enc_data->content_type));
  SendDER(EncodeAlgorithmIdentifier(envelope->enc_data->algorithm));
  encoder_->Start();
}

void PKCS7Encryptor::Receive(ConstData range) { BIOWrite(chain_.get(), range); }

void PKCS7Encryptor::End() {
  // The flush encrypts the last, padded block.
  FlushBIO(chain_.get());
  encoder_->End();
  for (int i = 0; i < 4; ++i) Send(ConstData(kEndOfContents, sizeof kEndOfContents));
  chain_.reset();
  p7_.reset();
  downstream_->End();
}

void EncryptedFileWriter::Open(DataReceiver& sink, X509* recipient, const EVP_CIPHER* cipher) {
  sink_ = &sink;
  recipients_.emplace();
  recipients_->Push(recipient);
  appender_.SetTarget(sink);
  encryptor_.SetUp(recipients_->Get(), cipher, appender_);
}

void EncryptedFileWriter::Start() {
  sink_->Start();
  sink_->Receive(ConstData(kEncryptedFileMagic, sizeof kEncryptedFileMagic));
  encryptor_.Start();
}

void EncryptedFileWriter::Receive(ConstData range) { encryptor_.Receive(range); }

void EncryptedFileWriter::End() {
  encryptor_.End();
  sink_->End();
}
