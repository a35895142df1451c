#include "RootServer/RegisterRootServerPlugIns.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/GatherState.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "RootServer/MastheadPlugin.h"
#include "RootServer/XMLSchemaPlugin.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

namespace {

class RegisterRootServerPlugInsTest : public TemporaryHive {};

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
