#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"

#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Zendrel/HTTP/ProgressReceiver.h"

namespace {

Interruptor& NeverInterrupting() noexcept {
  static Interruptor instance;
  return instance;
}

}  // namespace

HTTPRequestOptions::HTTPRequestOptions()
    : connectTimeout(
          static_cast<std::int64_t>(
              ConfigurationNumber(ConfigurationScope::ClientSetting, "HTTPRequestSender", "Connect", "TimeoutSeconds", 10)
                  .Value()) *
          1'000'000),
      interruptor(&NeverInterrupting()),
      progressReceiver(&GetIgnoreProgressReceiver()) {}
