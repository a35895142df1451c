#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLError.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A queue of packed codes with the reason texts a library would give them.
class FakeErrorQueue final : public OpenSSLErrorQueue {
public:
  std::deque<unsigned long> codes;
  std::map<unsigned long, std::string> reasons;

  unsigned long TakeOldest() override {
    if (codes.empty()) return 0;
    unsigned long code = codes.front();
    codes.pop_front();
    return code;
  }
  unsigned long PeekOldest() override { return codes.empty() ? 0 : codes.front(); }
  const char* ReasonString(unsigned long code) override {
    auto it = reasons.find(code);
    return it == reasons.end() ? nullptr : it->second.c_str();
  }
};

constexpr unsigned long Pack(unsigned long library, unsigned long reason) { return (library << 23) | reason; }

class OpenSSLErrorTest : public ::testing::Test {
protected:
  FakeErrorQueue queue_;
  ScopedOpenSSLErrorQueue standIn_{queue_};
};

TEST_F(OpenSSLErrorTest, TextJoinsQueuedReasonsInOrderThenClassName) {
  queue_.codes = {Pack(9, 108), Pack(6, 104), Pack(13, 142)};
  queue_.reasons = {{Pack(9, 108), "no start line"}, {Pack(6, 104), "bad decrypt"}, {Pack(13, 142), "nested asn1 error"}};
  PEMReadX509Failed error;
  EXPECT_STREQ(error.what(), "no start line; bad decrypt; nested asn1 error (class PEMReadX509Failed)");
  EXPECT_TRUE(queue_.codes.empty());
  EXPECT_EQ(error.GetMessage().ToStdString(), error.what());

  // The text is read once: errors queued later belong to the next failure.
  queue_.codes = {Pack(9, 108)};
  EXPECT_STREQ(error.what(), "no start line; bad decrypt; nested asn1 error (class PEMReadX509Failed)");
  EXPECT_EQ(queue_.codes.size(), 1u);
}

TEST_F(OpenSSLErrorTest, EmptyQueueGivesTheClassName) {
  SignX509_Failed error;
  EXPECT_STREQ(error.what(), "class SignX509_Failed");
  EXPECT_EQ(error.GetMessage().ToStdString(), "class SignX509_Failed");
}

TEST_F(OpenSSLErrorTest, CodeWithoutReasonStringGetsPlaceholder) {
  queue_.codes = {Pack(6, 999), Pack(9, 108)};
  queue_.reasons = {{Pack(9, 108), "no start line"}};
  BIOReadFailed error;
  EXPECT_EQ(std::string(error.what()),
            "Error reason string is null, code = " + std::to_string(Pack(6, 999)) + ".\n; no start line (class BIOReadFailed)");
}

TEST_F(OpenSSLErrorTest, CopyCarriesTextAlreadyReadAndCopyBeforeReadingReadsAgain) {
  queue_.codes = {Pack(33, 100)};
  queue_.reasons = {{Pack(33, 100), "first"}, {Pack(33, 101), "second"}};
  PKCS7SignatureVerifyFailed read;
  read.what();
  PKCS7SignatureVerifyFailed fresh;
  PKCS7SignatureVerifyFailed readCopy(read);
  PKCS7SignatureVerifyFailed freshCopy(fresh);
  queue_.codes = {Pack(33, 101)};
  EXPECT_STREQ(readCopy.what(), "first (class PKCS7SignatureVerifyFailed)");
  EXPECT_STREQ(freshCopy.what(), "second (class PKCS7SignatureVerifyFailed)");
  EXPECT_STREQ(fresh.what(), "class PKCS7SignatureVerifyFailed");
}

TEST_F(OpenSSLErrorTest, HandlersOfBasesCatchDerivedClasses) {
  try {
    throw DisabledForFIPSReadFailed();
  } catch (const ReadPrivateKeyFailed& caught) {
    EXPECT_STREQ(caught.what(), "class DisabledForFIPSReadFailed");
  }
  EXPECT_THROW(throw SSL_read_Failed(), OpenSSLError);
  EXPECT_THROW(throw CreateX509Failed(), DebuggableException);
  // Siblings stay apart.
  EXPECT_FALSE((std::is_base_of_v<ReadPrivateKeyFailed, WritePrivateKeyFailed>));
}

TEST(OpenSSLErrorCodeTest, LibraryAndReasonFromPackedCode) {
  struct Case {
    unsigned long code;
    int library;
    int reason;
  };
  const std::vector<Case> cases = {
      {Pack(6, 163), 6, 163},
      {Pack(9, 0x7FFFFF), 9, 0x7FFFFF},
      {Pack(0xFF, 1), 0xFF, 1},
      {0x80000000UL | 104, 2, 104},  // an errno value (ECONNRESET) carried as a system error
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenSSLErrorLibrary(c.code), c.library) << c.code;
    EXPECT_EQ(OpenSSLErrorReason(c.code), c.reason) << c.code;
  }
}

TEST_F(OpenSSLErrorTest, ReadingAPrivateKeyTellsFIPSRefusalApart) {
  struct Case {
    std::vector<unsigned long> queued;
    bool fips;
  };
  const unsigned long unsupported = 0x80000 | 268;
  const std::vector<Case> cases = {
      {{Pack(6, unsupported), Pack(9, 108)}, true},   // the oldest error decides
      {{Pack(9, 108), Pack(6, unsupported)}, false},
      {{Pack(6, 163)}, false},                         // an invalid key is not a FIPS refusal
      {{Pack(9, unsupported)}, false},                 // unsupported outside the EVP library
      {{0x80000000UL | Pack(6, unsupported)}, false},  // a system error
      {{}, false},
  };
  for (const Case& c : cases) {
    queue_.codes.assign(c.queued.begin(), c.queued.end());
    try {
      ThrowReadPrivateKeyFailed();
    } catch (const DisabledForFIPSReadFailed&) {
      EXPECT_TRUE(c.fips);
    } catch (const ReadPrivateKeyFailed&) {
      EXPECT_FALSE(c.fips);
    }
    EXPECT_EQ(queue_.codes.size(), c.queued.size()) << "the queue is left for the text";
  }
}

}  // namespace
