#include "Shared/Portable/Net/RelayProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace {

const std::string_view HeaderNames[] = {
    ItClientHeaderPrefix,       DeploymentSerialNumberHeader, RegisterSignatureHeader,
    RegisterMacListHeader,      RegisterHardwareInfoHeader,   RegisterHardwareTypeHeader,
    GetComputerIDResultHeader,  IsDescendantResultHeader,     CommandRegisterHeader,
    CommandForceRefreshHeader,  CommandResendReportHeader,    CommandHasSiteVersionHeader,
    WakeOnLANAdapterInfoHeader, PersistentConnectionHeader,   PersistentAddressHeader,
    PersistentSubnetHeader,     DMZPersistentHeader,          GatherMirrorStatusHeader,
    DownloadMirrorStatusHeader,
};

}  // namespace

// Receivers match lower-cased names, so a header name with a capital, a blank
// or a separator could never be matched.
TEST(RelayProtocolTest, HeaderNamesAreLowerCaseTokens) {
  for (const std::string_view name : HeaderNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    }));
  }
}

// A relay forwards the registration headers by this prefix.
TEST(RelayProtocolTest, RegistrationHeadersCarryTheForwardedPrefix) {
  for (const std::string_view name : {DeploymentSerialNumberHeader, RegisterSignatureHeader, RegisterMacListHeader,
                                      RegisterHardwareInfoHeader, RegisterHardwareTypeHeader}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(name.starts_with(ItClientHeaderPrefix));
  }
}

TEST(RelayProtocolTest, WireSpellingsThatLookLikeTypos) {
  EXPECT_EQ(CommandHasSiteVersionHeader, "x-orv-command-hasiteversion");
  EXPECT_EQ(Argument1MVField, "Argument1MV");
  EXPECT_EQ(RelayControlServerName, "__Relay_Control_Server1");
}

// A dispatcher that compares in order must never take one type for another.
TEST(RelayProtocolTest, RequestTypesAreDistinct) {
  const std::set<std::string_view> types{RegisterMeRequest,   RegisterMe60Request,     InvalidateAndReRegisterMeRequest,
                                         VersionRequest,      GetComputerIDRequest,    FetchCommandsRequest,
                                         IsDescendantRequest, NotifyClientRequest,     NotifyAllClientsRequest};
  EXPECT_EQ(types.size(), 9u);
}

// Each reply is a status line and an empty line, nothing else.
TEST(RelayProtocolTest, GatewayRepliesAreBareStatusLines) {
  const struct {
    std::string_view reply;
    std::size_t length;
    std::string_view status;
  } cases[] = {
      {BadGatewayReply, 28, "502 Bad Gateway"},
      {GatewayTimeoutReply, 32, "504 Gateway Timeout"},
      {InternalServerErrorReply, 38, "500 Internal Server Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(c.reply.size(), c.length);
    EXPECT_EQ(c.reply, "HTTP/1.1 " + std::string(c.status) + "\r\n\r\n");
  }
}
