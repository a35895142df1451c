// Thin wrappers of the socket calls: every failure becomes an exception of
// its own class (ThrowSocketError picks it from errno), sockets are made
// close-on-exec so that started processes never hold them, and sending never
// raises SIGPIPE.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/SocketError.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>

struct sockaddr;
struct sockaddr_storage;

// A call was interrupted or a non-blocking connect is still in progress.
class SocketBusyError : public DebuggableException {};
// The process or the system has no socket handle left.
class SocketFileLimit : public DebuggableException {};
// The address is already in use.
class SocketAddrInUse : public NonDumpableDebuggableException {};

// EINTR and EINPROGRESS raise SocketBusyError, EADDRINUSE SocketAddrInUse,
// EMFILE and ENFILE SocketFileLimit, anything else SocketError with the code
// (EAGAIN too: callers that expect it test for it first).
[[noreturn]] void ThrowSocketError(int code);

OwnedDescriptor CreateNonInheritableSocket(int family, int type, int protocol);
// A socket, or none when the family cannot carry the protocol here or the
// system refuses one; IPv6 accepting IPv4 peers too when dual stack is
// preferred and available. A time-out above 0 bounds each send and receive.
OwnedDescriptor CreateSocket(int family, std::int64_t timeoutMicroseconds, int type, int protocol,
                             bool preferDualStack);
// Whether sockets of the family can carry the protocol (6 TCP, 17 UDP, below
// 1 or a raw socket type: any) here; probed once per question.
bool IsProtocolAvailable(int family, int protocol, int socketType);
// The address families outgoing connections try: "Ipv6ThenIpv4" 1,
// "OnlyIpv4" 3 (without case), anything else 0.
std::uint32_t SocketAddressFamilyPolicy(UTF8Ref text) noexcept;
// The accepted socket is non-blocking and close-on-exec; the peer's address
// is written to the buffer.
OwnedDescriptor AcceptSocket(int listeningSocket, sockaddr_storage& peer);
void BindSocket(int socket, const sockaddr* address, std::uint32_t length);
void ListenSocket(int socket, int backlog);
// Reads what is there into the range and advances its start; 0 means the
// peer closed the connection.
std::size_t ReceiveSome(int socket, MutableData& range, int flags);
// Sends what the system takes from the range and advances its start.
std::size_t SendSome(int socket, ConstData& range, int flags);
void SetSocketOption(int socket, int level, int option, std::int32_t value);
// 0 stops receiving, 1 stops sending, any other value both.
void ShutdownSocket(int socket, int how);
void MakeNonBlocking(int socket);
// Closing then resets the connection at once instead of lingering.
void SetAbortiveClose(int socket);
