#include "Relay/ServerTasks/LoadingHTTPServer.h"

#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/ListeningSocket.h"
#include "Shared/Portable/Platform/Event.h"
#include "tests/Shared/Portable/Net/TestHTTPClient.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string PageStart =
    "<!DOCTYPE html><html><head><title>Server is starting</title></head><body><h1>Server is starting</h1><p>Status: ";
const std::string PageEnd =
    "</p><p>If the server is unable to start after a few seconds, you may need to run the Quiller tool on the server. "
    "The log file might have more information.</p></body></html>";

class LoadingHTTPServerTest : public TemporaryHive {
protected:
  void SetUp() override {
    configuration_.port = 0;
    configuration_.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
    Event never;
    ASSERT_TRUE(OpenHTTPServerSockets(configuration_, never, sockets_));
    port_ = sockets_.front().LocalPort();
  }

  HTTPServerConfiguration configuration_{UTF8Ref("ORVRelay")};
  std::vector<ListeningSocket> sockets_;
  std::uint16_t port_ = 0;
};

TEST_F(LoadingHTTPServerTest, AnswersEveryRequestWithTheStartingPageAndItsCurrentStatus) {
  {
    LoadingHTTPServer server(configuration_, sockets_);
    const TestHTTPResponse first = SendTestHTTPRequest(port_, "GET / HTTP/1.1\r\nHost: test\r\n\r\n");
    EXPECT_EQ(first.status, 503);
    EXPECT_EQ(first.body, PageStart + PageEnd);
    EXPECT_NE(first.head.find("Content-Type: text/html; charset=UTF-8"), std::string::npos) << first.head;

    server.SetStatus(UTF8Ref("Waiting for the database to become available"));
    const std::string requests[] = {
        "GET /cgi-bin/ovhestral/RelayDiagnostics.exe HTTP/1.1\r\nHost: test\r\n\r\n",
        "POST /mailbox-request HTTP/1.1\r\nHost: test\r\nContent-Length: 3\r\n\r\nabc",
        "DELETE /api/webui-ca-certificate?x=1 HTTP/1.1\r\nHost: test\r\n\r\n",
    };
    for (const std::string& request : requests) {
      const TestHTTPResponse response = SendTestHTTPRequest(port_, request);
      EXPECT_EQ(response.status, 503) << request;
      EXPECT_EQ(response.body, PageStart + "Waiting for the database to become available" + PageEnd) << request;
    }
  }
  // The sockets outlive the loading server, for the server that follows.
  ASSERT_FALSE(sockets_.empty());
  LoadingHTTPServer next(configuration_, sockets_);
  next.SetStatus(UTF8Ref("Waiting for the client CA key to become available"));
  EXPECT_EQ(SendTestHTTPRequest(port_, "GET /x HTTP/1.1\r\nHost: test\r\n\r\n").body,
            PageStart + "Waiting for the client CA key to become available" + PageEnd);
}

}  // namespace
