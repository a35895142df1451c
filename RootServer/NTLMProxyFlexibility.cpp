#include "RootServer/NTLMProxyFlexibility.h"

#include "Shared/Portable/Settings/ConfigurationString.h"

#include <atomic>

namespace {

std::atomic<std::uint32_t> contextRequirements{NTLMStrictContextRequirements};

}  // namespace

std::uint32_t NTLMContextRequirementsForFlexibility(UTF8Ref flexibility) noexcept {
  return flexibility == UTF8Ref("0") ? NTLMStrictContextRequirements : NTLMContextConnection;
}

void ApplyNTLMProxyFlexibility() {
  const ConfigurationString flexibility(ConfigurationScope::CompanyKey, "Hestral Server", "Proxy",
                                        "NTLMProxyFlexibility", "0");
  contextRequirements.store(NTLMContextRequirementsForFlexibility(flexibility.Value()));
}

std::uint32_t NTLMProxyContextRequirements() noexcept { return contextRequirements.load(); }
