// The line the root server logs when it starts, naming its version, the
// system it was built for and the one it runs on. The version and the
// built-for text are fixed when the program is built.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

// "ORV Root Server version {version} built for {builtFor} running on
// {runningOn}, starting".
AutoUString<UTF8> FormatRootServerBanner(UTF8Ref version, UTF8Ref builtFor, UTF8Ref runningOn);

// The product version, four dot-separated numbers.
UTF8Ref RootServerVersion() noexcept;
// The build's system, its release and processor: "Linux 6.1.0-18-amd64 x86_64".
UTF8Ref RootServerBuiltFor() noexcept;
// The same of the running system, from uname: "Linux 6.1.0-18-amd64 x86_64".
AutoUString<UTF8> RootServerRunningOn();
