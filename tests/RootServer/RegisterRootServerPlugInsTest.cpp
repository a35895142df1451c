#include "RootServer/RegisterRootServerPlugIns.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/GatherState.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "RootServer/MastheadPlugin.h"
#include "RootServer/RESTAPIServerConfiguration.h"
#include "RootServer/XMLSchemaPlugin.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

class RegisterRootServerPlugInsTest : public TemporaryHive {
protected:
  void TearDown() override { RESTAPIServerConfiguration().enabled = restAPIEnabled_; }

  static void SetPort(std::string_view application, std::uint32_t port) {
    ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref(application), UTF8Ref("HTTPServer"),
                        UTF8Ref("PortNumber"), 0)
        .Write(port);
  }

  const bool restAPIEnabled_ = RESTAPIServerConfiguration().enabled;
};

TEST_F(RegisterRootServerPlugInsTest, ConditionalPlugInsFollowAuthenticationPortsAndTheRESTAPISwitch) {
  SetPort("ORVRelay", 52311);
  const struct {
    const char* label;
    bool authenticating;
    std::uint32_t serverDataPort;  // 0: the main server's port
    std::uint32_t restAPIPort;
    bool restAPIEnabled;
    RootServerPlugInConditions expected;
  } cases[] = {
      {"all on the main server", false, 0, 0, true, {true, true, true}},
      {"authenticating", true, 0, 0, true, {false, true, true}},
      {"own ports", false, 52312, 52313, true, {true, false, false}},
      {"same port as the main server", false, 52311, 52311, true, {true, true, true}},
      {"REST API disabled", false, 0, 0, false, {true, true, false}},
      {"REST API disabled on its own port", true, 0, 52313, false, {false, true, false}},
  };
  for (const auto& c : cases) {
    SetPort("ServerData", c.serverDataPort == 0 ? 52311 : c.serverDataPort);
    SetPort("RESTAPI", c.restAPIPort == 0 ? 52311 : c.restAPIPort);
    RESTAPIServerConfiguration().enabled = c.restAPIEnabled;
    const RootServerPlugInConditions conditions = GetRootServerPlugInConditions(c.authenticating);
    EXPECT_EQ(conditions.externalSiteData, c.expected.externalSiteData) << c.label;
    EXPECT_EQ(conditions.serverData, c.expected.serverData) << c.label;
    EXPECT_EQ(conditions.restAPI, c.expected.restAPI) << c.label;
  }
}

TEST_F(RegisterRootServerPlugInsTest, RegistersTheRootServersOwnPlugInsAndThenTheSharedOnes) {
  // The masthead plug-in finds the action site's masthead in the storage folder.
  ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("GlobalOptions"),
                      UTF8Ref("StoragePath"), UTF8Ref())
      .Write(UTF8Ref(directory_.Join("storage")));
  const FileLocation inbox = directory_.Location("inbox");
  GatherOptionsManager options;
  URLToGatherIDMap urlToGatherID(inbox);
  GatherState gatherState(inbox, options, urlToGatherID);
  HTTPPlugInRegistry registry;
  RegisterRootServerPlugIns(registry, gatherState);

  EXPECT_NE(dynamic_cast<XMLSchemaPlugin*>(registry.Find(UTF8Ref("XMLSchema/ORV.xsd"))), nullptr);
  EXPECT_NE(dynamic_cast<MastheadPlugin*>(registry.Find(UTF8Ref("masthead"))), nullptr);
}

}  // namespace
