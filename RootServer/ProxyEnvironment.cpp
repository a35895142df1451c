#include "RootServer/ProxyEnvironment.h"

#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Zendrel/HTTP/ParentRelayConfiguration.h"

#include <unistd.h>

#include <string_view>

namespace {

constexpr std::string_view ProxyVariableName = "HTTP_PROXY";

bool NameStartsWithProxyVariable(std::string_view entry) {
  if (entry.size() < ProxyVariableName.size()) return false;
  for (std::size_t i = 0; i < ProxyVariableName.size(); ++i) {
    char unit = entry[i];
    if (unit >= 'a' && unit <= 'z') unit = static_cast<char>(unit - 'a' + 'A');
    if (unit != ProxyVariableName[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ProxyEnvironmentEntries(const char* const* environment) {
  std::vector<std::string> entries;
  for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (!NameStartsWithProxyVariable(text)) continue;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
      entries.emplace_back(text);
    } else {
      entries.push_back(std::string(text.substr(0, equals + 1)) +
                        ProxyServerWithoutCredentials(text.substr(equals + 1)));
    }
  }
  return entries;
}

void LogProxyEnvironmentEntries() {
  for (const std::string& entry : ProxyEnvironmentEntries(environ)) {
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "Found HTTP_PROXY environment variable: '" << UTF8Ref(entry) << "'";
  }
}
