#include "Shared/Portable/Net/SocketAddress.h"

#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstring>

namespace {

bool ProbeDualStack() noexcept {
  const int socket = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (socket < 0) return false;
  const int off = 0;
  const bool ok = ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) == 0;
  ::close(socket);
  return ok;
}

}  // namespace

bool IsDualStack() noexcept {
  static const bool dualStack = ProbeDualStack();
  return dualStack;
}

SocketAddress MakeSocketAddress(const IPAddress& address, std::uint16_t port, bool preferDualStack) {
  SocketAddress result;
  const std::uint16_t networkPort = htons(port);
  if (address.isIPv6) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(result.address);
    v6.sin6_family = AF_INET6;
    v6.sin6_port = networkPort;
    std::memcpy(&v6.sin6_addr, address.address, 16);
    if (!address.Zone().Empty()) v6.sin6_scope_id = ParseUnsigned32(address.Zone());
    result.length = sizeof(sockaddr_in6);
    result.family = AF_INET6;
    static const std::uint8_t mappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    result.isIPv4Mapped = std::memcmp(address.address, mappedPrefix, 12) == 0;
    if (result.isIPv4Mapped) {
      result.alternative.sin_family = AF_INET;
      result.alternative.sin_port = networkPort;
      std::memcpy(&result.alternative.sin_addr, address.address + 12, 4);
    }
  } else {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = networkPort;
    std::memcpy(&v4.sin_addr, address.address + 12, 4);
    if (preferDualStack && IsDualStack()) {
      result.alternative = v4;
      auto& v6 = reinterpret_cast<sockaddr_in6&>(result.address);
      v6.sin6_family = AF_INET6;
      v6.sin6_port = networkPort;
      v6.sin6_addr.s6_addr[10] = 0xFF;
      v6.sin6_addr.s6_addr[11] = 0xFF;
      std::memcpy(&v6.sin6_addr.s6_addr[12], address.address + 12, 4);
      result.length = sizeof(sockaddr_in6);
      result.family = AF_INET6;
      result.isIPv4Mapped = true;
    } else {
      std::memcpy(&result.address, &v4, sizeof v4);
      result.length = sizeof(sockaddr_in);
      result.family = AF_INET;
    }
  }
  result.isValid = true;
  return result;
}
