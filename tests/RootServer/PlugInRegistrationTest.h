// Tests of the main server's plug-in registration: a settings hive whose
// storage folder (where the masthead plug-in looks for the action site's
// masthead) lies in the test's own folder, a gather state that knows no site,
// and an empty registry.
#pragma once

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/GatherState.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <string>

class PlugInRegistrationTest : public TemporaryHive {
protected:
  static bool WriteStoragePath(const std::string& path) {
    ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("GlobalOptions"),
                        UTF8Ref("StoragePath"), UTF8Ref())
        .Write(UTF8Ref(path));
    return true;
  }

  const bool storagePathWritten_ = WriteStoragePath(directory_.Join("storage"));
  const FileLocation inbox_ = directory_.Location("inbox");
  GatherOptionsManager options_;
  URLToGatherIDMap urlToGatherID_{inbox_};
  GatherState gatherState_{inbox_, options_, urlToGatherID_};
  HTTPPlugInRegistry registry_;
};
