#include "Shared/Portable/Net/UDPSocket.h"

#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Net/SocketAddress.h"
#include "Shared/Portable/Net/SocketCalls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/time.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// A datagram socket bound to an ephemeral loopback port that receives what
// the socket under test sends.
class LoopbackReceiver {
public:
  explicit LoopbackReceiver(int family) : family_(family), socket_(CreateNonInheritableSocket(family, SOCK_DGRAM, 0)) {
    sockaddr_storage address{};
    socklen_t length;
    if (family == AF_INET) {
      auto& v4 = reinterpret_cast<sockaddr_in&>(address);
      v4.sin_family = AF_INET;
      v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof v4;
    } else {
      auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
      v6.sin6_family = AF_INET6;
      v6.sin6_addr = in6addr_loopback;
      length = sizeof v6;
    }
    BindSocket(socket_.Get(), reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in&>(address).sin_port
                                    : reinterpret_cast<sockaddr_in6&>(address).sin6_port);
    // Only a guard against a hung test: datagrams on loopback arrive at once.
    const timeval wait{10, 0};
    ::setsockopt(socket_.Get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }

  SocketAddress Address(bool preferDualStack) const {
    return MakeSocketAddress(ParseIPAddress(UTF8Ref(std::string_view(family_ == AF_INET ? "127.0.0.1" : "::1"))), port_,
                             preferDualStack);
  }

  std::string Receive() {
    char buffer[100];
    const ssize_t n = ::recv(socket_.Get(), buffer, sizeof buffer, 0);
    return n < 0 ? std::string("<nothing>") : std::string(buffer, static_cast<std::size_t>(n));
  }

private:
  int family_;
  OwnedDescriptor socket_;
  std::uint16_t port_ = 0;
};

std::int64_t Send(UDPSocket& socket, std::string_view text, const SocketAddress& to) {
  return socket.SendTo(text.data(), text.size(), 0, to);
}

bool IPv6Here() { return IsProtocolAvailable(AF_INET6, 17, SOCK_DGRAM); }

TEST(UDPSocket, SendingWithoutASocketFailsWithNotASocket) {
  auto socket = SocketOptions().SetFamily(AF_INET).SetTimeout(0).Datagram().Create();
  EXPECT_FALSE(socket->IsOpen());
  EXPECT_EQ(socket->LastError(), UDPSocket::NoSocketError);
  LoopbackReceiver receiver(AF_INET);
  EXPECT_EQ(Send(*socket, "x", receiver.Address(false)), -1);
  EXPECT_EQ(socket->LastError(), UDPSocket::NoSocketError);
}

TEST(UDPSocket, OpensForTheFamilyAskedAndSendsOnLoopback) {
  auto socket = SocketOptions().SetTimeout(0).Datagram().SetPreferDualStack(false).Create();
  LoopbackReceiver receiver4(AF_INET);
  ASSERT_TRUE(socket->EnsureFamily(AF_INET));
  EXPECT_EQ(socket->Family(), AF_INET);
  EXPECT_FALSE(socket->DualStackInEffect());
  EXPECT_EQ(socket->LastError(), 0);
  EXPECT_EQ(Send(*socket, "hello", receiver4.Address(false)), 5);
  EXPECT_EQ(receiver4.Receive(), "hello");

  if (!IPv6Here()) GTEST_SKIP() << "no IPv6 on this host";
  LoopbackReceiver receiver6(AF_INET6);
  // Without dual stack in effect the socket is re-opened in each family asked.
  ASSERT_TRUE(socket->EnsureFamily(AF_INET6));
  EXPECT_EQ(socket->Family(), AF_INET6);
  EXPECT_EQ(Send(*socket, "six", receiver6.Address(false)), 3);
  EXPECT_EQ(receiver6.Receive(), "six");
  ASSERT_TRUE(socket->EnsureFamily(AF_INET));
  EXPECT_EQ(socket->Family(), AF_INET);
  EXPECT_EQ(Send(*socket, "four", receiver4.Address(false)), 4);
  EXPECT_EQ(receiver4.Receive(), "four");
}

TEST(UDPSocket, ADualStackSocketServesBothFamiliesWithoutReopening) {
  if (!IsDualStack()) GTEST_SKIP() << "no dual stack on this host";
  auto socket = SocketOptions().SetFamily(AF_INET).SetTimeout(0).Datagram().Create();
  ASSERT_TRUE(socket->Open());
  EXPECT_EQ(socket->Family(), AF_INET6);
  EXPECT_TRUE(socket->DualStackInEffect());
  EXPECT_TRUE(socket->EnsureFamily(AF_INET));
  EXPECT_TRUE(socket->EnsureFamily(AF_INET6));
  EXPECT_EQ(socket->Family(), AF_INET6);
  LoopbackReceiver receiver4(AF_INET);
  EXPECT_EQ(Send(*socket, "mapped", receiver4.Address(true)), 6);
  EXPECT_EQ(receiver4.Receive(), "mapped");
}

TEST(UDPSocket, ClosedForGoodNeverOpensAgain) {
  auto socket = SocketOptions().SetTimeout(0).Datagram().SetPreferDualStack(false).Create();
  ASSERT_TRUE(socket->EnsureFamily(AF_INET));
  socket->Close(false);
  EXPECT_FALSE(socket->IsOpen());
  EXPECT_TRUE(socket->EnsureFamily(AF_INET));
  socket->Close(true);
  EXPECT_FALSE(socket->EnsureFamily(AF_INET));
  EXPECT_FALSE(socket->EnsureFamily(AF_INET6));
  EXPECT_FALSE(socket->IsOpen());
  // A later close without the mark does not lift it.
  socket->Close(false);
  EXPECT_FALSE(socket->EnsureFamily(AF_INET));
  LoopbackReceiver receiver(AF_INET);
  EXPECT_EQ(Send(*socket, "x", receiver.Address(false)), -1);
  EXPECT_EQ(socket->LastError(), UDPSocket::NoSocketError);
}

}  // namespace
