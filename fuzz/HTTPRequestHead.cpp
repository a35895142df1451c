// The HTTP server's reading of a request head: request line, header lines and
// their limits, fed in pieces through a local socket pair as a client would
// send them. The first input byte chooses the piece size.
#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Net/ReadingHTTPConnection.h"
#include "Shared/Portable/Net/SocketSet.h"
#include "fuzz/FuzzSupport.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

class QuietLogger : public HTTPServerLogger {
public:
  void Critical(UTF8Ref) override {}
  void Debug(UTF8Ref) override {}
  void AuditSSL(UTF8Ref) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The server configuration reads its settings from the registry hive.
  ::setenv("ORV_REGISTRY", FuzzFolder::Join("registry.db").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const HTTPServerConfiguration configuration{UTF8Ref("ORVRelay")};
  static QuietLogger logger;
  const std::size_t piece = 1 + data[0] % 64 * 64;
  ++data;
  --size;

  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) std::abort();
  ::fcntl(pair[0], F_SETFL, ::fcntl(pair[0], F_GETFL) | O_NONBLOCK);
  const int peer = pair[1];
  const int bufferSize = 1 << 20;
  ::setsockopt(peer, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
  {
    ClientConnection connection(OwnedDescriptor(pair[0]), nullptr, ParseIPAddress(UTF8Ref("127.0.0.1")), false);
    ReadingHTTPConnection reader(std::move(connection), configuration, logger, 0, ConstData());
    try {
      for (std::size_t at = 0; at < size && !reader.IsFinished(); at += piece) {
        const std::size_t count = std::min(piece, size - at);
        if (::send(peer, data + at, count, 0) != static_cast<ssize_t>(count)) std::abort();
        while (!reader.IsFinished() && WaitReadable(reader.Socket(), 0)) reader.ReadFromSocket(0);
      }
      if (reader.IsFinished()) {
        const auto request = reader.Request();
        (void)request->Method().Length();
        (void)request->URL().Length();
      }
    } catch (const std::exception&) {
      // HTTPRequestError for a refused head; socket failures when it closed.
    }
  }
  ::close(peer);
  return 0;
}
