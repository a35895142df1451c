#include "RootServer/RESTAPIServerConfiguration.h"

#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

namespace {

// The record is read from the hive named by the environment at the first
// call and then kept: a later change of the setting is not seen.
TEST(RESTAPIServerConfiguration, ReadOnceOnFirstUseFromTheHiveOfTheEnvironment) {
  TemporaryDirectory directory;
  const ScopedEnvironmentVariable hive("ORV_REGISTRY", directory.Join("registry.db"));
  ConfigurationNumber(ConfigurationScope::ClientSetting, "RESTAPI", "HTTPServer", "PortNumber", 0).Write(8443);

  HTTPServerConfiguration& configuration = RESTAPIServerConfiguration();
  EXPECT_EQ(configuration.port, 8443);
  EXPECT_EQ(configuration.maxConnections, HTTPServerConfiguration(UTF8Ref("Unconfigured")).maxConnections);

  ConfigurationNumber(ConfigurationScope::ClientSetting, "RESTAPI", "HTTPServer", "PortNumber", 0).Write(9443);
  EXPECT_EQ(&RESTAPIServerConfiguration(), &configuration);
  EXPECT_EQ(RESTAPIServerConfiguration().port, 8443);
}

}  // namespace
