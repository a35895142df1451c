#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"

#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

OpenSSLHashReceiver::OpenSSLHashReceiver(int nid) : digest_(DigestByNID(nid)) {}

void OpenSSLHashReceiver::Start() {
  chain_ = PushBIO(NewDigestBIO(digest_), NewBIO(Crypto::BIO_s_null()));
  computed_ = false;
}

void OpenSSLHashReceiver::Receive(ConstData range) {
  BIOWrite(chain_.get(), range);
  computed_ = false;
}

void OpenSSLHashReceiver::End() {
  FlushBIO(chain_.get());
  computed_ = false;
}

const OpenSSLHashValue& OpenSSLHashReceiver::Value() {
  if (computed_) return value_;
  value_ = OpenSSLHashValue();
  if (chain_) {
    char bytes[OpenSSLHashValue::MaximumLength];
    const int length = Crypto::BIO_gets(chain_.get(), bytes, sizeof bytes);
    value_ = length > 0 ? OpenSSLHashValue(ConstData(bytes, static_cast<std::size_t>(length)),
                                           Crypto::EVP_MD_get_type(digest_))
                        : OpenSSLHashValue(Crypto::EVP_MD_get_type(digest_));
  }
  computed_ = true;
  return value_;
}

OpenSSLHashValue HashFile(const FileLocation& location, const evp_md_st* digest, std::uint64_t offset) {
  WindowsPlatform::FileReadingPath path(location);
  FileReader reader(path, offset);
  OpenSSLHashReceiver receiver(digest);
  DataReader::CopyTo(reader, receiver);
  return receiver.Value();
}

OpenSSLHashValue HashData(ConstData bytes, const evp_md_st* digest) {
  OpenSSLHashReceiver receiver(digest);
  DataReceiver::ReceiveAll(receiver, bytes);
  return receiver.Value();
}
