#include "RootServer/RootServerBanner.h"

#include "Shared/Portable/Formatting/FormatUString.h"

#include <sys/utsname.h>

#include <string>

AutoUString<UTF8> FormatRootServerBanner(UTF8Ref version, UTF8Ref builtFor, UTF8Ref runningOn) {
  return FormatUString("ORV Root Server version {version} built for {builtFor} running on {runningOn}, starting",
                       version, builtFor, runningOn);
}

UTF8Ref RootServerVersion() noexcept { return UTF8Ref(HESTRAL_VERSION); }

UTF8Ref RootServerBuiltFor() noexcept { return UTF8Ref(HESTRAL_BUILT_FOR); }

AutoUString<UTF8> RootServerRunningOn() {
  utsname system{};
  if (::uname(&system) != 0) return AutoUString<UTF8>(UTF8Ref("unknown system"));
  const std::string text = std::string(system.sysname) + " " + system.release + " " + system.machine;
  return AutoUString<UTF8>(UTF8Ref(text));
}
