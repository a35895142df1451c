#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>

#include <string>

namespace {

class AutoBIOTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

TEST_F(AutoBIOTest, MemoryBIOReadsAtMostOnceAndFailsAtTheEnd) {
  const std::string text = "0123456789";
  AutoBIO bio = NewMemoryBIO(ConstData(text));
  char buffer[4];
  MutableData range(buffer, sizeof buffer);
  BIORead(bio.get(), range);
  EXPECT_EQ(range.begin, reinterpret_cast<std::uint8_t*>(buffer) + 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");

  char rest[32];
  MutableData large(rest, sizeof rest);
  BIORead(bio.get(), large);  // a short read: only what is left
  EXPECT_EQ(std::string(rest, reinterpret_cast<char*>(large.begin)), "456789");

  MutableData empty;
  EXPECT_NO_THROW(BIORead(bio.get(), empty));
  MutableData more(rest, sizeof rest);
  EXPECT_THROW(BIORead(bio.get(), more), BIOReadFailed);
  EXPECT_EQ(more.begin, reinterpret_cast<std::uint8_t*>(rest));
}

TEST_F(AutoBIOTest, EmptyRangesMakeNoCall) {
  // A null BIO would fail any call into the library.
  EXPECT_NO_THROW(BIOWrite(nullptr, ConstData()));
  MutableData empty;
  EXPECT_NO_THROW(BIORead(nullptr, empty));
  EXPECT_THROW(BIOWrite(nullptr, ConstData(std::string_view("x"))), BIOWriteFailed);
}

TEST_F(AutoBIOTest, ReadOnlyMemoryBIORefusesWrites) {
  const std::string text = "abc";
  AutoBIO bio = NewMemoryBIO(ConstData(text));
  EXPECT_THROW(BIOWrite(bio.get(), ConstData(std::string_view("x"))), BIOWriteFailed);
}

TEST_F(AutoBIOTest, DigestBIONeedsADigest) {
  EXPECT_THROW(NewDigestBIO(nullptr), NewDigestBIOFailed);
  EXPECT_NO_THROW(NewDigestBIO(Crypto::EVP_sha256()));
}

TEST_F(AutoBIOTest, ChainPassesDataThroughTheDigestAndFlushes) {
  AutoBIOChain chain = PushBIO(NewDigestBIO(Crypto::EVP_sha1()), NewBIO(Crypto::BIO_s_null()));
  BIOWrite(chain.get(), ConstData(std::string_view("abc")));
  EXPECT_NO_THROW(FlushBIO(chain.get()));
  unsigned char digest[64];
  ASSERT_EQ(Crypto::BIO_gets(chain.get(), reinterpret_cast<char*>(digest), sizeof digest), 20);
  // SHA-1 of "abc".
  const unsigned char expected[] = {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                                    0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d};
  EXPECT_EQ(std::string(digest, digest + 20), std::string(expected, expected + 20));
}

TEST_F(AutoBIOTest, FreeingNothingDoesNothing) {
  EXPECT_NO_THROW(FreeBIO(nullptr));
  EXPECT_NO_THROW(FreeBIOChain(nullptr));
  AutoBIOChain chain = PushBIO(AutoBIOChain(NewBIO(Crypto::BIO_s_null()).release()), NewBIO(Crypto::BIO_s_null()));
  EXPECT_NE(chain.get(), nullptr);
  chain.reset();  // both links go
}

}  // namespace
