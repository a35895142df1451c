#include "Shared/Portable/Zendrel/OpenSSL/PipelineBIO.h"

#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>

#include <stdexcept>
#include <string>

namespace {

class PipelineBIOTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

// Hands out its bytes two at a time, so the library sees short reads.
class TrickleReader : public ConstDataReader {
public:
  using ConstDataReader::ConstDataReader;
  void ReadSome(MutableData& range) override {
    MutableData small(range.begin, range.Length() < 2 ? range.Length() : 2);
    ConstDataReader::ReadSome(small);
    range.begin = small.begin;
  }
};

class FailingReader : public DataReader {
public:
  void Rewind() override {}
  bool AtEnd() override { return false; }
  void ReadSome(MutableData&) override { throw NoMoreData(); }
};

class FailingReceiver : public DataReceiver {
public:
  void Start() override {}
  void Receive(ConstData) override { throw std::runtime_error("disk full"); }
  void End() override {}
};

TEST_F(PipelineBIOTest, ReaderBIOReadsTheWholeStreamThenReportsItsEnd) {
  const std::string text = "hello, world";
  TrickleReader reader{ConstData(text)};
  AutoBIO bio = NewDataReaderBIO(reader);
  EXPECT_EQ(Crypto::BIO_ctrl(bio.get(), BIO_CTRL_EOF, 0, nullptr), 0);
  EXPECT_EQ(Crypto::BIO_ctrl(bio.get(), BIO_CTRL_PENDING, 0, nullptr), 1);
  std::string read;
  while (Crypto::BIO_ctrl(bio.get(), BIO_CTRL_EOF, 0, nullptr) == 0) {
    char buffer[16];
    MutableData range(buffer, sizeof buffer);
    BIORead(bio.get(), range);
    read.append(buffer, reinterpret_cast<char*>(range.begin));
  }
  EXPECT_EQ(read, text);
  EXPECT_EQ(Crypto::BIO_ctrl(bio.get(), BIO_CTRL_PENDING, 0, nullptr), 0);
  EXPECT_EQ(Crypto::BIO_ctrl(bio.get(), BIO_CTRL_FLUSH, 0, nullptr), 0);
}

TEST_F(PipelineBIOTest, ReaderBIOOverAnEmptyReaderIsAtItsEndAtOnce) {
  ConstDataReader reader{ConstData()};
  AutoBIO bio = NewDataReaderBIO(reader);
  EXPECT_EQ(Crypto::BIO_ctrl(bio.get(), BIO_CTRL_EOF, 0, nullptr), 1);
  char buffer[8];
  EXPECT_EQ(Crypto::BIO_read(bio.get(), buffer, sizeof buffer), 0);
  MutableData range(buffer, sizeof buffer);
  EXPECT_THROW(BIORead(bio.get(), range), BIOReadFailed);
}

TEST_F(PipelineBIOTest, ReaderFailureFailsTheLibraryCallAboveIt) {
  FailingReader reader;
  AutoBIO bio = NewDataReaderBIO(reader);
  char buffer[8];
  EXPECT_EQ(Crypto::BIO_read(bio.get(), buffer, sizeof buffer), -1);
  // Through a digest filter in front of it.
  AutoBIOChain chain = PushBIO(NewDigestBIO(Crypto::EVP_sha256()), std::move(bio));
  MutableData range(buffer, sizeof buffer);
  EXPECT_THROW(BIORead(chain.get(), range), BIOReadFailed);
}

TEST_F(PipelineBIOTest, WriterBIOWritesIntoTheReceiverWithoutStartingOrEndingIt) {
  std::string target = "kept";
  StringReceiver receiver(target);
  AutoBIO bio = NewDataWriterBIO(receiver);
  BIOWrite(bio.get(), ConstData(std::string_view("-abc")));
  EXPECT_EQ(Crypto::BIO_puts(bio.get(), "-de"), 3);
  FlushBIO(bio.get());
  EXPECT_EQ(target, "kept-abc-de");
  EXPECT_EQ(Crypto::BIO_ctrl(bio.get(), BIO_CTRL_EOF, 0, nullptr), 0);
}

TEST_F(PipelineBIOTest, ReceiverFailureBecomesTheLibrarysFailure) {
  FailingReceiver receiver;
  AutoBIO bio = NewDataWriterBIO(receiver);
  EXPECT_EQ(Crypto::BIO_puts(bio.get(), "x"), -1);
  EXPECT_THROW(BIOWrite(bio.get(), ConstData(std::string_view("abc"))), BIOWriteFailed);
}

TEST_F(PipelineBIOTest, DigestInFrontOfAWriterPassesTheBytesOn) {
  std::string target;
  StringReceiver receiver(target);
  receiver.Start();
  AutoBIOChain chain = PushBIO(NewDigestBIO(Crypto::EVP_sha1()), NewDataWriterBIO(receiver));
  BIOWrite(chain.get(), ConstData(std::string_view("abc")));
  FlushBIO(chain.get());
  receiver.End();
  EXPECT_EQ(target, "abc");
  unsigned char digest[64];
  ASSERT_EQ(Crypto::BIO_gets(chain.get(), reinterpret_cast<char*>(digest), sizeof digest), 20);
  EXPECT_EQ(digest[0], 0xa9);
  EXPECT_EQ(digest[19], 0x9d);
}

}  // namespace
