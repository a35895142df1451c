#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

namespace {

// The private server and the recording data sources of the server tests.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new PostgresTestEnvironment());

}  // namespace
