#include "RootServer/RegisterRelayPlugIns.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/GatherState.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "RootServer/MastheadPlugin.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

namespace {

class RegisterRelayPlugInsTest : public TemporaryHive {};

TEST_F(RegisterRelayPlugInsTest, RegistersTheSharedPlugInsThatExistAndNoStandIns) {
  ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("GlobalOptions"),
                      UTF8Ref("StoragePath"), UTF8Ref(""))
      .Write(UTF8Ref(directory_.Path()));
  const FileLocation inbox = directory_.Location("inbox");
  GatherOptionsManager options;
  URLToGatherIDMap urlToGatherID(inbox);
  GatherState gatherState(inbox, options, urlToGatherID);
  HTTPPlugInRegistry registry;
  RegisterRelayPlugIns(registry, gatherState);

  HTTPPlugIn* const masthead = registry.Find(UTF8Ref("masthead"));
  EXPECT_NE(dynamic_cast<MastheadPlugin*>(masthead), nullptr);
  EXPECT_EQ(registry.Find(UTF8Ref("masthead/masthead.aqdm")), masthead);
  for (const char* path : {"ClientRegister", "ORVGatherMirror", "PostResults", "DownloadRequest", "ORVMirrorRequest",
                           "mailbox-request", "notify", "relay-status", "RelayDiagnostics", "ruzozed"})
    EXPECT_EQ(registry.Find(UTF8Ref(std::string_view(path))), nullptr) << path;
}

}  // namespace
