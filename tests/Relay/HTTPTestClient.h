// A blocking plain-HTTP client on loopback for the start-up server's tests:
// sends one request and reads one response framed by its Content-Length.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

struct TestHTTPResponse {
  int status = 0;
  std::string head;
  std::string body;
};

inline TestHTTPResponse SendTestHTTPRequest(std::uint16_t port, const std::string& request) {
  TestHTTPResponse response;
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const timeval timeout{10, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string received;
  if (::connect(socket, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0 &&
      ::send(socket, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    for (;;) {
      const std::size_t headEnd = received.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const std::size_t field = received.find("Content-Length: ");
        const std::size_t length = field == std::string::npos ? 0 : std::stoul(received.substr(field + 16));
        if (received.size() >= headEnd + 4 + length) {
          response.head = received.substr(0, headEnd + 2);
          response.body = received.substr(headEnd + 4, length);
          response.status = std::stoi(received.substr(9, 3));
          break;
        }
      }
      const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
      if (count <= 0) break;
      received.append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(socket);
  return response;
}
