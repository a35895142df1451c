#include "Shared/Portable/Net/HTTPBodySizeLimit.h"

#include "Shared/Portable/Settings/ConfigurationNumber.h"

std::uint64_t GetHTTPBodySizeLimit() {
  static const std::uint64_t limit = std::uint64_t{ConfigurationNumber(ConfigurationScope::ClientSetting, "ORVRelay",
                                                                       "HTTPServer", "BodySizeLimit", 100)
                                                       .Value()} *
                                     1048576u;
  return limit;
}
