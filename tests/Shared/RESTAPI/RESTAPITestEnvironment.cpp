#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

namespace {

// The private server of the REST API's tests.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new PostgresTestEnvironment());

}  // namespace
