#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <openssl/bio.h>

#include <climits>
#include <utility>

namespace {

// The library counts in int: larger ranges go in pieces.
int ChunkLength(std::size_t length) noexcept { return length > INT_MAX ? INT_MAX : static_cast<int>(length); }

}  // namespace

void FreeBIO(bio_st* bio) noexcept {
  if (bio != nullptr) Crypto::BIO_free(bio);
}

void FreeBIOChain(bio_st* chain) noexcept {
  while (chain != nullptr) {
    bio_st* next = Crypto::BIO_pop(chain);
    Crypto::BIO_free(chain);
    chain = next;
  }
}

AutoBIO NewBIO(const bio_method_st* method) {
  AutoBIO bio(Crypto::BIO_new(method));
  if (!bio) throw NewBIOFailed();
  return bio;
}

AutoBIO NewMemoryBIO(ConstData bytes) {
  if (bytes.Length() > INT_MAX) throw NewBIOFailed();
  AutoBIO bio(Crypto::BIO_new_mem_buf(bytes.begin, static_cast<int>(bytes.Length())));
  if (!bio) throw NewBIOFailed();
  return bio;
}

AutoBIO NewDigestBIO(const evp_md_st* digest) {
  AutoBIO bio = NewBIO(Crypto::BIO_f_md());
  if (Crypto::BIO_ctrl(bio.get(), BIO_C_SET_MD, 0, const_cast<evp_md_st*>(digest)) <= 0) throw NewDigestBIOFailed();
  return bio;
}

void BIORead(bio_st* bio, MutableData& range) {
  if (range.Empty()) return;
  const int count = Crypto::BIO_read(bio, range.begin, ChunkLength(range.Length()));
  if (count <= 0) throw BIOReadFailed();
  range.begin += count;
}

void BIOWrite(bio_st* bio, ConstData range) {
  while (!range.Empty()) {
    const int written = Crypto::BIO_write(bio, range.begin, ChunkLength(range.Length()));
    if (written <= 0) throw BIOWriteFailed();
    range.begin += written;
  }
}

void FlushBIO(bio_st* bio) {
  if (Crypto::BIO_ctrl(bio, BIO_CTRL_FLUSH, 0, nullptr) <= 0) throw FlushBIOFailed();
}

AutoBIOChain PushBIO(AutoBIOChain chain, AutoBIO bio) {
  Crypto::BIO_push(chain.get(), bio.release());
  return chain;
}

AutoBIOChain PushBIO(AutoBIO front, AutoBIO bio) { return PushBIO(AutoBIOChain(front.release()), std::move(bio)); }
