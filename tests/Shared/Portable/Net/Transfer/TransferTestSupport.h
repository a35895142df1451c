// Requests over one end of a socket pair, for tests of the transfer set: the
// test reads the served response from the other end.
#pragma once

#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "tests/Shared/Portable/Net/IPAddressTestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

class RecordingServerLogger : public HTTPServerLogger {
public:
  void Critical(UTF8Ref text) override { lines.push_back(text.ToStdString()); }
  void Debug(UTF8Ref text) override { lines.push_back(text.ToStdString()); }
  void AuditSSL(UTF8Ref text) override { lines.push_back(text.ToStdString()); }
  std::vector<std::string> lines;
};

struct TestClient {
  std::shared_ptr<HTTPRequestParameters> request;
  OwnedDescriptor peer;  // the client's end, non-blocking

  // Everything readable now; sets `closed` when the server's end is closed.
  std::string ReadAvailable() {
    std::string text;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::recv(peer.Get(), buffer, sizeof buffer, 0);
      if (n > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) closed = true;
      break;
    }
    return text;
  }
  bool closed = false;
};

inline TestClient MakeTestClient(const char* method, const char* url,
                                 std::initializer_list<std::pair<const char*, const char*>> headers = {},
                                 const char* address = "10.0.0.1") {
  int fds[2];
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
  TestClient client;
  client.peer = OwnedDescriptor(fds[1]);
  client.request = std::make_shared<HTTPRequestParameters>(
      ClientConnection(OwnedDescriptor(fds[0]), nullptr, TestIPv4(address), false));
  client.request->SetMethod(UTF8Ref(std::string_view(method)));
  client.request->SetURL(UTF8Ref(std::string_view(url)));
  for (const auto& [name, value] : headers)
    client.request->Headers().Add(UTF8Ref(std::string_view(name)), UTF8Ref(std::string_view(value)));
  return client;
}
