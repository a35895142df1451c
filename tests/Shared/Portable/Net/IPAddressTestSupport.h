// Builds IPAddress records for tests the way the server gets them: from a
// socket address, here filled by inet_pton.
#pragma once

#include "Shared/Portable/Net/IPAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

inline IPAddress TestIPv4(const char* text) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(80);
  EXPECT_EQ(inet_pton(AF_INET, text, &socketAddress.sin_addr), 1) << text;
  return IPAddressFromSockaddr(reinterpret_cast<const sockaddr&>(socketAddress));
}

inline IPAddress TestIPv6(const char* text, std::uint32_t scopeId = 0) {
  sockaddr_in6 socketAddress{};
  socketAddress.sin6_family = AF_INET6;
  socketAddress.sin6_port = htons(80);
  socketAddress.sin6_scope_id = scopeId;
  EXPECT_EQ(inet_pton(AF_INET6, text, &socketAddress.sin6_addr), 1) << text;
  return IPAddressFromSockaddr(reinterpret_cast<const sockaddr&>(socketAddress));
}

inline std::string AddressBytes(const IPAddress& address) {
  return std::string(reinterpret_cast<const char*>(address.address), sizeof address.address);
}
