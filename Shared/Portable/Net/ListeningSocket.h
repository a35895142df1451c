// The listening sockets of an HTTP server, one per address of its bind list,
// and the accepting of connections on them. A socket is non-blocking and
// close-on-exec; destroying the object closes it.
#pragma once

#include "Shared/Portable/Net/ClientConnection.h"
#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class Event;
struct HTTPServerConfiguration;
class HTTPServerLogger;
struct ssl_ctx_st;

class ListeningSocket {
public:
  ListeningSocket(OwnedDescriptor socket, const HTTPServerConfiguration& configuration) noexcept
      : socket_(std::move(socket)), configuration_(&configuration) {}

  int Socket() const noexcept { return socket_.Get(); }
  const HTTPServerConfiguration& Configuration() const noexcept { return *configuration_; }
  // The port the socket is bound to (the one the system chose for port 0).
  std::uint16_t LocalPort() const;

private:
  OwnedDescriptor socket_;
  const HTTPServerConfiguration* configuration_;
};

// The addresses of a ";"-separated list, each trimmed. Pieces that do not
// parse, IPv6 link-local addresses without a zone and repeated addresses are
// logged at the critical level and skipped. The empty list is the unspecified
// address (IPv6 on a dual-stack machine).
std::vector<IPAddress> ParseBindingAddresses(UTF8Ref bindAddressList, HTTPServerLogger& logger);

// A socket listening on the address and the configured port. An unspecified
// or IPv4 address on a dual-stack machine listens for both families.
ListeningSocket OpenListeningSocket(const IPAddress& address, const HTTPServerConfiguration& configuration);

// Opens a socket for every address of the bind list into the vector; an
// address that fails is logged and skipped. True when the vector holds one.
bool OpenListeningSockets(HTTPServerLogger& logger, const HTTPServerConfiguration& configuration,
                          std::vector<ListeningSocket>& sockets);

// OpenListeningSockets with the published logger, tried again every 30
// seconds until a socket is open (true) or the stop event is set (false).
bool OpenHTTPServerSockets(const HTTPServerConfiguration& configuration, Event& stop,
                           std::vector<ListeningSocket>& sockets);

// Accepts one connection: its peer address (an IPv4-mapped one as IPv4) and
// the mixed-mode setting of the socket's configuration; a null context gives
// a plain connection.
ClientConnection AcceptConnection(const ListeningSocket& socket, std::shared_ptr<ssl_ctx_st> tlsContext);
