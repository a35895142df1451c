#include "RootServer/ProxyEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProxyEnvironmentTest, EntriesNamedLikeTheProxyVariableAreReportedWithoutCredentials) {
  const char* const environment[] = {
      "PATH=/usr/bin",
      "HTTP_PROXY=http://proxy.example:3128",
      "http_proxy=http://proxy.example:8080",
      "HTTP_PROXY_USER=someone",
      "HTTP_PROX=too short",
      "HTTPS_PROXY=http://other.example:3128",
      "NO_HTTP_PROXY=1",
      "Http_Proxy=http://alice:secret@proxy.example:3128",
      "HTTP_PROXY=alice:secret@proxy.example:3128",
      "HTTP_PROXY",
      nullptr,
  };
  EXPECT_EQ(ProxyEnvironmentEntries(environment),
            (std::vector<std::string>{"HTTP_PROXY=http://proxy.example:3128", "http_proxy=http://proxy.example:8080",
                                      "HTTP_PROXY_USER=someone", "Http_Proxy=http://proxy.example:3128",
                                      "HTTP_PROXY=proxy.example:3128", "HTTP_PROXY"}));
  const char* const none[] = {nullptr};
  EXPECT_TRUE(ProxyEnvironmentEntries(none).empty());
}

}  // namespace
