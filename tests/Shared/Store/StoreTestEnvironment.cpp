#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

namespace {

// The private server and the recording data sources of the store tests.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new PostgresTestEnvironment());

// Own-site content items digest their stored fields when they are read.
class CryptoEnvironment : public ::testing::Environment {
public:
  void SetUp() override { InitializeOpenSSL(false); }
};
const auto* const crypto = ::testing::AddGlobalTestEnvironment(new CryptoEnvironment());

}  // namespace
