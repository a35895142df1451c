#include "Shared/Store/ClientSettings/RelayURL.h"

#include "Shared/Portable/Net/URLBuilder.h"
#include "Shared/Portable/Net/URLInfo.h"

#include <gtest/gtest.h>

namespace {

std::string Relay(const char* address, const char* base) {
  return MakeRelayURL(UTF8Ref(std::string_view(address)), URLInfo(UTF8Ref(std::string_view(base)))).ToStdString();
}

}  // namespace

TEST(RelayURLTest, TakesWhatTheAddressLacksFromTheBase) {
  const struct {
    const char* address;
    const char* expected;
  } cases[] = {
      {"relay.example", "http://relay.example:8444/mirror/files/"},
      {"relay.example:8080", "http://relay.example:8080/mirror/files/"},
      {":8080", "http://base.example:8080/mirror/files/"},
      {"10.1.2.3", "http://10.1.2.3:8444/mirror/files/"},
      {"fe80::1", "http://[fe80::1]:8444/mirror/files/"},
      {"[fe80::1]:81", "http://[fe80::1]:81/mirror/files/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Relay(c.address, "https://base.example:8444/mirror/files/"), c.expected) << c.address;
}

TEST(RelayURLTest, ABaseWithoutANeededPartFails) {
  EXPECT_THROW(Relay("relay", "http://base.example/path"), NoPortError);
  EXPECT_EQ(Relay("relay:80", "http://base.example/path"), "http://relay:80/path");
  EXPECT_THROW(Relay("relay:80", "http://base.example:80"), NoPathError);
  EXPECT_THROW(Relay("us\xc3\xa9r@relay:80", "http://base.example:80/"), URLEncodedDataNonAscii);
}
