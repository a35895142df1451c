#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/ListeningSocket.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Net/SocketAddress.h"
#include "Shared/Portable/Net/SocketCalls.h"
#include "Shared/Portable/Net/SocketSet.h"
#include "Shared/Portable/Net/SocketSystem.h"
#include "tests/Shared/Portable/Net/RecordingHTTPServerLogger.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(SocketCallsTest, MapsErrnoToFailureClasses) {
  const auto raises = [](int code, const std::function<void()>& check) {
    try {
      ThrowSocketError(code);
    } catch (...) {
      check();
    }
  };
  const auto expectKind = [&](int code, auto kind) {
    raises(code, [&] {
      try {
        throw;
      } catch (const decltype(kind)&) {
      } catch (...) {
        ADD_FAILURE() << "errno " << code;
      }
    });
  };
  expectKind(EINTR, SocketBusyError());
  expectKind(EINPROGRESS, SocketBusyError());
  expectKind(EADDRINUSE, SocketAddrInUse());
  expectKind(EMFILE, SocketFileLimit());
  expectKind(ENFILE, SocketFileLimit());
  try {
    ThrowSocketError(EAGAIN);
  } catch (const SocketError& error) {
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(EAGAIN));
    EXPECT_EQ(error.GetMessage().ToStdString().rfind("Socket Error: ", 0), 0u);
  }
}

TEST(SocketCallsTest, NamesAddressFamilyPoliciesAndAvailableProtocols) {
  EXPECT_EQ(SocketAddressFamilyPolicy(UTF8Ref("ipv6thenipv4")), 1u);
  EXPECT_EQ(SocketAddressFamilyPolicy(UTF8Ref("OnlyIpv4")), 3u);
  EXPECT_EQ(SocketAddressFamilyPolicy(UTF8Ref("")), 0u);
  EXPECT_EQ(SocketAddressFamilyPolicy(UTF8Ref("OnlyIpv6")), 0u);
  EXPECT_TRUE(IsProtocolAvailable(AF_INET, IPPROTO_TCP, SOCK_STREAM));
  EXPECT_TRUE(IsProtocolAvailable(AF_INET, IPPROTO_UDP, SOCK_DGRAM));
  EXPECT_FALSE(IsProtocolAvailable(AF_UNIX, IPPROTO_TCP, SOCK_STREAM));
  EXPECT_FALSE(IsProtocolAvailable(AF_INET, IPPROTO_SCTP, SOCK_STREAM));
  const OwnedDescriptor socket = CreateSocket(AF_INET, 1'500'000, SOCK_DGRAM, IPPROTO_UDP, false);
  ASSERT_TRUE(socket.IsOpen());
  timeval timeout{};
  socklen_t length = sizeof timeout;
  ASSERT_EQ(::getsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, &length), 0);
  EXPECT_EQ(timeout.tv_sec, 1);
  EXPECT_FALSE(CreateSocket(AF_UNIX, 0, SOCK_STREAM, IPPROTO_TCP, false).IsOpen());
}

TEST(SocketSetTest, ReportsReadinessPerSetAndLeavesOutSocketsBeyondItsCapacity) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  SocketSet small;
  small.AddRead(-1);
  small.AddRead(pair[0]);
  small.AddWrite(pair[0]);
  small.AddRead(pair[0]);
  EXPECT_EQ(small.Select(0), 1u);
  EXPECT_FALSE(small.IsReadable(pair[0]));
  EXPECT_TRUE(small.IsWritable(pair[0]));
  SocketSet quiet;
  quiet.AddRead(pair[1]);
  EXPECT_EQ(quiet.Select(0), 0u);
  EXPECT_FALSE(quiet.IsReadable(pair[1]));
  ASSERT_EQ(::write(pair[1], "x", 1), 1);
  EXPECT_EQ(small.Select(1'000'000), 1u);
  EXPECT_TRUE(small.IsReadable(pair[0]));
  EXPECT_FALSE(small.IsReadable(pair[1]));
  EXPECT_TRUE(WaitReadable(pair[0], 0));
  EXPECT_FALSE(WaitReadable(pair[1], 0));

  // Descriptor numbers that are not open fill the read set; the real socket
  // added after them is left out, though it has a byte to read.
  SocketSet full;
  for (int socket = 100000; socket < 100000 + static_cast<int>(SocketSet::Capacity); ++socket) full.AddRead(socket);
  full.AddRead(pair[0]);
  full.Select(0);
  EXPECT_TRUE(full.IsReadable(100000));
  EXPECT_FALSE(full.IsReadable(pair[0]));
  ::close(pair[0]);
  ::close(pair[1]);
}

TEST(SocketSetTest, HoldsDescriptorsAboveTheSelectLimit) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const int high = ::fcntl(pair[0], F_DUPFD, 1500);
  if (high < 0) GTEST_SKIP() << "the descriptor limit is below 1500";
  ASSERT_EQ(::write(pair[1], "x", 1), 1);
  SocketSet set;
  set.AddRead(high);
  set.Select(1'000'000);
  EXPECT_TRUE(set.IsReadable(high));
  ::close(high);
  ::close(pair[0]);
  ::close(pair[1]);
}

TEST(BindingAddressesTest, SkipsBadDuplicateAndZonelessLinkLocalAddresses) {
  RecordingHTTPServerLogger logger;
  const std::vector<IPAddress> addresses =
      ParseBindingAddresses(UTF8Ref(" 127.0.0.1 ;127.0.0.1;;fe80::1;fe80::1%2;nonsense"), logger);
  ASSERT_EQ(addresses.size(), 2u);
  EXPECT_EQ(std::string(FormatIPAddress(addresses[0]).View()), "127.0.0.1");
  EXPECT_EQ(std::string(FormatIPAddress(addresses[1]).View()), "fe80::1");
  EXPECT_EQ(logger.Lines(),
            (std::vector<std::string>{
                "critical: Ignoring duplicate address: 127.0.0.1",
                "critical: Illegal binding-address specification: ",
                "critical: Illegal binding-address specification: fe80::1 is a link-local IPV6 address and thus "
                "requires a zone index.",
                "critical: Illegal binding-address specification: nonsense"}));

  const std::vector<IPAddress> unspecified = ParseBindingAddresses(UTF8Ref(), logger);
  ASSERT_EQ(unspecified.size(), 1u);
  EXPECT_EQ(unspecified[0].isIPv6, IsDualStack());
}

TEST(SocketAddressTest, MapsIPv4ForDualStack) {
  const IPAddress address = ParseIPAddress(UTF8Ref("10.1.2.3"));
  const SocketAddress plain = MakeSocketAddress(address, 80, false);
  EXPECT_EQ(plain.family, AF_INET);
  EXPECT_EQ(plain.length, sizeof(sockaddr_in));
  EXPECT_EQ(ntohs(reinterpret_cast<const sockaddr_in&>(plain.address).sin_port), 80);
  if (!IsDualStack()) return;
  const SocketAddress mapped = MakeSocketAddress(address, 80, true);
  EXPECT_EQ(mapped.family, AF_INET6);
  EXPECT_TRUE(mapped.isIPv4Mapped);
  EXPECT_EQ(mapped.alternative.sin_addr.s_addr, reinterpret_cast<const sockaddr_in&>(plain.address).sin_addr.s_addr);
  const SocketAddress scoped = MakeSocketAddress(ParseIPAddress(UTF8Ref("fe80::1%7")), 1, true);
  EXPECT_EQ(reinterpret_cast<const sockaddr_in6&>(scoped.address).sin6_scope_id, 7u);
}

class ListeningSocketTest : public TemporaryHive {};

TEST_F(ListeningSocketTest, AcceptsLoopbackClientsWithTheirAddress) {
  HTTPServerConfiguration configuration("ORVRelay");
  configuration.port = 0;
  configuration.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
  RecordingHTTPServerLogger logger;
  std::vector<ListeningSocket> sockets;
  ASSERT_TRUE(OpenListeningSockets(logger, configuration, sockets));
  ASSERT_EQ(sockets.size(), 1u);
  EXPECT_EQ(logger.Lines(), std::vector<std::string>{"debug: Opening socket with IP address: 127.0.0.1"});
  const std::uint16_t port = sockets[0].LocalPort();
  ASSERT_NE(port, 0);

  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&target), sizeof target), 0);
  SocketSet set;
  set.AddRead(sockets[0].Socket());
  set.Select(5'000'000);
  ASSERT_TRUE(set.IsReadable(sockets[0].Socket()));
  ClientConnection connection = AcceptConnection(sockets[0], nullptr);
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_FALSE(connection.ClientAddress().isIPv6);
  EXPECT_EQ(std::string(FormatIPAddress(connection.ClientAddress()).View()), "127.0.0.1");
  EXPECT_NE(::fcntl(connection.Socket(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(connection.Socket(), F_GETFD) & FD_CLOEXEC, 0);

  // A second socket on the same port cannot listen and says so.
  HTTPServerConfiguration taken = configuration;
  taken.port = port;
  std::vector<ListeningSocket> more;
  EXPECT_FALSE(OpenListeningSockets(logger, taken, more));
  EXPECT_EQ(logger.Lines().back().rfind("critical: Can't listen on address [127.0.0.1]: ", 0), 0u);
  ::close(client);
}

}  // namespace

namespace {

TEST(SocketSystemTest, StartsAndNamesItsStatus) {
  EXPECT_EQ(SocketStatusName(1).ToStdString(), "Success");
  EXPECT_EQ(SocketStatusName(2).ToStdString(), "Wrong Version");
  EXPECT_EQ(SocketStatusName(4).ToStdString(), "Timed Out");
  EXPECT_EQ(SocketStatusName(5).ToStdString(), "Stopped");
  EXPECT_EQ(SocketStatusName(9).ToStdString(), "Unknown");
  int checks = 0;
  EXPECT_TRUE(StartSocketSystem(2, 1000, [&] { return ++checks > 100; }));
  EXPECT_EQ(checks, 0);  // the first attempt succeeded: no wait
  EXPECT_EQ(SocketSystemStatusText().ToStdString(), "");
}

}  // namespace
